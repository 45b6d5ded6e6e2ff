#pragma once

// Tartivo's public interface: Urdu dictionary order for any program.
//
//     tartivo::Collator collator = tartivo::Collator::shipped();
//     std::vector<std::string> words = {"پانی", "آم", "بات"};
//     collator.sort(words);
//
// A Collator is immutable once built, and every method is const and safe to call from
// many threads at once on one shared object.

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace tartivo {

class CollationData;
class CollationSearch;
class KeyWalk;

// A collation table that cannot be read or is not a table; the message names the path.
class TableError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Thrown by order when its stop flag was set: the sort ended early.
class SortInterrupted : public std::runtime_error {
public:
    SortInterrupted() : std::runtime_error("the sort was interrupted") {}
};

// How finely compare tells words apart, with ICU's names and meaning: compare returns 0
// exactly when the keys are equal up to the strength.
enum class Strength {
    primary = 1,    // letters only: کم = کَم = كم
    secondary = 2,  // letters, then marks (zer, zabar, pesh, tashdeed...)
    tertiary = 3,   // then letter variants: look-alikes (ك against ک), case, forms
    quaternary = 4, // then, with Alternate::shifted, the punctuation and symbols
    identical = 5,  // then the text itself: only equal words compare equal
};

// Which of a Latin letter's cases sorts first at the tertiary level (off: lower first).
enum class CaseFirst { off, lower, upper };

// What punctuation and symbols (general categories P and S) weigh: as much as letters
// (nonIgnorable), or nothing at the first three levels and only at the quaternary (shifted).
enum class Alternate { nonIgnorable, shifted };

struct CollatorOptions {
    // The older name for the strength: 1, 2 or 3 set primary, secondary or tertiary. 3 (the
    // default) leaves `strength` to decide; 1 or 2 with another strength than tertiary
    // must agree with it.
    int levels = 3;
    // Runs of decimal digits (of any script) compare by their value: ٩ before ١٠.
    bool numeric = false;
    // The older name for Alternate::shifted.
    bool dictionaryOrder = false;
    Strength strength = Strength::tertiary;
    CaseFirst caseFirst = CaseFirst::off;
    Alternate alternate = Alternate::nonIgnorable;
};

// Keys between which a range of words lies: lower <= key < upper, as unsigned bytes.
struct KeyBounds {
    std::string lower;
    std::string upper;
};

// How Collator::find and its kin match, beyond the collator's strength.
struct SearchOptions {
    // Only matches with no letter, mark, digit or '_' right before or after them.
    bool wholeWord = false;
    // Latin letters match whatever their case, at any strength.
    bool ignoreCase = false;
};

// Where a match lies: [start, end) in the text's own units (UTF-8 bytes for std::string_view,
// UTF-16 units for std::u16string_view).
struct Match {
    std::size_t start = 0;
    std::size_t end = 0;
    bool operator==(const Match&) const = default;
};

class Collator {
public:
    // The table at tablePath. Throws TableError.
    explicit Collator(const std::string& tablePath, CollatorOptions options = {});
    // A table held in memory, e.g. embedded in a program; `name` goes into error messages.
    static Collator fromBytes(std::string_view tableBytes, CollatorOptions options = {},
                              const std::string& name = "<table in memory>");
    // The shipped table, at shippedTablePath().
    static Collator shipped(CollatorOptions options = {});
    // Where the shipped table is looked for: $TARTIVO_TABLE when set, else
    // share/tartivo/UrduCollationTable.txt beside the library's (or program's) own folder,
    // else under the prefix Tartivo was installed to.
    static std::string shippedTablePath();

    // The sort key: compare keys as unsigned bytes (memcmp, then the shorter first) and
    // words come out in the order of compare, equal keys for words that compare equal.
    // UTF-8 input: a byte that is not valid UTF-8 counts as U+FFFD.
    std::string key(std::u16string_view word) const;
    std::string key(std::string_view utf8Word) const;

    // The order, like strcmp: by the levels of the strength; at Strength::identical then by
    // the shorter word and the UTF-16 code units (UTF-8: then the bytes), so that only
    // equal words compare equal.
    int compare(std::u16string_view a, std::u16string_view b) const;
    int compare(std::string_view utf8A, std::string_view utf8B) const;
    // By the levels alone, never by the text: compare below Strength::identical, and at it
    // the quaternary order.
    int compareKeys(std::u16string_view a, std::u16string_view b) const;
    int compareKeys(std::string_view utf8A, std::string_view utf8B) const;

    // Keys (of this collator's key) between which every word that starts with `prefix` at
    // `strength` lies: its collation elements are the word's first ones, alike up to that
    // strength. The prefix is keyed as a word of its own (a contraction or a final letter's
    // form does not reach past its end). Rows in the range may still start otherwise at
    // strengths above primary (a key holds all first-level bytes before any other); compare
    // tells them apart.
    KeyBounds bounds(std::u16string_view prefix, Strength strength = Strength::primary) const;
    KeyBounds bounds(std::string_view utf8Prefix, Strength strength = Strength::primary) const;

    // The positions of words in sorted order (the order of compare); words that compare
    // equal below Strength::identical keep their input order (a stable sort). Every
    // distinct word is keyed once; large inputs are sorted on two threads.
    std::vector<std::size_t> order(std::span<const std::u16string_view> words) const;
    std::vector<std::size_t> order(std::span<const std::string_view> utf8Words) const;
    // The same, ending early with SortInterrupted once another thread sets `stop` (looked
    // at every few thousand words): for callers that let a user interrupt a long sort.
    std::vector<std::size_t> order(std::span<const std::u16string_view> words,
                                   const std::atomic<bool>& stop) const;
    void sort(std::vector<std::u16string>& words) const;
    void sort(std::vector<std::string>& utf8Words) const;

    // Search by collation elements at the collator's strength (levels): a match is a run of
    // whole letters, each with its marks, whose weights up to that strength are the
    // pattern's, so at the first level کتاب finds كتاب, کِتاب, کت‌اب and presentation
    // forms. A match never splits a contraction (the ک of کھ) nor leaves a mark of a matched
    // letter behind; ZWNJ and what weighs nothing at the strength are passed over inside a
    // match. A pattern that weighs nothing matches, empty, where the search starts.
    std::optional<Match> find(std::string_view utf8Text, std::string_view utf8Pattern,
                              SearchOptions options = {}) const;
    std::optional<Match> find(std::u16string_view text, std::u16string_view pattern,
                              SearchOptions options = {}) const;
    // Every match, left to right, none overlapping the one before.
    std::vector<Match> findAll(std::string_view utf8Text, std::string_view utf8Pattern,
                               SearchOptions options = {}) const;
    std::vector<Match> findAll(std::u16string_view text, std::u16string_view pattern,
                               SearchOptions options = {}) const;

    // One pattern searched for in many texts, kept ready between them (one thread; the
    // collator must outlive it).
    class Searcher {
    public:
        Searcher(const Collator& collator, std::u16string_view pattern, SearchOptions options = {});
        Searcher(const Collator& collator, std::string_view utf8Pattern, SearchOptions options = {});
        Searcher(Searcher&&) noexcept;
        Searcher& operator=(Searcher&&) noexcept;
        ~Searcher();
        // The first match that starts at or after `from`.
        std::optional<Match> find(std::u16string_view text, std::size_t from = 0);
        std::optional<Match> find(std::string_view utf8Text, std::size_t from = 0);
        // Whether the pattern weighs nothing at the strength (it matches everywhere, empty).
        bool empty() const;

    private:
        std::unique_ptr<CollationSearch> search;
    };

    // The same table under other options (built again from the table's bytes).
    Collator withOptions(CollatorOptions options) const;
    // The table's bytes as loaded, to make an equal Collator elsewhere (fromBytes).
    const std::string& tableBytes() const;
    // Whether some contraction of the table takes `unit` as its second unit, so that the
    // unit may join the one before it.
    bool isContractionSecond(char16_t unit) const;

    // Builds keys one word after another on one thread, keeping its buffers: for callers
    // that key many words, such as a sort of their own. Keys are those of the first three
    // levels, key()'s below the quaternary strength (the quaternary and identical levels
    // are the caller's to break ties with); a prefix or piece
    // is eight of its bytes as a big-endian number, zero past the key's end. The collator
    // must outlive it.
    class KeyBuilder {
    public:
        explicit KeyBuilder(const Collator& collator);
        KeyBuilder(const KeyBuilder& other);
        KeyBuilder& operator=(const KeyBuilder&) = delete;
        ~KeyBuilder();
        // Appends the key to out.
        void append(std::u16string_view word, std::string& out);
        // Bytes 0..7 of the key; with `levels`, of the key at that many levels (1 to 3).
        uint64_t prefix(std::u16string_view word);
        uint64_t prefix(std::u16string_view word, int levels);
        // Bytes from..from + 7 of the key, from at most 24.
        uint64_t piece(std::u16string_view word, std::size_t from);
        // Bytes 0..15 of the key, in one walk.
        std::array<uint64_t, 2> head(std::u16string_view word);

    private:
        std::unique_ptr<KeyWalk> walk;
        int32_t levels;
    };

    // The loaded table as the engine holds it, for Tartivo's own sorts.
    const CollationData& data() const;

    // The levels of the key's first part: the strength, at most 3.
    int levels() const;
    Strength strength() const;
    // The options as the collator reads them: levels and strength agree, as do
    // dictionaryOrder and alternate.
    CollatorOptions options() const;
    // Names the order: the engine's version, a checksum of the table's bytes and every
    // option. Stored keys and database indexes built with one version are invalid under
    // another.
    const std::string& version() const;
    // The engine's version alone.
    static std::string engineVersion();

    struct State;

private:
    explicit Collator(std::shared_ptr<const State> state);
    std::shared_ptr<const State> state;
};

} // namespace tartivo
