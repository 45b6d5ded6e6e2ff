#pragma once

namespace tartivo {

class CollationTable;

// The loader reads almost any file that has a byte before its first '=' without
// complaint; a "table" that weighs no letter would sort by code units unnoticed.
bool weighsSomeLetter(const CollationTable& table);

} // namespace tartivo
