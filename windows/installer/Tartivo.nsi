; The Windows installer: both programs, the collation table, the Urdu face and its licence
; under Program Files, a Start-menu entry for the dialog, and an uninstaller in Add/Remove
; Programs. "/S" installs or uninstalls silently. makensis gets VERSION, BIN (the folder with
; the built files) and OUTFILE from windows/installer/CMakeLists.txt.
Unicode true
Target amd64-unicode
!include "FileFunc.nsh"
SetCompressor /SOLID lzma
RequestExecutionLevel admin

!define PRODUCT "KORVAN Tartivo"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\KORVAN Tartivo"

Name "${PRODUCT} ${VERSION}"
OutFile "${OUTFILE}"
InstallDir "$PROGRAMFILES64\Tartivo"
; A reinstall goes where the last one went.
InstallDirRegKey HKLM "${UNINSTALL_KEY}" "InstallLocation"
Icon "${ICON}"
UninstallIcon "${ICON}"

VIProductVersion "${VERSION}.0"
VIAddVersionKey "ProductName" "${PRODUCT}"
VIAddVersionKey "FileDescription" "${PRODUCT} installer"
VIAddVersionKey "FileVersion" "${VERSION}"
VIAddVersionKey "ProductVersion" "${VERSION}"
VIAddVersionKey "CompanyName" "KORVAN"
VIAddVersionKey "LegalCopyright" "KORVAN"

Page directory
Page instfiles
UninstPage uninstConfirm
UninstPage instfiles

Section "Tartivo"
    SetRegView 64
    SetShellVarContext all
    SetOutPath "$INSTDIR"
    File "${BIN}/KORVAN Tartivo.exe"
    File "${BIN}/tartivo-sort.exe"
    File "${BIN}/UrduCollationTable.txt"
    File "${BIN}/NotoNaskhArabic-Tartivo.ttf"
    File "${BIN}/NotoNaskhArabic-LICENSE.txt"
    WriteUninstaller "$INSTDIR\Uninstall.exe"

    CreateShortcut "$SMPROGRAMS\${PRODUCT}.lnk" "$INSTDIR\${PRODUCT}.exe"

    WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT}"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "KORVAN"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\${PRODUCT}.exe,0"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\Uninstall.exe"'
    WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\Uninstall.exe" /S'
    WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
    WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
    ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
    WriteRegDWORD HKLM "${UNINSTALL_KEY}" "EstimatedSize" $0
SectionEnd

Section "Uninstall"
    SetRegView 64
    SetShellVarContext all
    Delete "$SMPROGRAMS\${PRODUCT}.lnk"
    Delete "$INSTDIR\KORVAN Tartivo.exe"
    Delete "$INSTDIR\tartivo-sort.exe"
    Delete "$INSTDIR\UrduCollationTable.txt"
    Delete "$INSTDIR\NotoNaskhArabic-Tartivo.ttf"
    Delete "$INSTDIR\NotoNaskhArabic-LICENSE.txt"
    Delete "$INSTDIR\Uninstall.exe"
    ; Only when empty: files the user put there stay.
    RMDir "$INSTDIR"
    DeleteRegKey HKLM "${UNINSTALL_KEY}"
SectionEnd
