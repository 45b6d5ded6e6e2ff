// The Collator's list sorts, kept with the sort they run so that the collation core knows
// nothing of sorting.
#include "collation/KeyWalk.h"
#include "io/Utf8Decoding.h"
#include "sorting/SortTuning.h"
#include "sorting/runBoth.h"
#include "sorting/sortWordList.h"
#include "tartivo/Collator.h"

#include <algorithm>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tartivo {

namespace {

// Whether the sort by keys and text can leave words in another order than compare's:
// words that compare equal below the identical strength keep their input order, and
// shifted punctuation orders words whose first levels are equal.
bool tiesNeedSettling(const Collator& collator) {
    const CollatorOptions options = collator.options();
    const bool shifted = options.alternate == Alternate::shifted || options.dictionaryOrder;
    return collator.strength() != Strength::identical || shifted;
}

// Puts each run of words whose keys are equal into the order of compare, input order
// breaking its ties (a stable sort).
template <typename Unit>
void settleTies(const Collator& collator, std::span<const std::basic_string_view<Unit>> words,
                std::vector<std::size_t>& positions) {
    // The first sixteen key bytes of every word, taken in input order (the words lie in
    // memory that way), tell nearly every pair of neighbours apart; whole keys the rest.
    std::vector<KeyWalk::KeyHead> heads(words.size());
    const auto headsOf = [&](std::size_t from, std::size_t to) {
        KeyWalk own(collator.data());
        std::u16string buffer;
        for (std::size_t i = from; i < to; ++i)
            heads[i] = own.sortKeyHead(utf16Units(words[i], buffer), collator.levels());
    };
    constexpr std::size_t largeInput = std::size_t{1} << 16;
    if (words.size() >= largeInput) {
        const std::size_t half = words.size() / 2;
        runBoth([&] { headsOf(0, half); }, [&] { headsOf(half, words.size()); });
    } else {
        headsOf(0, words.size());
    }
    KeyWalk walk(collator.data());
    std::u16string first, second;
    std::string firstKey, secondKey;
    const auto tieAfter = [&](std::size_t index) {
        const KeyWalk::KeyHead& headA = heads[positions[index]];
        const KeyWalk::KeyHead& headB = heads[positions[index + 1]];
        if (headA.first != headB.first || headA.next != headB.next)
            return false;
        const std::u16string_view a = utf16Units(words[positions[index]], first);
        const std::u16string_view b = utf16Units(words[positions[index + 1]], second);
        if (a == b)
            return true;
        firstKey.clear();
        secondKey.clear();
        walk.appendSortKey(a, collator.levels(), firstKey);
        walk.appendSortKey(b, collator.levels(), secondKey);
        return firstKey == secondKey;
    };
    for (std::size_t start = 0; start < positions.size();) {
        std::size_t end = start + 1;
        while (end < positions.size() && tieAfter(end - 1))
            ++end;
        if (end - start > 1) {
            std::sort(positions.begin() + static_cast<std::ptrdiff_t>(start),
                      positions.begin() + static_cast<std::ptrdiff_t>(end),
                      [&](std::size_t x, std::size_t y) {
                          const int order = words[x] == words[y] ? 0
                                                                 : collator.compare(words[x], words[y]);
                          return order != 0 ? order < 0 : x < y;
                      });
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
        settleTies(collator, words, positions);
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
