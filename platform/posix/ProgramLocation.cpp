#include "platform/ProgramLocation.h"

#include <climits>
#include <unistd.h>

#if !defined(__EMSCRIPTEN__)
#include <dlfcn.h>
#endif

namespace tartivo::platform {

namespace {

std::string folderOf(const std::string& path, const std::string& unknown) {
    const auto slash = path.rfind('/');
    if (slash == std::string::npos)
        return unknown;
    return slash == 0 ? "/" : path.substr(0, slash);
}

} // namespace

std::string executableDirectory() {
    char path[PATH_MAX];
    const ssize_t length = readlink("/proc/self/exe", path, sizeof path);
    if (length <= 0 || static_cast<std::size_t>(length) >= sizeof path)
        return ".";
    return folderOf(std::string(path, static_cast<std::size_t>(length)), ".");
}

std::string folderOfThisBinary() {
#if defined(__EMSCRIPTEN__)
    return {}; // no shared objects to look beside
#else
    Dl_info info{};
    if (dladdr(reinterpret_cast<void*>(&folderOfThisBinary), &info) == 0 ||
        info.dli_fname == nullptr)
        return {};
    return folderOf(info.dli_fname, {});
#endif
}

} // namespace tartivo::platform
