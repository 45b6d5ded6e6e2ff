// The Collator's list sorts, kept with the sort they run so that the collation core knows
// nothing of sorting.
#include "sorting/sortWordList.h"
#include "tartivo/Collator.h"

#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tartivo {

namespace {

template <typename Unit>
std::vector<std::size_t> orderWords(std::span<const std::basic_string_view<Unit>> words,
                                    const Collator& collator) {
    const WordOrder sorted = sortWords(words, collator.data(), collator.levels());
    std::vector<std::size_t> positions(sorted.size());
    for (std::size_t i = 0; i < sorted.size(); ++i)
        positions[i] = sorted[i].offset;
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

void Collator::sort(std::vector<std::u16string>& words) const {
    const std::vector<std::u16string_view> views(words.begin(), words.end());
    sortInPlace(words, order(views));
}

void Collator::sort(std::vector<std::string>& utf8Words) const {
    const std::vector<std::string_view> views(utf8Words.begin(), utf8Words.end());
    sortInPlace(utf8Words, order(views));
}

} // namespace tartivo
