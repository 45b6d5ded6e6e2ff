#pragma once

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <span>

namespace tartivo {

namespace radix_detail {

inline constexpr std::size_t smallGroup = 48;
inline constexpr int prefixBytes = 8;

inline unsigned byteAt(uint64_t prefix, int index) {
    return static_cast<unsigned>(prefix >> (56 - 8 * index)) & 0xFFU;
}

using Starts = std::array<std::size_t, 257>;

// Puts the records into groups by byte `index`, in place, and returns where each group
// starts (a 257th entry marks the end); `counts` holds at [value + 1] how many records have
// that value there, all of them in [low, high]. In-place moves need no second buffer, which
// on a large list would cost more in fresh pages than the moves themselves. Only the values
// present are gone through: most groups are small and hold few of the 256.
template <typename Record>
Starts group(std::span<Record> records, int index, const Starts& counts, unsigned low,
             unsigned high) {
    Starts starts;
    std::fill(starts.begin(), starts.begin() + low + 1, std::size_t{0});
    for (std::size_t b = low + 1; b <= high + 1; ++b)
        starts[b] = starts[b - 1] + counts[b];
    std::fill(starts.begin() + high + 2, starts.end(), records.size());
    std::array<std::size_t, 256> next;
    std::copy(starts.begin() + low, starts.begin() + high + 1, next.begin() + low);
    for (std::size_t b = low; b <= high; ++b) {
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

// How many records have each value at byte `index`, at [value + 1].
template <typename Record> Starts countsAt(std::span<const Record> records, int index) {
    Starts counts{};
    for (const Record& r : records)
        ++counts[byteAt(r.prefix, index) + 1];
    return counts;
}

// The first prefix byte in which the records do not all agree, or prefixBytes.
template <typename Record> int firstDifference(std::span<const Record> records) {
    uint64_t differing = 0;
    for (const Record& r : records)
        differing |= r.prefix ^ records.front().prefix;
    return std::countl_zero(differing) / 8;
}

// A group too small to pay for a pass.
template <typename Record> void sortSmall(std::span<Record> records) {
    std::sort(records.begin(), records.end(),
              [](const Record& a, const Record& b) { return a.prefix < b.prefix; });
}

// Sorts records that agree in their first `index` prefix bytes. Only groups smaller than
// half of their parent are sorted by a call of their own, the largest in the loop; the
// depth of calls is at most prefixBytes.
template <typename Record> void sortFrom(std::span<Record> records, int index) {
    while (records.size() >= smallGroup) {
        if (index >= prefixBytes)
            return;
        // Most groups differ in their next byte: counting it tells. Where they all agree,
        // one more pass finds the first byte in which they do not.
        Starts counts = countsAt<Record>(records, index);
        if (counts[byteAt(records.front().prefix, index) + 1] == records.size()) {
            index = firstDifference<Record>(records);
            if (index >= prefixBytes)
                return; // all prefixes equal
            counts = countsAt<Record>(records, index);
        }
        unsigned low = 0;
        while (counts[low + 1] == 0)
            ++low;
        unsigned high = 255;
        while (counts[high + 1] == 0)
            --high;
        const Starts starts = group(records, index, counts, low, high);
        std::size_t largest = low;
        for (std::size_t b = low + 1; b <= high; ++b)
            if (counts[b + 1] > counts[largest + 1])
                largest = b;
        ++index;
        for (std::size_t b = low; b <= high; ++b) {
            const std::size_t size = counts[b + 1];
            if (b != largest && size > 1)
                sortFrom(records.subspan(starts[b], size), index);
        }
        records = records.subspan(starts[largest], starts[largest + 1] - starts[largest]);
    }
    sortSmall(records);
}

} // namespace radix_detail

// MSD radix sort of records by their member `prefix`, a 64-bit number read from the most
// significant byte down; records with equal prefixes end up side by side, in no particular
// order.
template <typename Record> void prefixRadixSort(std::span<Record> records) {
    radix_detail::sortFrom(records, 0);
}

// Calls visit(run) for each run of two or more side-by-side records with equal prefixes.
template <typename Record, typename Visit>
void forEachEqualRun(std::span<Record> records, Visit visit) {
    std::size_t runStart = 0;
    for (std::size_t i = 1; i <= records.size(); ++i) {
        if (i == records.size() || records[i].prefix != records[runStart].prefix) {
            if (i - runStart > 1)
                visit(records.subspan(runStart, i - runStart));
            runStart = i;
        }
    }
}

} // namespace tartivo
