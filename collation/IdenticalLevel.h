#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace tartivo {

// Closes a collation key that starts at out[from]: the bytes 0 and 1 become 1 1 and 1 2,
// and a 0 ends the key, so that a key sorts before every longer key it begins and the
// next piece never decides between keys of different lengths. The shipped table writes
// neither byte, so this costs one scan.
void closeKey(std::string& out, std::size_t from);

// The identical level: what orders words whose keys are equal, so that only equal words
// compare equal. The shorter word in UTF-16 units comes first, then the one with the lower
// units. As bytes: the length in eight big-endian bytes, then each unit big-endian, so that
// a key with this level appended orders by plain byte comparison.
void appendIdenticalLevel(std::u16string_view word, std::string& out);
// A word's key at the identical level: its collation key, at out[keyStart], closed, then
// the identical level, so that plain byte order is the total order (compareSortOrder).
void closeWithIdenticalLevel(std::u16string_view word, std::string& out, std::size_t keyStart);
int compareIdenticalLevel(std::u16string_view a, std::u16string_view b);

// The total order: keys as unsigned bytes (a proper prefix first), then the identical
// level. Negative, zero or positive, like strcmp.
int compareSortOrder(std::string_view keyA, std::u16string_view wordA, std::string_view keyB,
                     std::u16string_view wordB);

// A number in eight big-endian bytes.
inline void appendBigEndian(uint64_t value, std::string& out) {
    for (int shift = 56; shift >= 0; shift -= 8)
        out.push_back(static_cast<char>((value >> shift) & 0xFF));
}

} // namespace tartivo
