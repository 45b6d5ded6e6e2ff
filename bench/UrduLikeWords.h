#pragma once

#include "collation/CollationTable.h"

#include <cstdint>
#include <string>
#include <vector>

namespace tartivo::bench {

// A table in the shipped format: the Urdu letters in dictionary order, the aspirated
// letters as contractions with U+06BE, and the ZWNJ entry.
std::string urduLikeTableText();

// The table above, loaded through a temporary file.
CollationTable loadUrduLikeTable();

// count words of 1 to 10 letters from the table's letters, the same for the same seed.
std::vector<std::u16string> urduLikeWords(std::size_t count, uint32_t seed);

// The words one a line, CR LF as the desktop input box delivers them.
std::u16string joinLines(const std::vector<std::u16string>& words);

} // namespace tartivo::bench
