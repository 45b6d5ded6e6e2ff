#pragma once

#include <string>
#include <string_view>

namespace tartivo {

// The record order: keys as unsigned bytes (a prefix first), then the shorter word, then
// the words' UTF-16 code units, so equal inputs always come out in the same order.
// Negative, zero or positive, like strcmp.
int compareSortOrder(std::string_view keyA, std::u16string_view wordA, std::string_view keyB,
                     std::u16string_view wordB);

// One word and its sort key.
struct SortRecord {
    std::u16string word;
    std::string key;
};

bool operator<(const SortRecord& a, const SortRecord& b);

} // namespace tartivo
