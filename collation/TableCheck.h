#pragma once

#include "collation/ReservedWeights.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tartivo {

// One place where the loader reads a table file differently from what its author most
// likely meant: the line and "what, and what the loader does instead".
struct TableFinding {
    int32_t line = 0; // 1 for the header
    std::string text;

    bool operator==(const TableFinding&) const = default;
};

// Every finding on a table file's bytes, in line order; none for a clean table. The loader
// itself stays lenient: this is for the people who edit tables.
std::vector<TableFinding>
checkTable(std::string_view bytes,
           std::span<const uint8_t> reservedWeights = reservedPrimaryWeights);

// "FILE:LINE: text".
std::string formatFinding(std::string_view fileName, const TableFinding& finding);

} // namespace tartivo
