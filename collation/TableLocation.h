#pragma once

#include <string>

namespace tartivo {

inline constexpr const char* collationTableFileName = "UrduCollationTable.txt";

// The table shipped with a program whose executable lives in executableDir; the build tree
// and the installed tree both keep it at <bin>/../share/tartivo/.
std::string shippedTablePath(const std::string& executableDir);

// The table in the working directory when there is one, else the shipped one.
std::string findCollationTable(const std::string& executableDir);

// The shipped table as a library finds it: in the folder of the shared object or program
// that this code is linked into (a Python package keeps its copy there), else in
// share/tartivo/ reached from that folder as <lib>/ or <bin>/, else under the prefix the
// build was configured to install to. When none exists, the last place looked at.
std::string findShippedTable();

} // namespace tartivo
