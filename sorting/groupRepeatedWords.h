#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace tartivo {

// The words of a list grouped by equal units. Groups are numbered in the order their
// first words come in the list.
struct RepeatGroups {
    std::vector<uint32_t> groupOf; // for each word of the list
    std::vector<uint32_t> first;   // for each group, the index of its first word
    std::vector<uint32_t> count;   // for each group, how many words it holds
};

// Real word lists repeat their words many times over, and a list is sorted faster as its
// distinct words, each keyed once, than word by word. Groups the words of a list of at most
// 2^32 words, unless too few of them are repeats to pay for it: when its first `sampleSize`
// words, or the list, hold more than half as many distinct words as words, gives up and
// returns nothing. With `twoThreads`, each half of the list is grouped on a thread of its
// own, and either half being more than half distinct gives up too.
std::optional<RepeatGroups> groupRepeatedWords(std::span<const std::u16string_view> words,
                                               std::size_t sampleSize, bool twoThreads = false);
std::optional<RepeatGroups> groupRepeatedWords(std::span<const std::string_view> words,
                                               std::size_t sampleSize, bool twoThreads = false);

} // namespace tartivo
