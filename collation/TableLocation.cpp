/*
 * Works out the path of the collation table. One search prefers a copy in the working directory to
 * the one under the executable's folder; the other tries places around the running binary, then
 * the install directory. Neither checks that its last resort exists.
 */
#include "collation/TableLocation.h"

#include "io/FileReader.h"
#include "platform/ProgramLocation.h"

namespace tartivo {

std::string shippedTablePath(const std::string& executableDir) {
    return executableDir + "/" TARTIVO_RELATIVE_DATA_DIR "/" + collationTableFileName;
}

std::string findCollationTable(const std::string& executableDir) {
    if (FileReader::fileExists(collationTableFileName))
        return collationTableFileName;
    return shippedTablePath(executableDir);
}

std::string findShippedTable() {
    // Without this test an empty folder would make the candidates start at the root directory.
    if (const std::string folder = platform::folderOfThisBinary(); !folder.empty()) {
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
