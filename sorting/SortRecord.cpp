#include "sorting/SortRecord.h"

namespace tartivo {

int compareSortOrder(std::string_view keyA, std::u16string_view wordA, std::string_view keyB,
                     std::u16string_view wordB) {
    // char_traits<char> compares as unsigned bytes, a proper prefix first.
    const int byKey = keyA.compare(keyB);
    if (byKey != 0)
        return byKey < 0 ? -1 : 1;
    if (wordA.size() != wordB.size())
        return wordA.size() < wordB.size() ? -1 : 1;
    const int byUnits = wordA.compare(wordB);
    return byUnits < 0 ? -1 : (byUnits > 0 ? 1 : 0);
}

bool operator<(const SortRecord& a, const SortRecord& b) {
    return compareSortOrder(a.key, a.word, b.key, b.word) < 0;
}

} // namespace tartivo
