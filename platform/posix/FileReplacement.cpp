/*
 * Replaces through rename, reading errno only when that call has failed.
 */
#include "platform/FileReplacement.h"

#include <cerrno>
#include <cstdio>

namespace tartivo::platform {

int replaceFile(const std::string& from, const std::string& to) {
    return std::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

} // namespace tartivo::platform
