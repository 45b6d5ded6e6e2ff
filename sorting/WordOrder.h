#pragma once

#include "sorting/HugePageAllocator.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace tartivo {

// A word of a text, by position: text.substr(offset, length).
struct WordSpan {
    std::size_t offset = 0;
    std::size_t length = 0;
};

namespace order_detail {

// A word and, while it is sorted, the first eight bytes of its key as a big-endian number.
// Texts under 4 GiB units use 32-bit positions, which keeps an entry at 16 bytes.
// No member initialisers: a fresh array of entries is not zeroed before it is filled.
template <typename Offset> struct Entry {
    uint64_t prefix;
    Offset offset;
    Offset length;
};

template <typename Offset>
using Entries = std::vector<Entry<Offset>, HugePageAllocator<Entry<Offset>>>;

// An entry that also holds its key's next eight bytes, for lines of several words, whose
// keys often share their first eight: ties are then settled without keying them again.
template <typename Offset> struct LongEntry {
    uint64_t prefix;
    uint64_t next;
    Offset offset;
    Offset length;
};

template <typename Offset>
using LongEntries = std::vector<LongEntry<Offset>, HugePageAllocator<LongEntry<Offset>>>;

} // namespace order_detail

// The words of a text in sorted order, by position. Compact: a million words take 16 MB,
// where a vector of WordSpan would take as much again.
class WordOrder {
public:
    WordOrder() = default;
    explicit WordOrder(order_detail::Entries<uint32_t> entries) : narrow(std::move(entries)) {}
    explicit WordOrder(order_detail::Entries<uint64_t> entries) : wide(std::move(entries)) {}
    // An order whose `copies[i]` tells that word i is a copy of word i - 1.
    WordOrder(order_detail::Entries<uint32_t> entries, std::vector<uint8_t> copies)
        : narrow(std::move(entries)), copies(std::move(copies)) {}
    WordOrder(order_detail::Entries<uint64_t> entries, std::vector<uint8_t> copies)
        : wide(std::move(entries)), copies(std::move(copies)) {}
    explicit WordOrder(order_detail::LongEntries<uint32_t> entries)
        : longNarrow(std::move(entries)) {}
    explicit WordOrder(order_detail::LongEntries<uint64_t> entries)
        : longWide(std::move(entries)) {}

    std::size_t size() const {
        return narrow.size() + wide.size() + longNarrow.size() + longWide.size();
    }
    bool empty() const { return size() == 0; }

    WordSpan operator[](std::size_t index) const {
        if (!narrow.empty())
            return spanOf(narrow[index]);
        if (!longNarrow.empty())
            return spanOf(longNarrow[index]);
        if (!wide.empty())
            return spanOf(wide[index]);
        return spanOf(longWide[index]);
    }

    // The first eight bytes of the word's key (at the levels it was sorted by) as a
    // big-endian number: words whose keys are equal lie side by side and share it.
    uint64_t prefix(std::size_t index) const {
        if (!narrow.empty())
            return narrow[index].prefix;
        if (!longNarrow.empty())
            return longNarrow[index].prefix;
        if (!wide.empty())
            return wide[index].prefix;
        return longWide[index].prefix;
    }

    // Whether the word at `index` is known to hold the same text as the one before it: a
    // sort of a list that repeats its words keeps each word's copies side by side, in input
    // order, and knows them; false where it is not known.
    bool copyOfPrevious(std::size_t index) const {
        return index < copies.size() && copies[index] != 0;
    }

private:
    // A 32-bit build never holds a text that needs wide positions.
    template <typename Entry> static WordSpan spanOf(const Entry& entry) {
        return {static_cast<std::size_t>(entry.offset), static_cast<std::size_t>(entry.length)};
    }

    order_detail::Entries<uint32_t> narrow;
    order_detail::Entries<uint64_t> wide;
    order_detail::LongEntries<uint32_t> longNarrow;
    order_detail::LongEntries<uint64_t> longWide;
    std::vector<uint8_t> copies;
};

} // namespace tartivo
