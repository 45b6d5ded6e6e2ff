#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace tartivo::web {

// The index of each word of a text from the offset where it starts, in constant time: a
// bit per code unit marks the starts, and a running count per 64 units ranks them. A
// binary search over a million starts misses the cache at every step and took seconds in
// WebAssembly; this takes a bit per unit and one pass.
class WordStartRanks {
public:
    // Marks offset 0 and every offset just past a line feed.
    void index(std::u16string_view text) {
        const std::size_t blocks = text.size() / 64 + 1;
        bits.assign(blocks, 0);
        ranks.assign(blocks, 0);
        bits[0] = 1;
        for (std::size_t at = 0; at < text.size(); ++at) {
            if (text[at] == u'\n') {
                const std::size_t start = at + 1;
                bits[start / 64] |= uint64_t{1} << (start % 64);
            }
        }
        uint32_t before = 0;
        for (std::size_t block = 0; block < blocks; ++block) {
            ranks[block] = before;
            before += static_cast<uint32_t>(std::popcount(bits[block]));
        }
    }

    // How many word starts lie before `offset`: the index of the word starting there.
    uint32_t rankOf(std::size_t offset) const {
        const uint64_t below = (uint64_t{1} << (offset % 64)) - 1;
        return ranks[offset / 64] + static_cast<uint32_t>(std::popcount(bits[offset / 64] & below));
    }

private:
    std::vector<uint64_t> bits;
    std::vector<uint32_t> ranks;
};

} // namespace tartivo::web
