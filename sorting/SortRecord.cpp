/*
 * Turns compareSortOrder's signed result into a less-than: negative puts a first.
 */
#include "sorting/SortRecord.h"

namespace tartivo {

bool operator<(const SortRecord& a, const SortRecord& b) {
    return compareSortOrder(a.key, a.word, b.key, b.word) < 0;
}

} // namespace tartivo
