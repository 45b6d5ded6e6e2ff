#pragma once

#include <unicode/coll.h>

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

namespace tartivo {
class CollationTable;
}

namespace tartivo::tools {

// How far Tartivo's order agrees with an ICU collator's on one word list: every pair of
// neighbours in ICU's order that Tartivo also puts in that order agrees.
struct OrderComparison {
    std::size_t wordCount = 0;
    std::size_t pairCount = 0;
    std::size_t agreeingPairs = 0;
    // Neighbours in ICU's order (first, second) that Tartivo puts the other way round.
    std::vector<std::pair<std::u16string, std::u16string>> disagreements;

    double agreementPercent() const {
        return pairCount == 0
                   ? 100.0
                   : 100.0 * static_cast<double>(agreeingPairs) / static_cast<double>(pairCount);
    }
};

// words must be distinct. ICU's ties are broken by UTF-16 code units, as Tartivo's are.
OrderComparison compareWithIcu(const std::vector<std::u16string>& words, CollationTable& table,
                               const icu::Collator& collator);

} // namespace tartivo::tools
