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
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace tartivo {

class CollationData;
class KeyWalk;

// A collation table that cannot be read or is not a table; the message names the path.
class TableError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct CollatorOptions {
    // 1: letters only; 2: letters, then marks; 3: then letter variants.
    int levels = 3;
    // Runs of decimal digits (of any script) compare by their value: ٩ before ١٠.
    bool numeric = false;
    // Dictionary order: punctuation and symbols add nothing to keys.
    bool dictionaryOrder = false;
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
    // words come out in Urdu order. UTF-8 input: a byte that is not valid UTF-8 counts
    // as U+FFFD.
    std::string key(std::u16string_view word) const;
    std::string key(std::string_view utf8Word) const;

    // The sort order, like strcmp: by key, then the shorter word, then the UTF-16 code
    // units, so that only equal words compare equal.
    int compare(std::u16string_view a, std::u16string_view b) const;
    int compare(std::string_view utf8A, std::string_view utf8B) const;
    // By keys alone: zero when the words are alike at the collator's levels (tolerant
    // matching with fewer levels).
    int compareKeys(std::u16string_view a, std::u16string_view b) const;
    int compareKeys(std::string_view utf8A, std::string_view utf8B) const;

    // The positions of words in sorted order (the order of compare). Every distinct word is
    // keyed once; large inputs are sorted on two threads.
    std::vector<std::size_t> order(std::span<const std::u16string_view> words) const;
    std::vector<std::size_t> order(std::span<const std::string_view> utf8Words) const;
    void sort(std::vector<std::u16string>& words) const;
    void sort(std::vector<std::string>& utf8Words) const;

    // The same table under other options (built again from the table's bytes).
    Collator withOptions(CollatorOptions options) const;
    // The table's bytes as loaded, to make an equal Collator elsewhere (fromBytes).
    const std::string& tableBytes() const;
    // Whether some contraction of the table takes `unit` as its second unit, so that the
    // unit may join the one before it.
    bool isContractionSecond(char16_t unit) const;

    // Builds keys one word after another on one thread, keeping its buffers: for callers
    // that key many words, such as a sort of their own. Keys are key()'s; a prefix or piece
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

    int levels() const;
    CollatorOptions options() const;
    // Names the order: the engine's version and a checksum of the table's bytes. Stored
    // keys and database indexes built with one version are invalid under another.
    const std::string& version() const;
    // The engine's version alone.
    static std::string engineVersion();

    struct State;

private:
    explicit Collator(std::shared_ptr<const State> state);
    std::shared_ptr<const State> state;
};

} // namespace tartivo
