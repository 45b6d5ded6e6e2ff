/*
 * Replaces a file through the wide Win32 move and turns a failure's Win32 code into an errno
 * value, as the POSIX version returns.
 */
#include "platform/FileReplacement.h"

#include "platform/windows/WideNames.h"

#include <cerrno>
#include <windows.h>

namespace tartivo::platform {

namespace {

int errnoFor(DWORD error) {
    switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
        return ENOENT;
    case ERROR_ACCESS_DENIED:
        return EACCES;
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
        return EBUSY;
    case ERROR_NOT_SAME_DEVICE:
        return EXDEV;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
        return ENOSPC;
    default:
        return EIO;
    }
}

} // namespace

int replaceFile(const std::string& from, const std::string& to) {
    // No flag allows a copy, so a move to another volume fails and is reported as EXDEV.
    if (MoveFileExW(wideName(from).c_str(), wideName(to).c_str(),
                    MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return 0;
    return errnoFor(GetLastError());
}

} // namespace tartivo::platform
