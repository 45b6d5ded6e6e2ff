// The Collator's list sorts, kept with the sort they run so that the collation core knows
// nothing of sorting.
#include "collation/KeyWalk.h"
#include "io/Utf8Decoding.h"
#include "sorting/SortTuning.h"
#include "sorting/runBoth.h"
#include "sorting/sortWordList.h"
#include "tartivo/Collator.h"

#include <algorithm>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tartivo {

namespace {

// Whether shifted punctuation orders words whose keys (at the levels the sort uses) are equal.
bool compareBreaksTies(const Collator& collator) {
    const CollatorOptions options = collator.options();
    return options.alternate == Alternate::shifted || options.dictionaryOrder;
}

// Whether the sort by keys and text can leave words in another order than compare's:
// words that compare equal below the identical strength keep their input order, and
// shifted punctuation orders words whose first levels are equal.
bool tiesNeedSettling(const Collator& collator) {
    return collator.strength() != Strength::identical || compareBreaksTies(collator);
}

// Marks in tiedWithNext (all zero before) each word of the sort's order whose key equals
// the next one's, for the words at [from, to) of it. Such words share their first eight key bytes, which the sort kept:
// only neighbours that share them are keyed again, from their ninth byte, the whole key
// only where the next eight agree too; a word's key piece is kept for its next neighbour.
template <typename Unit>
void findTies(const Collator& collator, std::span<const std::basic_string_view<Unit>> words,
              const WordOrder& sorted, std::span<const std::size_t> positions, std::size_t from,
              std::size_t to, std::vector<uint8_t>& tiedWithNext) {
    KeyWalk walk(collator.data());
    const int32_t levels = collator.levels();
    std::u16string first, second;
    std::string firstKey, secondKey;
    uint64_t secondPiece = 0;
    std::size_t pieceOf = positions.size(); // the place in the order whose piece secondPiece is
    // Whether the words at `index` and after it must be read to tell: not known copies, and
    // sharing their prefix.
    const auto mustRead = [&](std::size_t index) {
        return !sorted.copyOfPrevious(index + 1) && sorted.prefix(index) == sorted.prefix(index + 1);
    };
    // Copies of a word lie all over the list: each is asked for a few places ahead.
    constexpr std::size_t lookAhead = 8;
    for (std::size_t index = from; index < to && index + 1 < positions.size(); ++index) {
        const std::size_t ahead = index + lookAhead;
        if (ahead + 1 < positions.size() && mustRead(ahead))
            __builtin_prefetch(words[positions[ahead]].data());
        if (sorted.copyOfPrevious(index + 1)) {
            tiedWithNext[index] = 1;
            continue;
        }
        if (!mustRead(index))
            continue;
        const std::u16string_view a = utf16Units(words[positions[index]], first);
        const std::u16string_view b = utf16Units(words[positions[index + 1]], second);
        if (a == b) {
            tiedWithNext[index] = 1;
            continue;
        }
        const uint64_t firstPiece = pieceOf == index ? secondPiece : walk.sortKeyPiece(a, levels, 8);
        secondPiece = walk.sortKeyPiece(b, levels, 8);
        pieceOf = index + 1;
        if (firstPiece != secondPiece)
            continue;
        firstKey.clear();
        secondKey.clear();
        walk.appendSortKey(a, levels, firstKey);
        walk.appendSortKey(b, levels, secondKey);
        if (firstKey == secondKey)
            tiedWithNext[index] = 1;
    }
}

// Puts each run of words whose keys are equal into the order of compare, input order
// breaking its ties (a stable sort). Such words lie side by side in the sort's order.
template <typename Unit>
void settleTies(const Collator& collator, std::span<const std::basic_string_view<Unit>> words,
                const WordOrder& sorted, std::vector<std::size_t>& positions) {
    const std::size_t count = positions.size();
    std::vector<uint8_t> tiedWithNext(count, 0);
    constexpr std::size_t largeInput = std::size_t{1} << 16;
    const std::size_t half = count >= largeInput ? count / 2 : count;
    runBoth([&] { findTies(collator, words, sorted, positions, 0, half, tiedWithNext); },
            [&] { findTies(collator, words, sorted, positions, half, count, tiedWithNext); });
    // Below the quaternary level words with equal keys compare equal: input order alone
    // settles them, and copies of one word the sort left in input order need nothing.
    const bool quaternary = compareBreaksTies(collator);
    for (std::size_t start = 0; start < count;) {
        std::size_t end = start + 1;
        while (end < count && tiedWithNext[end - 1] != 0)
            ++end;
        const auto from = positions.begin() + static_cast<std::ptrdiff_t>(start);
        const auto to = positions.begin() + static_cast<std::ptrdiff_t>(end);
        if (quaternary) {
            std::sort(from, to, [&](std::size_t x, std::size_t y) {
                const int order = words[x] == words[y] ? 0 : collator.compare(words[x], words[y]);
                return order != 0 ? order < 0 : x < y;
            });
        } else if (!std::is_sorted(from, to)) {
            std::sort(from, to);
        }
        start = end;
    }
}

template <typename Unit>
std::vector<std::size_t> orderWords(std::span<const std::basic_string_view<Unit>> words,
                                    const Collator& collator,
                                    const std::atomic<bool>* stop = nullptr) {
    sort_detail::SortTuning tuning;
    tuning.stop = stop;
    WordOrder sorted;
    try {
        sorted = sort_detail::sortWordsTuned(words, collator.data(), collator.levels(), tuning);
    } catch (const sort_detail::SortStopped&) {
        throw SortInterrupted();
    }
    std::vector<std::size_t> positions(sorted.size());
    for (std::size_t i = 0; i < sorted.size(); ++i)
        positions[i] = sorted[i].offset;
    if (tiesNeedSettling(collator))
        settleTies(collator, words, sorted, positions);
    return positions;
}

template <typename Word>
void sortInPlace(std::vector<Word>& words, const std::vector<std::size_t>& positions) {
    std::vector<Word> sorted;
    sorted.reserve(words.size());
    for (const std::size_t position : positions)
        sorted.push_back(std::move(words[position]));
    words = std::move(sorted);
}

} // namespace

std::vector<std::size_t> Collator::order(std::span<const std::u16string_view> words) const {
    return orderWords(words, *this);
}

std::vector<std::size_t> Collator::order(std::span<const std::string_view> utf8Words) const {
    return orderWords(utf8Words, *this);
}

std::vector<std::size_t> Collator::order(std::span<const std::u16string_view> words,
                                         const std::atomic<bool>& stop) const {
    return orderWords(words, *this, &stop);
}

void Collator::sort(std::vector<std::u16string>& words) const {
    const std::vector<std::u16string_view> views(words.begin(), words.end());
    sortInPlace(words, order(views));
}

void Collator::sort(std::vector<std::string>& utf8Words) const {
    const std::vector<std::string_view> views(utf8Words.begin(), utf8Words.end());
    sortInPlace(utf8Words, order(views));
}

} // namespace tartivo
