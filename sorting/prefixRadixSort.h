#pragma once

#include "sorting/runBoth.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <span>
#include <utility>

namespace tartivo {

namespace radix_detail {

inline constexpr std::size_t smallGroup = 48;
inline constexpr int prefixBytes = 8;

inline unsigned byteAt(uint64_t prefix, int index) {
    return static_cast<unsigned>(prefix >> (56 - 8 * index)) & 0xFFU;
}

using Starts = std::array<std::size_t, 257>;

// Puts the records into groups by byte `index`, in place, and returns where each group
// starts (a 257th entry marks the end). In-place moves need no second buffer, which on a
// large list would cost more in fresh pages than the moves themselves.
template <typename Record> Starts group(std::span<Record> records, int index) {
    Starts starts{};
    for (const Record& r : records)
        ++starts[byteAt(r.prefix, index) + 1];
    for (std::size_t b = 1; b <= 256; ++b)
        starts[b] += starts[b - 1];
    std::array<std::size_t, 256> next{};
    std::copy(starts.begin(), starts.end() - 1, next.begin());
    for (std::size_t b = 0; b < 256; ++b) {
        while (next[b] < starts[b + 1]) {
            Record moving = records[next[b]];
            for (unsigned d = byteAt(moving.prefix, index); d != b;
                 d = byteAt(moving.prefix, index))
                std::swap(moving, records[next[d]++]);
            records[next[b]++] = moving;
        }
    }
    return starts;
}

// The first prefix byte in which the records do not all agree, or prefixBytes.
template <typename Record> int firstDifference(std::span<const Record> records) {
    uint64_t differing = 0;
    for (const Record& r : records)
        differing |= r.prefix ^ records.front().prefix;
    return std::countl_zero(differing) / 8;
}

// Sorts records whose prefixes hold key bytes known - 8 to known - 1, all earlier bytes
// being equal. The prefixes decide most comparisons without a look at the keys. A list of
// equal records, as the copies of one word in a long list, is worth one look first.
template <typename Record, typename Keys>
void finish(std::span<Record> records, const Keys& keys, std::size_t known) {
    const auto less = [&keys, known](const Record& a, const Record& b) {
        if (a.prefix != b.prefix)
            return a.prefix < b.prefix;
        return keys.less(a, b, known);
    };
    // The look goes to words all over the text; asking for them a few records ahead hides
    // the wait for memory.
    constexpr std::size_t lookAhead = 8;
    bool sorted = true;
    for (std::size_t i = 1; i < records.size() && sorted; ++i) {
        if (i + lookAhead < records.size())
            keys.prefetch(records[i + lookAhead]);
        sorted = !less(records[i], records[i - 1]);
    }
    if (!sorted)
        std::sort(records.begin(), records.end(), less);
}

// Sorts records whose keys agree in their first depth + index bytes (a key that ended
// counts as going on with zero bytes); their prefixes hold key bytes depth to depth + 7.
// Only groups smaller than half of their parent are sorted by a call of their own, the
// largest in the loop, so that keys sharing long beginnings cannot exhaust the stack.
template <typename Record, typename Keys>
void sortFrom(std::span<Record> records, const Keys& keys, std::size_t depth, int index) {
    while (records.size() >= smallGroup) {
        index = std::max(index, firstDifference<Record>(records));
        if (index < prefixBytes) {
            const Starts starts = group(records, index);
            std::size_t largest = 0;
            for (std::size_t b = 1; b < 256; ++b)
                if (starts[b + 1] - starts[b] > starts[largest + 1] - starts[largest])
                    largest = b;
            ++index;
            for (std::size_t b = 0; b < 256; ++b) {
                const std::size_t size = starts[b + 1] - starts[b];
                if (b != largest && size > 1)
                    sortFrom(records.subspan(starts[b], size), keys, depth, index);
            }
            records = records.subspan(starts[largest], starts[largest + 1] - starts[largest]);
            continue;
        }
        // The prefixes are spent. Keys that ended within them are prefixes of all the
        // others and come first; the others go on with their next eight bytes.
        depth += prefixBytes;
        const auto ended =
            std::partition(records.begin(), records.end(),
                           [&keys, depth](const Record& r) { return keys.length(r) <= depth; });
        const auto endedCount = static_cast<std::size_t>(ended - records.begin());
        finish(records.first(endedCount), keys, depth);
        records = records.subspan(endedCount);
        for (Record& r : records)
            r.prefix = keys.prefixAt(r, depth);
        index = 0;
    }
    finish(records, keys, depth + prefixBytes);
}

template <typename Record, typename Keys>
void sortGroups(std::span<Record> records, const Starts& starts, std::size_t from, std::size_t to,
                const Keys& keys, std::size_t depth, int index) {
    for (std::size_t b = from; b < to; ++b) {
        const std::size_t size = starts[b + 1] - starts[b];
        if (size > 1)
            sortFrom(records.subspan(starts[b], size), keys, depth, index);
    }
}

} // namespace radix_detail

// MSD radix sort of records by their sort keys. Each record has a member `prefix`, a 64-bit
// number whose bytes from the most significant down are the first eight key bytes (zero
// past the key's end). `keys` tells the rest:
//   keys.length(r)           the key's length in bytes;
//   keys.prefixAt(r, depth)  key bytes depth to depth + 7, as `prefix` holds bytes 0 to 7;
//   keys.prefetch(r)         asks for what keys.less will read of r;
//   keys.less(a, b, known)   the whole record order, for keys known to agree in their
//                            first `known` bytes (either key may be shorter than that).
// Groups too small to pay for a pass are finished with keys.less. Prefixes are changed.
// With `twoThreads`, the groups of the first byte are shared out between two threads.
template <typename Record, typename Keys>
void prefixRadixSort(std::span<Record> records, const Keys& keys, bool twoThreads = false) {
    using namespace radix_detail;
    if (!twoThreads || records.size() < smallGroup) {
        sortFrom(records, keys, 0, 0);
        return;
    }
    const Starts starts = group(records, 0);
    // Whole groups to each thread, cut at the group boundary nearest the middle.
    const std::size_t middle = records.size() / 2;
    const auto distance = [middle](std::size_t at) {
        return at > middle ? at - middle : middle - at;
    };
    std::size_t cut = 0;
    for (std::size_t b = 1; b <= 256; ++b)
        if (distance(starts[b]) < distance(starts[cut]))
            cut = b;
    runBoth([&] { sortGroups(records, starts, 0, cut, keys, 0, 1); },
            [&] { sortGroups(records, starts, cut, 256, keys, 0, 1); });
}

} // namespace tartivo
