#include "collation/TableLocation.h"

#include "io/FileReader.h"

namespace tartivo {

std::string shippedTablePath(const std::string& executableDir) {
    return executableDir + "/" TARTIVO_RELATIVE_DATA_DIR "/" + collationTableFileName;
}

std::string findCollationTable(const std::string& executableDir) {
    if (FileReader::fileExists(collationTableFileName))
        return collationTableFileName;
    return shippedTablePath(executableDir);
}

} // namespace tartivo
