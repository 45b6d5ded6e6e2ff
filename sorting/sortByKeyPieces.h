#pragma once

#include "sorting/prefixRadixSort.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string_view>
#include <vector>

namespace tartivo {

// Key bytes from..from + 7 as a big-endian number, zero past the key's end.
inline uint64_t keyPrefixOf(std::string_view key, std::size_t from = 0) {
    uint64_t prefix = 0;
    if (key.size() >= from + 8) {
        std::memcpy(&prefix, key.data() + from, 8);
        return std::endian::native == std::endian::little ? __builtin_bswap64(prefix) : prefix;
    }
    for (std::size_t i = from; i < key.size(); ++i)
        prefix |= uint64_t{static_cast<unsigned char>(key[i])} << (56 - 8 * (i - from));
    return prefix;
}

// How a record whose whole key is at hand yields its key pieces: keyOf(record) gives the
// key, as long as the sort runs.
template <typename KeyOf> struct WholeKeyPieces {
    KeyOf keyOf;
    uint64_t piece(const auto& record, std::size_t from) const {
        return keyPrefixOf(keyOf(record), from);
    }
    bool endsWithin(const auto& record, std::size_t bytes) const {
        return keyOf(record).size() <= bytes;
    }
};
template <typename KeyOf> WholeKeyPieces(KeyOf) -> WholeKeyPieces<KeyOf>;

// Sorts records whose keys agree in their first `known` bytes by the rest of their keys,
// eight bytes at a time, with the prefix radix sort; only runs still equal go on to the
// next eight, so the cost is linear in the key bytes compared however long the keys
// share their start. pieces.piece(record, from) gives key bytes from..from + 7 as
// prefixKeyOf does, pieces.endsWithin(record, bytes) whether the key ends within its first
// `bytes`. Records whose keys end together (each a prefix of every key still going on)
// come first, as settleEnded(run) orders each such run of two or more; their keys agree
// in every byte they have.
template <typename Record, typename Pieces, typename SettleEnded>
void sortByKeyPieces(std::span<Record> records, std::size_t known, const Pieces& pieces,
                     SettleEnded settleEnded) {
    struct Work {
        std::span<Record> records;
        std::size_t known;
    };
    // A list of work, not recursion: two long lines that differ only at their ends would
    // otherwise take a call per eight bytes.
    std::vector<Work> work{Work{records, known}};
    while (!work.empty()) {
        const Work item = work.back();
        work.pop_back();
        const auto ended =
            std::partition(item.records.begin(), item.records.end(),
                           [&](const Record& r) { return pieces.endsWithin(r, item.known); });
        const std::span<Record> shorter(item.records.begin(), ended);
        if (shorter.size() > 1)
            settleEnded(shorter);
        const std::span<Record> rest(ended, item.records.end());
        if (rest.size() < 2)
            continue;
        for (Record& r : rest)
            r.prefix = pieces.piece(r, item.known);
        prefixRadixSort(rest);
        forEachEqualRun(rest, [&](std::span<Record> equal) {
            work.push_back(Work{equal, item.known + 8});
        });
    }
}

} // namespace tartivo
