/*
 * Asks the dynamic loader which loaded file contains this function's own address, then cuts that
 * name at its last slash.
 */
#include "platform/ProgramLocation.h"

#if !defined(__EMSCRIPTEN__)
#include <dlfcn.h>
#endif

namespace tartivo::platform {

std::string folderOfThisBinary() {
#if defined(__EMSCRIPTEN__)
    return {}; // no shared objects to look beside
#else
    Dl_info info{};
    if (dladdr(reinterpret_cast<void*>(&folderOfThisBinary), &info) == 0 ||
        info.dli_fname == nullptr)
        return {};
    const std::string binary = info.dli_fname;
    const auto slash = binary.rfind('/');
    if (slash == std::string::npos)
        return {};
    // Cutting "/core.so" at 0 would give "", which means unknown.
    return slash == 0 ? "/" : binary.substr(0, slash);
#endif
}

} // namespace tartivo::platform
