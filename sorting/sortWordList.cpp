#include "sorting/sortWordList.h"

#include "collation/KeyWalk.h"
#include "io/Utf8Decoding.h"
#include "sorting/LineEnds.h"
#include "sorting/SortRecord.h"
#include "sorting/SortTuning.h"
#include "sorting/WholeKeyOrder.h"
#include "sorting/groupRepeatedWords.h"
#include "sorting/keyInHalves.h"
#include "sorting/sortByPrefixes.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <limits>
#include <span>
#include <utility>

namespace tartivo {

namespace {

using order_detail::Entries;
using order_detail::Entry;
using order_detail::LongEntry;
using sort_detail::recordsIn;
using sort_detail::findLineEnd;
using sort_detail::SortTuning;
using sort_detail::Text;

// Where the sort's words come from. A source is measured in positions, and an entry's
// offset is the position of its word: a unit of a text, or an index into a list.

// The lines of a text: every LF ends a word, and UTF-8 is decoded as it is scanned.
template <typename TextUnit> class TextLines {
public:
    using Unit = TextUnit;
    explicit TextLines(Text<Unit> text) : text(text) {}

    std::size_t positions() const { return text.size(); }
    // The units the words take, which decide how they are sorted.
    std::size_t size() const { return text.size(); }
    // The position of the first word that starts at or after `position`.
    std::size_t wordStartFrom(std::size_t position) const {
        if (position == 0)
            return 0;
        return std::min(findLineEnd(text, position - 1) + 1, text.size());
    }
    // Words in [begin, end), where begin starts a word and end is the text's end or just
    // past an LF: a text that does not end with LF has one more word after its last.
    std::size_t wordsIn(std::size_t begin, std::size_t end) const {
        return recordsIn(text, begin, end, Unit('\n'));
    }
    // The units of the word at `start`; `length` is set to its length in the text and
    // `next` to where the next word starts.
    std::u16string_view unitsAt(std::size_t start, std::u16string& buffer, std::size_t& length,
                                std::size_t& next, bool& wellFormed) const {
        std::size_t stop = 0;
        std::u16string_view units;
        if constexpr (sizeof(Unit) == 1) {
            units = decodeLine(text, start, buffer, stop, wellFormed);
        } else {
            (void)buffer;
            (void)wellFormed;
            stop = findLineEnd(text, start);
            units = text.substr(start, stop - start);
        }
        length = stop - start;
        next = stop + 1;
        return units;
    }
    Text<Unit> word(std::size_t offset, std::size_t length) const {
        return text.substr(offset, length);
    }
    // The units of the word at `offset` of `length` units in the text, decoded into
    // `buffer` if need be.
    std::u16string_view unitsOf(std::size_t offset, std::size_t length,
                                std::u16string& buffer) const {
        if constexpr (sizeof(Unit) == 1) {
            std::size_t stop = 0;
            bool wellFormed = true; // known from the first pass
            return decodeLine(text.substr(0, offset + length), offset, buffer, stop, wellFormed);
        } else {
            (void)buffer;
            return text.substr(offset, length);
        }
    }
    // Asks for the word at `offset` ahead of its use: first for where it lies (nothing to
    // ask for here), later for its units.
    void prefetchPlace(std::size_t /*offset*/) const {}
    void prefetchUnits(std::size_t offset) const { __builtin_prefetch(text.data() + offset); }

private:
    Text<Unit> text;
};

// A list of words, each one whole whatever it holds (an LF too).
template <typename WordUnit> class WordList {
public:
    using Unit = WordUnit;
    explicit WordList(std::span<const Text<Unit>> words) : words(words) {
        units = words.size();
        for (const Text<Unit> word : words)
            units += word.size();
    }

    std::size_t positions() const { return words.size(); }
    // As many units as the words would take as lines of one text.
    std::size_t size() const { return units; }
    std::size_t wordStartFrom(std::size_t position) const {
        return std::min(position, words.size());
    }
    std::size_t wordsIn(std::size_t begin, std::size_t end) const { return end - begin; }
    std::u16string_view unitsAt(std::size_t index, std::u16string& buffer, std::size_t& length,
                                std::size_t& next, bool& /*wellFormed*/) const {
        length = words[index].size();
        next = index + 1;
        return utf16Units(words[index], buffer);
    }
    Text<Unit> word(std::size_t index, std::size_t /*length*/) const { return words[index]; }
    std::u16string_view unitsOf(std::size_t index, std::size_t /*length*/,
                                std::u16string& buffer) const {
        return utf16Units(words[index], buffer);
    }
    void prefetchPlace(std::size_t index) const { __builtin_prefetch(&words[index]); }
    void prefetchUnits(std::size_t index) const { __builtin_prefetch(words[index].data()); }

private:
    std::span<const Text<Unit>> words;
    std::size_t units = 0;
};

template <typename Record> using Records = std::vector<Record, HugePageAllocator<Record>>;

// Whether a record holds its key's second eight bytes (a LongEntry).
template <typename Record>
constexpr bool holdsNextBytes = requires(const Record& record) { record.next; };

// Orders each run of words whose first eight key bytes are equal by their whole keys. Most
// such runs are copies of one word, which need nothing; the others are keyed again, here,
// so that the main sort keeps no key beyond its first eight (or sixteen) bytes.
template <typename Source, typename Record> class RunSettler {
public:
    using Unit = typename Source::Unit;
    RunSettler(const Source& source, const CollationData& data, int32_t levels)
        : source(source), table(data), levels(levels) {}

    // Settles every run of entries sorted by prefix. One pass in sorted order, asking for
    // words well ahead: the copies of a word lie all over the text, and each look at one
    // would otherwise wait for memory. A list's word is asked for twice: first where it
    // lies, then, once that has come, its units. Records that hold their next key bytes
    // are ordered by those first, and only words that share them are looked at.
    void settleRuns(std::span<Record> entries) {
        constexpr std::size_t lookAhead = 16;
        std::size_t runStart = 0;
        for (std::size_t i = 1; i <= entries.size(); ++i) {
            if constexpr (!holdsNextBytes<Record>) {
                if (i + 2 * lookAhead < entries.size())
                    source.prefetchPlace(
                        static_cast<std::size_t>(entries[i + 2 * lookAhead].offset));
                if (i + lookAhead < entries.size())
                    source.prefetchUnits(static_cast<std::size_t>(entries[i + lookAhead].offset));
            }
            if (i < entries.size() && entries[i].prefix == entries[runStart].prefix)
                continue;
            if (i - runStart > 1) {
                const std::span<Record> run = entries.subspan(runStart, i - runStart);
                if constexpr (holdsNextBytes<Record>)
                    sortByHeldBytes(run);
                else if (!allCopiesOfOne(run))
                    sortByNextBytes(run, 8);
            }
            runStart = i;
        }
    }

private:
    struct Keyed {
        uint64_t prefix;
        std::size_t slot;
    };

    // Orders a run by the key bytes 8..15 that its records hold; runs still equal go on to
    // bytes 16..23, keyed again.
    void sortByHeldBytes(std::span<Record> run) {
        orderBy(
            run, heldPieces, [](const Record& entry) { return entry.next; },
            [&](std::span<Record> same) { sortByNextBytes(same, 16); });
    }

    // Orders run by the number keyOf(record) gives each record (the slots kept in
    // `numbered`), then calls settle(same) for each run of records with equal numbers that
    // are not copies of one word. settle may call orderBy again, with other `numbered`.
    template <typename KeyOf, typename Settle>
    void orderBy(std::span<Record> run, std::vector<Keyed>& numbered, KeyOf keyOf,
                 Settle settle) {
        runOriginal.assign(run.begin(), run.end());
        numbered.resize(run.size());
        for (std::size_t slot = 0; slot < run.size(); ++slot)
            numbered[slot] = Keyed{keyOf(runOriginal[slot]), slot};
        prefixRadixSort(std::span<Keyed>(numbered));
        for (std::size_t i = 0; i < run.size(); ++i)
            run[i] = runOriginal[numbered[i].slot];
        // Equal numbers are side by side in run as in numbered.
        forEachEqualRun(std::span<Keyed>(numbered), [&](std::span<Keyed> equal) {
            const auto from = static_cast<std::size_t>(equal.data() - numbered.data());
            const std::span<Record> same = run.subspan(from, equal.size());
            if (!allCopiesOfOne(same))
                settle(same);
        });
    }

    bool allCopiesOfOne(std::span<const Record> run) const {
        const Text<Unit> first = wordAt(run.front());
        for (const Record& entry : run.subspan(1)) {
            // A list may hold one word many times over.
            const Text<Unit> word = wordAt(entry);
            if (word.size() != first.size() ||
                (word.data() != first.data() &&
                 std::memcmp(word.data(), first.data(), word.size() * sizeof(Unit)) != 0))
                return false;
        }
        return true;
    }

    Text<Unit> wordAt(const Record& entry) const {
        return source.word(static_cast<std::size_t>(entry.offset),
                           static_cast<std::size_t>(entry.length));
    }
    std::u16string_view unitsOf(const Record& entry) {
        return source.unitsOf(static_cast<std::size_t>(entry.offset),
                              static_cast<std::size_t>(entry.length), buffer);
    }
    // Orders a run of keys that agree in their first `known` bytes by their next eight,
    // which most such keys differ in: only the runs still equal are keyed in full.
    void sortByNextBytes(std::span<Record> run, std::size_t known) {
        orderBy(
            run, pieces,
            [&](const Record& entry) { return table.sortKeyPiece(unitsOf(entry), levels, known); },
            [&](std::span<Record> same) { sortByWholeKeys(same, known + 8); });
    }

    // Orders a run of keys that agree in their first `known` bytes by their whole keys.
    void sortByWholeKeys(std::span<Record> run, std::size_t known) {
        wholeKeys.sort(
            run, known, [this](const Record& entry) { return unitsOf(entry); },
            [this](std::u16string_view word, std::string& out) {
                table.appendSortKey(word, levels, out);
            });
    }

    const Source& source;
    KeyWalk table;
    int32_t levels;
    // Kept from run to run for their capacity.
    std::vector<Record> runOriginal;
    std::vector<Keyed> heldPieces;
    std::vector<Keyed> pieces;
    std::u16string buffer;
    WholeKeyOrder<Record> wholeKeys;
};

// Calls visit(units) for up to `samples` words spread evenly over the source, each once (a
// few very long lines would otherwise be decoded again and again).
template <typename Source, typename Visit>
void forEachSample(const Source& source, std::size_t samples, Visit visit) {
    std::u16string buffer;
    bool wellFormedSample = true; // found out again when all words are keyed
    std::size_t nextUnseen = 0;
    for (std::size_t k = 0; k < samples; ++k) {
        const std::size_t start = source.wordStartFrom(source.positions() / samples * k);
        if (start >= source.positions())
            break;
        if (k > 0 && start < nextUnseen)
            continue;
        std::size_t length = 0;
        visit(source.unitsAt(start, buffer, length, nextUnseen, wellFormedSample));
    }
}

// Whether many words' keys agree in their first eight bytes while the words differ, as
// lines of several words that begin alike do (a Latin letter takes two key bytes). Entries
// that hold the next eight key bytes as well then settle most such ties without keying the
// words again; where ties are few, as among single words or copies of them, the larger
// entries cost more than they save. Told from a sample: how many sampled words share their
// first eight key bytes with another sampled word of other text.
template <typename Source>
bool keysTieOften(const Source& source, KeyWalk& table, int32_t levels) {
    constexpr std::size_t samples = 1023;
    // A word's text is told by its length and hash: a rare false match only moves the
    // estimate.
    struct Sampled {
        uint64_t prefix;
        std::size_t length;
        std::size_t hash;
        auto operator<=>(const Sampled&) const = default;
    };
    std::vector<Sampled> sampled;
    forEachSample(source, samples, [&](std::u16string_view units) {
        sampled.push_back(Sampled{table.sortKeyPrefix(units, levels), units.size(),
                                  std::hash<std::u16string_view>{}(units)});
    });
    std::sort(sampled.begin(), sampled.end());
    std::size_t tied = 0;
    for (std::size_t i = 1; i < sampled.size(); ++i)
        if (sampled[i].prefix == sampled[i - 1].prefix && sampled[i] != sampled[i - 1])
            ++tied;
    return tied * 32 >= samples;
}

template <typename Source>
bool tiesOften(const Source& source, const CollationData& data, int32_t levels) {
    KeyWalk walk(data);
    return keysTieOften(source, walk, levels);
}

template <typename Source, typename Record> class WordSorter {
public:
    WordSorter(const Source& source, int32_t levels, const SortTuning& tuning)
        : source(source), levels(levels), tuning(tuning) {}

    // Whether the UTF-8 text that run() sorted was valid, without NUL characters.
    bool textWellFormed() const { return wellFormed; }

    // A large source is cut in two where a word starts and keyed on two threads, each with
    // a walk of its own over the shared data, and each puts the words below a pivot at the
    // front of its part of the records, so that each thread then sorts one side.
    WordOrder run(const CollationData& data) {
        const std::size_t end = source.positions();
        const bool parallel = source.size() >= tuning.parallelThreshold;
        const std::size_t cut = parallel ? source.wordStartFrom(end / 2 + 1) : end;
        KeyWalk walks[2] = {KeyWalk(data), KeyWalk(data)};
        const uint64_t pivot = parallel ? samplePivot(walks[0]) : 0;
        std::u16string buffers[2];
        bool formed[2] = {true, true};
        const KeyedHalves keyed = keyInHalves(
            entries, cut, end,
            [this](std::size_t begin, std::size_t stop) { return source.wordsIn(begin, stop); },
            [&](int worker, std::size_t begin, std::size_t stop, Record* out, std::size_t count) {
                const auto w = static_cast<std::size_t>(worker);
                return keyWords(walks[w], begin, stop, out, count, pivot, buffers[w], formed[w]);
            },
            [this] {
                if (tuning.betweenPasses)
                    tuning.betweenPasses();
            });
        wellFormed = formed[0] && formed[1];
        RunSettler<Source, Record> settlers[2] = {RunSettler<Source, Record>(source, data, levels),
                                                  RunSettler<Source, Record>(source, data, levels)};
        const auto settle = [this, &settlers](std::span<Record> sorted, int worker) {
            throwIfStopped(tuning);
            settlers[static_cast<std::size_t>(worker)].settleRuns(sorted);
        };
        const std::span<Record> all(entries);
        if (parallel)
            sortSplitByPrefixes(all, keyed.below(), settle);
        else
            sortByPrefixes(all, false, settle);
        return WordOrder(std::move(entries));
    }

private:
    // The words at positions [begin, end), at most `count` of them, keyed into
    // out[0, count): those whose prefix is below the pivot from the front, the others from
    // the back, the back ones then moved up to the front ones. `end` is where a word
    // starts or the source's end, so no word runs past it unless the text changed since it
    // was counted.
    // Out of line and with no local to destroy (`buffer`, for a word that needs decoding,
    // is the caller's): in WebAssembly every call made where an exception would have to
    // run a destructor goes through JavaScript, which would cost each word two such trips.
    [[gnu::noinline]] KeyedPart keyWords(KeyWalk& table, std::size_t begin, std::size_t end,
                                         Record* out, std::size_t count, uint64_t pivot,
                                         std::u16string& buffer, bool& formed) const {
        KeyedPart keyed;
        Record* low = out;
        Record* high = out + count;
        std::size_t untilCheck = 0;
        for (std::size_t start = begin; start < end && low != high;) {
            if (untilCheck-- == 0) {
                throwIfStopped(tuning);
                untilCheck = 4096;
            }
            std::size_t length = 0;
            std::size_t next = 0;
            const std::u16string_view units =
                source.unitsAt(start, buffer, length, next, formed);
            Record entry;
            if constexpr (holdsNextBytes<Record>) {
                const KeyWalk::KeyHead head = table.sortKeyHead(units, levels);
                entry.prefix = head.first;
                entry.next = head.next;
            } else {
                entry.prefix = table.sortKeyPrefix(units, levels);
            }
            entry.offset = static_cast<decltype(entry.offset)>(start);
            entry.length = static_cast<decltype(entry.length)>(length);
            if (entry.prefix < pivot)
                *low++ = entry;
            else
                *--high = entry;
            start = next;
        }
        keyed.below = static_cast<std::size_t>(low - out);
        if (low != high)
            low = std::move(high, out + count, low);
        else
            low = out + count;
        keyed.kept = static_cast<std::size_t>(low - out);
        return keyed;
    }

    // The median prefix of some words spread over the source.
    uint64_t samplePivot(KeyWalk& table) const {
        std::vector<uint64_t> prefixes;
        forEachSample(source, 255, [&](std::u16string_view units) {
            prefixes.push_back(table.sortKeyPrefix(units, levels));
        });
        return medianPrefix(std::move(prefixes));
    }

    const Source& source;
    int32_t levels;
    const SortTuning& tuning;
    Records<Record> entries;
    bool wellFormed = true;
};

template <typename Source, typename Record>
WordOrder sortWithRecords(const Source& source, const CollationData& data, int32_t levels,
                          const SortTuning& tuning, bool* wellFormed) {
    WordSorter<Source, Record> sorter(source, levels, tuning);
    WordOrder order = sorter.run(data);
    if (wellFormed != nullptr)
        *wellFormed = sorter.textWellFormed();
    return order;
}

template <typename Source, typename Offset>
WordOrder sortWith(const Source& source, const CollationData& data, int32_t levels,
                   const SortTuning& tuning, bool* wellFormed) {
    // Worth finding out only for a source large enough for two threads.
    const bool longEntries = tuning.longEntries.value_or(
        source.size() >= tuning.parallelThreshold && tiesOften(source, data, levels));
    if (longEntries)
        return sortWithRecords<Source, LongEntry<Offset>>(source, data, levels, tuning,
                                                           wellFormed);
    return sortWithRecords<Source, Entry<Offset>>(source, data, levels, tuning, wellFormed);
}

// Whether 32-bit positions and lengths hold the source's: they are at most the units its
// words take.
template <typename Source> bool narrowFits(const Source& source, const SortTuning& tuning) {
    return source.size() <=
           std::min<std::size_t>(tuning.narrowLimit, std::numeric_limits<uint32_t>::max());
}

template <typename Source>
WordOrder sortSource(const Source& source, const CollationData& data, int32_t levels,
                     const SortTuning& tuning, bool* wellFormed = nullptr) {
    if (wellFormed != nullptr)
        *wellFormed = true;
    if (source.positions() == 0)
        return {};
    // Where positions are 32 bits wide anyway (WebAssembly), only the narrow sort is built.
    if constexpr (sizeof(std::size_t) > sizeof(uint32_t)) {
        if (!narrowFits(source, tuning))
            return sortWith<Source, uint64_t>(source, data, levels, tuning, wellFormed);
    }
    return sortWith<Source, uint32_t>(source, data, levels, tuning, wellFormed);
}

// The words of a list, given the order of its distinct words (the first word of each group,
// listed by group): each group's words side by side, in the list's order.
template <typename Unit, typename Offset>
WordOrder spreadGroups(std::span<const Text<Unit>> words, const RepeatGroups& groups,
                       const WordOrder& distinctOrder) {
    // Where each group's next word goes, and the key prefix and length all its words share.
    struct Place {
        std::size_t next;
        uint64_t prefix;
        Offset length;
    };
    std::vector<Place> places(groups.first.size());
    std::size_t start = 0;
    for (std::size_t k = 0; k < distinctOrder.size(); ++k) {
        const std::size_t group = distinctOrder[k].offset;
        places[group] = Place{start, distinctOrder.prefix(k),
                              static_cast<Offset>(distinctOrder[k].length)};
        start += groups.count[group];
    }
    Entries<Offset> entries(words.size());
    std::vector<uint8_t> copies(words.size(), 1);
    for (const Place& place : places)
        copies[place.next] = 0;
    for (std::size_t i = 0; i < words.size(); ++i) {
        Place& place = places[groups.groupOf[i]];
        entries[place.next++] = Entry<Offset>{place.prefix, static_cast<Offset>(i), place.length};
    }
    return WordOrder(std::move(entries), std::move(copies));
}

template <typename Unit>
WordOrder sortList(std::span<const Text<Unit>> words, const CollationData& data, int32_t levels,
                   const SortTuning& tuning) {
    const WordList<Unit> source(words);
    if (words.size() < tuning.repeatSample)
        return sortSource(source, data, levels, tuning);
    const std::optional<RepeatGroups> groups =
        groupRepeatedWords(words, tuning.repeatSample, source.size() >= tuning.parallelThreshold);
    if (!groups)
        return sortSource(source, data, levels, tuning);
    std::vector<Text<Unit>> distinct(groups->first.size());
    for (std::size_t group = 0; group < distinct.size(); ++group)
        distinct[group] = words[groups->first[group]];
    const WordOrder distinctOrder = sortSource(WordList<Unit>(distinct), data, levels, tuning);
    if constexpr (sizeof(std::size_t) > sizeof(uint32_t)) {
        if (!narrowFits(source, tuning))
            return spreadGroups<Unit, uint64_t>(words, *groups, distinctOrder);
    }
    return spreadGroups<Unit, uint32_t>(words, *groups, distinctOrder);
}

const SortTuning defaultTuning;

} // namespace

namespace sort_detail {

WordOrder sortWordsTuned(std::u16string_view text, const CollationData& data, int32_t levels,
                         const SortTuning& tuning) {
    return sortSource(TextLines<char16_t>(text), data, levels, tuning);
}

WordOrder sortWordsTuned(std::string_view utf8Text, const CollationData& data, int32_t levels,
                         const SortTuning& tuning, bool* wellFormed) {
    return sortSource(TextLines<char>(utf8Text), data, levels, tuning, wellFormed);
}

WordOrder sortWordsTuned(std::span<const std::u16string_view> words, const CollationData& data,
                         int32_t levels, const SortTuning& tuning) {
    return sortList(words, data, levels, tuning);
}

WordOrder sortWordsTuned(std::span<const std::string_view> utf8Words, const CollationData& data,
                         int32_t levels, const SortTuning& tuning) {
    return sortList(utf8Words, data, levels, tuning);
}

} // namespace sort_detail

WordOrder sortWords(std::u16string_view text, const CollationData& data, int32_t levels) {
    return sort_detail::sortWordsTuned(text, data, levels, defaultTuning);
}

WordOrder sortWords(std::string_view utf8Text, const CollationData& data, int32_t levels,
                    bool* wellFormed) {
    return sort_detail::sortWordsTuned(utf8Text, data, levels, defaultTuning, wellFormed);
}

WordOrder sortWords(std::span<const std::u16string_view> words, const CollationData& data,
                    int32_t levels) {
    return sort_detail::sortWordsTuned(words, data, levels, defaultTuning);
}

WordOrder sortWords(std::span<const std::string_view> utf8Words, const CollationData& data,
                    int32_t levels) {
    return sort_detail::sortWordsTuned(utf8Words, data, levels, defaultTuning);
}

std::vector<WordSpan> sortWordSpans(std::u16string_view text, const CollationData& data,
                                    int32_t levels) {
    const WordOrder order = sortWords(text, data, levels);
    std::vector<WordSpan> spans(order.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        spans[i] = order[i];
    return spans;
}

std::vector<std::u16string> sortWordList(std::u16string text, const CollationData& data,
                                         int32_t levels) {
    const WordOrder order = sortWords(text, data, levels);
    std::vector<std::u16string> words;
    words.reserve(order.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        words.emplace_back(text, order[i].offset, order[i].length);
    return words;
}

} // namespace tartivo
