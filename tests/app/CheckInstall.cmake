# Installs the build tree into a scratch prefix and checks the desktop integration the app puts
# in place: cmake -DBUILD_DIR=... -DPREFIX=... -P CheckInstall.cmake
file(REMOVE_RECURSE ${PREFIX})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${PREFIX}
                RESULT_VARIABLE result OUTPUT_QUIET)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "cmake --install failed: ${result}")
endif()

include(GNUInstallDirs)
set(expected
    ${CMAKE_INSTALL_BINDIR}/tartivo
    ${CMAKE_INSTALL_DATADIR}/applications/org.korvan.Tartivo.desktop
    ${CMAKE_INSTALL_DATADIR}/metainfo/org.korvan.Tartivo.metainfo.xml
    ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps/org.korvan.Tartivo.svg
    ${CMAKE_INSTALL_DATADIR}/icons/hicolor/16x16/apps/org.korvan.Tartivo.png
    ${CMAKE_INSTALL_DATADIR}/icons/hicolor/32x32/apps/org.korvan.Tartivo.png
    ${CMAKE_INSTALL_DATADIR}/icons/hicolor/48x48/apps/org.korvan.Tartivo.png
    # The program looks for its own table at <bin>/../share/tartivo/.
    ${CMAKE_INSTALL_DATADIR}/tartivo/UrduCollationTable.txt)
foreach(path ${expected})
    if(NOT EXISTS ${PREFIX}/${path})
        message(SEND_ERROR "not installed: ${path}")
    endif()
endforeach()

# Whole lines of the entry; read as one string, since list commands would split at its ";".
file(READ ${PREFIX}/${CMAKE_INSTALL_DATADIR}/applications/org.korvan.Tartivo.desktop entry)
foreach(line "Exec=tartivo %f" "MimeType=text/plain;" "Icon=org.korvan.Tartivo"
             "Name=KORVAN Tartivo" "Categories=Office;Utility;")
    string(FIND "\n${entry}" "\n${line}\n" found)
    if(found EQUAL -1)
        message(SEND_ERROR "the desktop entry lacks ${line}")
    endif()
endforeach()
file(STRINGS ${PREFIX}/${CMAKE_INSTALL_DATADIR}/metainfo/org.korvan.Tartivo.metainfo.xml metainfo
     REGEX "<launchable")
if(NOT metainfo MATCHES "org.korvan.Tartivo.desktop")
    message(SEND_ERROR "the metainfo does not launch org.korvan.Tartivo.desktop")
endif()
