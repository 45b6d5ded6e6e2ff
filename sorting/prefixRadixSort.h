#pragma once

#include "sorting/runBoth.h"

#include <algorithm>
#include <array>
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
    const std::size_t firstGroup = byteAt(records.front().prefix, index);
    if (starts[firstGroup + 1] - starts[firstGroup] == records.size())
        return starts;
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

template <typename Record, typename Less>
void sortGroups(std::span<Record> records, const Starts& starts, std::size_t from, std::size_t to,
                Less& less, int index);

template <typename Record, typename Less>
void sortFrom(std::span<Record> records, Less& less, int index) {
    if (records.size() < smallGroup || index == prefixBytes) {
        std::sort(records.begin(), records.end(), less);
        return;
    }
    sortGroups(records, group(records, index), 0, 256, less, index + 1);
}

template <typename Record, typename Less>
void sortGroups(std::span<Record> records, const Starts& starts, std::size_t from, std::size_t to,
                Less& less, int index) {
    for (std::size_t b = from; b < to; ++b) {
        const std::size_t size = starts[b + 1] - starts[b];
        if (size > 1)
            sortFrom(records.subspan(starts[b], size), less, index);
    }
}

} // namespace radix_detail

// MSD radix sort of records by their member `prefix`, a 64-bit number whose bytes from the
// most significant down are the first bytes of the sort key. Records whose prefixes agree
// in every byte, and groups too small to pay for a pass, are finished with `less`, which
// must order whole records consistently with the prefix. With `twoThreads`, the groups of
// the first byte are shared out between two threads.
template <typename Record, typename Less>
void prefixRadixSort(std::span<Record> records, Less less, bool twoThreads = false) {
    using namespace radix_detail;
    if (!twoThreads || records.size() < smallGroup) {
        sortFrom(records, less, 0);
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
    Less upperLess = less;
    runBoth([&] { sortGroups(records, starts, 0, cut, less, 1); },
            [&] { sortGroups(records, starts, cut, 256, upperLess, 1); });
}

} // namespace tartivo
