#pragma once

#include <string>

namespace tartivo {

inline constexpr const char* collationTableFileName = "UrduCollationTable.txt";

// The table shipped with a program whose executable lives in executableDir; the build tree
// and the installed tree both keep it at <bin>/../share/tartivo/.
std::string shippedTablePath(const std::string& executableDir);

// The table in the working directory when there is one, else the shipped one.
std::string findCollationTable(const std::string& executableDir);

} // namespace tartivo
