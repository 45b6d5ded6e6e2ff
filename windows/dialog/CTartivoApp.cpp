#include "CTartivoApp.h"

#include "CTartivoDlg.h"

#include <commctrl.h>
#include <shellapi.h>
#include <string>

namespace {

// The Naskh face the main dialog's template names (with Latin letters added), shipped beside
// the program: loaded for this process only, so nothing is installed into the system's fonts.
constexpr wchar_t fontFileName[] = L"NotoNaskhArabic-Tartivo.ttf";

std::wstring programFolder() {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (length == 0)
            return {};
        if (length < path.size()) {
            path.resize(length);
            break;
        }
        path.resize(path.size() * 2);
    }
    return path.substr(0, path.find_last_of(L"\\/") + 1);
}

// The word file named on the command line, or empty.
std::wstring startFile() {
    int count = 0;
    LPWSTR* arguments = CommandLineToArgvW(GetCommandLineW(), &count);
    std::wstring file = arguments != nullptr && count > 1 ? arguments[1] : L"";
    LocalFree(arguments);
    return file;
}

} // namespace

int CTartivoApp::Run(HINSTANCE /*instance*/) {
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&controls);
    const std::wstring font = programFolder() + fontFileName;
    const int fonts = AddFontResourceExW(font.c_str(), FR_PRIVATE, nullptr);

    CTartivoDlg dlg(startFile());
    dlg.DoModal();

    if (fonts > 0)
        RemoveFontResourceExW(font.c_str(), FR_PRIVATE, nullptr);
    return 0;
}
