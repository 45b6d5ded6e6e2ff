/*
 * Finds the program's folder by reading the link /proc/self/exe and cutting the path at its last
 * slash.
 */
#include "cli/ExecutableLocation.h"

#include <climits>
#include <unistd.h>

namespace tartivo::cli {

std::string executableDirectory() {
    char path[PATH_MAX];
    const ssize_t length = readlink("/proc/self/exe", path, sizeof path);
    // readlink() shortens a long path without an error, so a full buffer counts as failure.
    if (length <= 0 || static_cast<std::size_t>(length) >= sizeof path)
        return ".";
    const std::string executable(path, static_cast<std::size_t>(length));
    const auto slash = executable.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : executable.substr(0, slash);
}

} // namespace tartivo::cli
