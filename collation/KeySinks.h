#pragma once

// The sinks a key walk hands its bytes to: the whole key, or only its first bytes.

#include "collation/KeyWalk.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <string>

namespace tartivo::key_sinks {


// Collects a whole key: each level's bytes in a region of the word's length, closed up
// and appended at the end. Short words use the stack, long ones the table's buffer;
// sixteen bytes more let short levels move down in one piece. An element that writes more
// bytes than it has units asks for room first, and the regions grow.
class LevelRegions {
public:
    LevelRegions(const LevelRegions&) = delete; // the cursors point into the object
    LevelRegions& operator=(const LevelRegions&) = delete;
    // The whole key is wanted: the walk never stops early for it.
    static constexpr bool full() { return false; }

    LevelRegions(std::size_t length, std::string& longWords) : length(length), longWords(longWords) {
        bytes = stackBytes.data();
        if (length > stackUnits) {
            longWords.resize(3 * length + slack);
            bytes = longWords.data();
        }
        cursors = {bytes, bytes + length, bytes + 2 * length};
        ends = {bytes + length, bytes + 2 * length, bytes + 3 * length};
    }

    void put(std::size_t level, uint8_t byte, unsigned written) {
        // Every writer asks for room ahead; this keeps a miscount from running a level
        // into the next one's region (a byte is written even when it is not kept).
        if (cursors[level] >= ends[level]) [[unlikely]]
            reserve(1);
        *cursors[level] = static_cast<char>(byte);
        cursors[level] += written;
    }

    // Room for `count` more bytes on every level, and one more to write without keeping.
    void reserve(std::size_t count) {
        const auto room = [this](std::size_t level) {
            return static_cast<std::size_t>(ends[level] - cursors[level]);
        };
        if (room(0) > count && room(1) > count && room(2) > count) [[likely]]
            return;
        grow(count);
    }

private:
    [[gnu::noinline]] void grow(std::size_t count) {
        std::size_t needed = 0;
        for (std::size_t level = 0; level < 3; ++level) {
            const auto used = static_cast<std::size_t>(cursors[level] - (bytes + level * length));
            needed = std::max(needed, used + count + 1);
        }
        if (needed <= length)
            return;
        const std::size_t grown = std::max(needed, 2 * length);
        std::string moved(3 * grown + slack, '\0');
        for (std::size_t level = 0; level < 3; ++level) {
            char* const start = bytes + level * length;
            const auto used = static_cast<std::size_t>(cursors[level] - start);
            std::memcpy(moved.data() + level * grown, start, used);
            cursors[level] = moved.data() + level * grown + used;
        }
        // The old bytes may live in longWords: they go with `moved` when it is dropped.
        longWords.swap(moved);
        bytes = longWords.data();
        length = grown;
        ends = {bytes + length, bytes + 2 * length, bytes + 3 * length};
    }

public:
    // Closes the gaps between the levels, then one append. Short levels are read whole
    // into sixteen-byte pieces before either is written back (what lies past a level in
    // its piece is overwritten next or left out).
    void appendTo(std::string& out) {
        char* const secondStart = bytes + length;
        char* const thirdStart = bytes + 2 * length;
        char* end = cursors[0];
        if (length <= slack) {
            std::array<char, slack> secondPiece;
            std::array<char, slack> thirdPiece;
            std::memcpy(secondPiece.data(), secondStart, slack);
            std::memcpy(thirdPiece.data(), thirdStart, slack);
            std::memcpy(end, secondPiece.data(), slack);
            end += cursors[1] - secondStart;
            std::memcpy(end, thirdPiece.data(), slack);
            end += cursors[2] - thirdStart;
        } else {
            end = std::copy(secondStart, cursors[1], end);
            end = std::copy(thirdStart, cursors[2], end);
        }
        out.append(bytes, end);
    }

private:
    static constexpr std::size_t stackUnits = 64;
    static constexpr std::size_t slack = 16;

    std::size_t length;
    std::string& longWords;
    std::array<char, 3 * stackUnits + slack> stackBytes;
    char* bytes;
    std::array<char*, 3> cursors;
    std::array<char*, 3> ends;
};

// Collects the first eight bytes of each level in a number, and from them the key's first
// eight bytes, without writing the key anywhere.
class LevelPrefixes {
public:
    void reserve(std::size_t) {}

    // Eight bytes of the first level are the whole prefix: nothing after them counts.
    bool full() const { return counts[0] >= 8; }

    void put(std::size_t level, uint8_t byte, unsigned written) {
        if (counts[level] < 8) {
            numbers[level] |= uint64_t{byte} << (56 - 8 * counts[level]);
            counts[level] += written;
        }
    }

    // Level one's bytes, then level two's, then level three's, as a big-endian number.
    uint64_t keyPrefix() const {
        uint64_t prefix = numbers[0];
        unsigned taken = counts[0];
        for (std::size_t level = 1; level < 3 && taken < 8; ++level) {
            prefix |= numbers[level] >> (8 * taken);
            taken += counts[level];
        }
        return prefix;
    }

private:
    std::array<uint64_t, 3> numbers{};
    std::array<unsigned, 3> counts{};
};

// Collects the first sixteen bytes of each level, and from them the key's first sixteen.
// Each byte is stored without a test: past sixteen, a level's bytes land in one spare
// place that is never read.
class LevelHeadBytes {
public:
    static constexpr unsigned wanted = 16;

    void reserve(std::size_t) {}

    bool full() const { return counts[0] >= wanted; }

    void put(std::size_t level, uint8_t byte, unsigned written) {
        heads[level][std::min(counts[level], wanted)] = byte;
        counts[level] += written;
    }

    KeyWalk::KeyHead keyHead() const {
        // Most often the first level alone fills the head.
        if (counts[0] >= wanted)
            return {bigEndianAt(heads[0].data()), bigEndianAt(heads[0].data() + 8)};
        std::array<uint8_t, wanted> key{};
        unsigned taken = 0;
        for (std::size_t level = 0; level < 3 && taken < wanted; ++level) {
            const unsigned count = std::min(counts[level], wanted - taken);
            std::memcpy(key.data() + taken, heads[level].data(), count);
            taken += count;
        }
        return {bigEndianAt(key.data()), bigEndianAt(key.data() + 8)};
    }

private:
    static uint64_t bigEndianAt(const uint8_t* bytes) {
        uint64_t number = 0;
        std::memcpy(&number, bytes, 8);
        return std::endian::native == std::endian::little ? __builtin_bswap64(number) : number;
    }

    std::array<std::array<uint8_t, wanted + 1>, 3> heads; // filled as far as counts say
    std::array<unsigned, 3> counts{};
};

// Collects the first bytes of each level, enough for the key's bytes up to a given end.
class LevelHeads {
public:
    static constexpr std::size_t most = KeyWalk::maxPieceStart + 8;

    explicit LevelHeads(std::size_t wanted) : wanted(std::min(wanted, most)) {}

    void reserve(std::size_t) {}

    bool full() const { return counts[0] >= wanted; }

    void put(std::size_t level, uint8_t byte, unsigned written) {
        if (counts[level] < wanted) {
            heads[level][counts[level]] = byte;
            counts[level] += written;
        }
    }

    // The key's bytes from..from + 7 as a big-endian number, zero past what was collected.
    uint64_t piece(std::size_t from) const {
        uint64_t number = 0;
        std::size_t taken = 0;
        std::size_t skip = from;
        for (std::size_t level = 0; level < 3 && taken < 8; ++level) {
            const std::size_t count = counts[level];
            if (skip >= count) {
                skip -= count;
                continue;
            }
            for (std::size_t k = skip; k < count && taken < 8; ++k, ++taken)
                number |= uint64_t{heads[level][k]} << (56 - 8 * taken);
            skip = 0;
        }
        return number;
    }

private:
    std::size_t wanted;
    std::array<std::array<uint8_t, most>, 3> heads{};
    std::array<std::size_t, 3> counts{};
};


} // namespace tartivo::key_sinks
