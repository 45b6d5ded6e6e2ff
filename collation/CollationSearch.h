#pragma once

#include "collation/KeyWalk.h"
#include "collation/SearchUnits.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tartivo {

struct CollatorOptions;

// How many levels a search compares for a collator's options: the one place that maps a
// collator's strength to the search's.
int searchLevels(const CollatorOptions& options);

// Finds a pattern in texts by collation elements: a match is a run of whole pieces of the
// text (a letter or contraction with the marks after it, a digit run under numeric keys)
// whose weights on each level up to `levels` are the pattern's, so that a match never
// splits a contraction or leaves a matched letter's mark behind. Zero-weight pieces (ZWNJ,
// marks at the first level) inside a match are passed over; none starts or ends one.
//
// A cheap look at each code unit finds where the pattern's first weight may start, and
// only there are the weights compared. One object per thread: it keeps buffers.
class CollationSearch {
public:
    struct Found {
        std::size_t start;
        std::size_t end;
    };

    CollationSearch(const SearchUnits& units, std::u16string_view pattern, int levels,
                    bool wholeWord);

    // The first match that starts at or after `from`, in the text's own units.
    std::optional<Found> find(std::u16string_view text, std::size_t from);
    std::optional<Found> find(std::string_view utf8Text, std::size_t from);
    // Whether the pattern weighs nothing at these levels: it matches, empty, anywhere.
    bool empty() const;

    struct CodePoint {
        char32_t code;
        std::size_t length;
    };
    // Bytes low..low + width.
    struct ByteRange {
        uint8_t low;
        uint8_t width;
    };

private:
    template <typename Text> std::optional<Found> findIn(const Text& text, std::size_t from);
    template <typename Text> std::optional<Found> tryAt(const Text& text, std::size_t at);
    template <typename Text> bool startsPiece(const Text& text, std::size_t at) const;
    template <typename Text> std::size_t pieceEnd(const Text& text, std::size_t at) const;
    template <typename Text> bool onWordEdges(const Text& text, std::size_t start,
                                             std::size_t end) const;
    // Where the piece at `at` ends, and its bytes on each level.
    struct Piece {
        std::size_t end;
        std::array<const uint8_t*, 3> bytes;
        std::array<std::size_t, 3> counts;
    };
    template <typename Text> Piece pieceAt(const Text& text, std::size_t at);
    uint8_t flagsOf(char32_t code) const;
    // A quick look at a candidate: true when the code point after it already rules it out.
    template <typename Text> bool differsNext(const Text& text, std::size_t start, CodePoint point) const;
    void fillUtf8Pairs();

    const SearchUnits* units;
    int levels;
    bool wholeWord;
    bool numeric;
    std::array<std::string, 3> wanted; // the pattern's bytes on each level
    std::vector<uint8_t> candidates;   // by code unit: 1 where the pattern may start (all
                                       // when it has no first-level byte)
    std::vector<uint8_t> utf8Pairs;    // by two bytes: 1 where a candidate's last one is
    // The last bytes of candidates and the leads of four-byte sequences, or none when too
    // many ranges to look for a block at a time.
    static constexpr std::size_t maxLastBytes = 12;
    std::vector<ByteRange> lastBytes;
    KeyWalk walk;
    std::u16string pieceUnits;
    std::array<std::string, 3> pieceBytes;
};

} // namespace tartivo
