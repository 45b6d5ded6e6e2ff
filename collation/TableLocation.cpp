#include "collation/TableLocation.h"

#include "io/FileReader.h"

#if !defined(__EMSCRIPTEN__)
#include <dlfcn.h>
#endif

namespace tartivo {

namespace {

// The folder of the shared object or program holding this function, or "" when unknown.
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
    return slash == 0 ? "/" : binary.substr(0, slash);
#endif
}

} // namespace

std::string shippedTablePath(const std::string& executableDir) {
    return executableDir + "/" TARTIVO_RELATIVE_DATA_DIR "/" + collationTableFileName;
}

std::string findCollationTable(const std::string& executableDir) {
    if (FileReader::fileExists(collationTableFileName))
        return collationTableFileName;
    return shippedTablePath(executableDir);
}

std::string findShippedTable() {
    if (const std::string folder = folderOfThisBinary(); !folder.empty()) {
        for (const char* relative :
             {".", TARTIVO_RELATIVE_DATA_DIR_FROM_LIB, TARTIVO_RELATIVE_DATA_DIR}) {
            const std::string path = folder + "/" + relative + "/" + collationTableFileName;
            if (FileReader::fileExists(path.c_str()))
                return path;
        }
    }
    return std::string(TARTIVO_INSTALLED_DATA_DIR "/") + collationTableFileName;
}

} // namespace tartivo
