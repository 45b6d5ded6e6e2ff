#pragma once

#include "collation/IdenticalLevel.h"

#include <string>

namespace tartivo {

// One word and its sort key.
struct SortRecord {
    std::u16string word;
    std::string key;
};

// In the total order (compareSortOrder).
bool operator<(const SortRecord& a, const SortRecord& b);

} // namespace tartivo
