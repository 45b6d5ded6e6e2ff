/*
 * Finds the module holding this function's own address, asks Windows for its file name and returns
 * the folder part in UTF-8.
 */
#include "platform/ProgramLocation.h"

#include "platform/windows/WideNames.h"

#include <windows.h>

namespace tartivo::platform {

namespace {

// The folder of a module's file, in UTF-8 (the programs' code page), or "" when unknown.
std::string folderOfModule(HMODULE module) {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = GetModuleFileNameW(module, path.data(), static_cast<DWORD>(path.size()));
        if (length == 0)
            return {};
        // A length equal to the buffer's size means the name was cut short, so the buffer doubles,
        // from 260 to 520 and on, until the name fits.
        if (length < path.size()) {
            path.resize(length);
            break;
        }
        path.resize(path.size() * 2);
    }
    const auto separator = path.find_last_of(L"\\/");
    if (separator == std::wstring::npos)
        return {};
    return utf8Name(path.substr(0, separator));
}

} // namespace

std::string folderOfThisBinary() {
    HMODULE module = nullptr;
    // The reference count stays unchanged, so there is no handle to release afterwards.
    if (!GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS |
                                GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                            reinterpret_cast<LPCWSTR>(&folderOfThisBinary), &module))
        return {};
    return folderOfModule(module);
}

} // namespace tartivo::platform
