#pragma once

#include "collation/CollationData.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace tartivo {

// One walk over words with a table's data, building their keys: small, made on the caller's
// stack for a key or a comparison, or kept by one thread for many. The data must outlive it.
// Copies carry the walk: one over the source's own word goes on over the copy's, one over
// a caller's text is dropped (that text may not outlive the copy).
class KeyWalk {
public:
    explicit KeyWalk(const CollationData& data) : table(&data) {}
    KeyWalk(const KeyWalk& other) { assignFrom(other); }
    KeyWalk& operator=(const KeyWalk& other) {
        if (this != &other)
            assignFrom(other);
        return *this;
    }
    ~KeyWalk() = default;

    const CollationData& data() const { return *table; }

    // Keys: first-level bytes of the word, then second-level, then third-level, appended to
    // out; allocation-free once out and the walk have grown.
    void appendSortKey(std::u16string_view word, int32_t levels, std::string& out);
    // The key's first eight bytes as a big-endian number, zero past the key's end.
    uint64_t sortKeyPrefix(std::u16string_view word, int32_t levels);
    // The key's bytes from..from + 7 (from at most maxPieceStart) the same way: what is
    // needed of a key past its first eight bytes, without building all of it.
    static constexpr std::size_t maxPieceStart = 24;
    uint64_t sortKeyPiece(std::u16string_view word, int32_t levels, std::size_t from);
    // The key's first sixteen bytes, in one walk: for words whose keys often share their
    // first eight bytes (lines of several words).
    struct KeyHead {
        uint64_t first; // bytes 0..7, as sortKeyPrefix gives them
        uint64_t next;  // bytes 8..15, as sortKeyPiece from 8 gives them
    };
    KeyHead sortKeyHead(std::u16string_view word, int32_t levels);

    // Element by element: prepareWord, then nextElement until it says the word is over.
    void prepareWord(std::u16string word);
    bool nextElement(std::array<int32_t, 3>& weights, int32_t levels);

private:
    void assignFrom(const KeyWalk& other);

    // Walks the word set up in units/wordLength/position, handing the sink each element's
    // byte on each used level: sink.put(level, byte, written), written 0 when the weight
    // is 0 and the byte adds nothing. Unprepared, the word is the caller's as it is, and
    // the walk gives up (false) at a letter that prepareView would rewrite, with position
    // at the first unit it did not key (0 when marks out of order undo what it keyed).
    template <int32_t used, typename Sink> bool walkKey(bool unprepared, Sink& sink);
    template <typename Sink> bool walkKeyWith(int32_t used, bool unprepared, Sink& sink);
    // A copy of `fresh` that has walked the whole word (prepared if need be, or as far as
    // the sink wants it).
    template <typename Sink>
    Sink walkedWord(std::u16string_view source, int32_t used, const Sink& fresh);
    // The walk's slow path for the element at position: contractions, units outside the
    // table's range and whatever the options change. Moves position past it.
    template <int32_t used, typename Sink> void walkSlowElement(Sink& sink);
    // A run of digits at position, keyed as a number; moves position past it.
    template <int32_t used, typename Sink> void walkNumber(Sink& sink);
    // A code point at position that no table line covers (outside the block), keyed by
    // the engine's rules; moves position past it (both units of a surrogate pair).
    template <int32_t used, typename Sink> void walkUncovered(Sink& sink);
    // prepareWord without taking a copy of the caller's word. Its first `clean` units are
    // known to be in canonical order and to hold no letter to rewrite (see walkKey).
    void prepareView(std::u16string_view source, std::size_t clean = 0);
    // Moves past one element of the prepared word (position < wordLength) and returns it,
    // or null when the unit adds nothing to a key.
    const CollationElement* walkStep();
    // walkStep for a unit outside the block.
    const CollationElement* walkOuterStep(char16_t unit);

    const CollationData* table;
    int32_t position = 0;
    int32_t wordLength = 0;
    // The prepared word: the caller's units when no letter needed rewriting, else `word`.
    const char16_t* units = nullptr;
    std::u16string word;
    // A word's units with its marks in canonical order, before the rewrites.
    std::u16string ordered;
    // Level bytes of a long word's key, kept to reuse its capacity.
    std::string levelBytes;
};

} // namespace tartivo
