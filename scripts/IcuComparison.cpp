/*
 * Sorts one word list twice, by Tartivo and by ICU, and checks Tartivo's order against the
 * neighbours in ICU's. Tartivo's result becomes a map from word to position, so two lookups judge
 * a pair. A word that Tartivo's sort did not give back unchanged would make its lookup throw.
 */
#include "scripts/IcuComparison.h"

#include "collation/CollationTable.h"
#include "sorting/sortWordList.h"

#include <unicode/coll.h>

#include <algorithm>
#include <unordered_map>

namespace tartivo::tools {

namespace {

std::vector<std::u16string> icuOrder(std::vector<std::u16string> words,
                                     const icu::Collator& collator) {
    std::sort(words.begin(), words.end(), [&](const std::u16string& a, const std::u16string& b) {
        UErrorCode status = U_ZERO_ERROR;
        const UCollationResult r =
            collator.compare(a.data(), static_cast<int32_t>(a.size()), b.data(),
                             static_cast<int32_t>(b.size()), status);
        // std::sort is not stable, so without this fallback the order of words ICU holds equal
        // would be left open.
        return r == UCOL_EQUAL ? a < b : r == UCOL_LESS;
    });
    return words;
}

std::vector<std::u16string> tartivoOrder(const std::vector<std::u16string>& words,
                                         CollationTable& table) {
    std::u16string text;
    for (const std::u16string& word : words)
        text += word + u'\n';
    return sortWordList(text, table);
}

} // namespace

OrderComparison compareWithIcu(const std::vector<std::u16string>& words, CollationTable& table,
                               const icu::Collator& collator) {
    std::unordered_map<std::u16string, std::size_t> rank;
    const std::vector<std::u16string> ours = tartivoOrder(words, table);
    for (std::size_t i = 0; i < ours.size(); ++i)
        rank.emplace(ours[i], i);

    OrderComparison result;
    result.wordCount = words.size();
    const std::vector<std::u16string> theirs = icuOrder(words, collator);
    // Written as i + 1 < size because size - 1 would wrap round for an empty list.
    for (std::size_t i = 0; i + 1 < theirs.size(); ++i) {
        ++result.pairCount;
        // With ICU's order a, b, c and ours b, a, c, the pair (a, b) has ranks 1 and 0 and
        // disagrees, while (b, c) has 0 and 2 and agrees.
        if (rank.at(theirs[i]) < rank.at(theirs[i + 1]))
            ++result.agreeingPairs;
        else
            result.disagreements.emplace_back(theirs[i], theirs[i + 1]);
    }
    return result;
}

} // namespace tartivo::tools
