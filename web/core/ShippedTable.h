#pragma once

#include <string_view>

namespace tartivo::web {

// The bytes of data/UrduCollationTable.txt, compiled in at build time so that the module
// sorts with nothing to fetch.
std::string_view shippedTable();

} // namespace tartivo::web
