#include "sorting/sortWordList.h"

#include "collation/CollationTable.h"
#include "sorting/HugePageAdvice.h"
#include "sorting/HugePageAllocator.h"
#include "sorting/SortRecord.h"
#include "sorting/prefixRadixSort.h"
#include "sorting/runBoth.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <limits>
#include <span>

namespace tartivo {

namespace {

// Below this many words a second thread costs more than it saves.
constexpr std::size_t parallelThreshold = 1U << 15;

// A record by position: the word in the text, the key in the key arena, and the first
// eight key bytes as a big-endian number, which decides most comparisons on its own.
template <typename Offset> struct PackedRecord {
    uint64_t prefix = 0;
    Offset keyOffset = 0;
    Offset keyLength = 0;
    Offset wordOffset = 0;
    Offset wordLength = 0;
};

// Key bytes from..from + 7 as a big-endian number, zero past the key's end.
uint64_t keyPrefix(std::string_view key, std::size_t from = 0) {
    if (key.size() >= from + 8) {
        uint64_t prefix = 0;
        std::memcpy(&prefix, key.data() + from, 8);
        return std::endian::native == std::endian::little ? __builtin_bswap64(prefix) : prefix;
    }
    uint64_t prefix = 0;
    for (std::size_t i = from; i < key.size(); ++i)
        prefix |= uint64_t{static_cast<unsigned char>(key[i])} << (56 - 8 * (i - from));
    return prefix;
}

template <typename Offset> class WordSorter {
public:
    using Record = PackedRecord<Offset>;

    WordSorter(std::u16string_view text, int32_t levels) : text(text), levels(levels) {}

    std::vector<WordSpan> run(CollationTable& table) {
        cutWords();
        if (records.size() >= parallelThreshold) {
            // Each half on its own thread, with its own copy of the walk state and its own
            // arena; the upper arena's offsets continue the lower one's.
            const std::size_t half = records.size() / 2;
            CollationTable copy = table;
            runBoth([&] { buildKeys(table, 0, half, keys); },
                    [&] { buildKeys(copy, half, records.size(), upperKeys); });
            lowerKeysSize = keys.size();
            const auto shift = static_cast<Offset>(lowerKeysSize);
            for (std::size_t i = half; i < records.size(); ++i)
                records[i].keyOffset += shift;
            sortRecords(true);
        } else {
            buildKeys(table, 0, records.size(), keys);
            sortRecords(false);
        }
        std::vector<WordSpan> spans;
        spans.reserve(records.size());
        adviseHugePages(spans.data(), spans.capacity() * sizeof(WordSpan));
        for (const Record& record : records)
            spans.push_back(WordSpan{record.wordOffset, record.wordLength});
        return spans;
    }

private:
    // Every LF ends a word; a text that does not end with LF has one more word after it.
    void cutWords() {
        const auto wordCount =
            static_cast<std::size_t>(std::count(text.begin(), text.end(), u'\n')) +
            (text.back() == u'\n' ? std::size_t{0} : std::size_t{1});
        // Filled as they are made: zeroing them first would only touch the memory twice.
        records.reserve(wordCount);
        std::size_t start = 0;
        for (std::size_t k = 0; k < wordCount; ++k) {
            std::size_t end = text.find(u'\n', start);
            if (end == std::u16string_view::npos)
                end = text.size();
            Record& record = records.emplace_back();
            record.wordOffset = static_cast<Offset>(start);
            record.wordLength = static_cast<Offset>(end - start);
            start = end + 1;
        }
    }

    void buildKeys(CollationTable& table, std::size_t begin, std::size_t end, std::string& arena) {
        // Room for three bytes a unit, the common case, so the arena rarely moves.
        if (begin < end) {
            const std::size_t units = records[end - 1].wordOffset + records[end - 1].wordLength -
                                      records[begin].wordOffset;
            arena.reserve(arena.size() + 3 * units + 64);
            adviseHugePages(arena.data(), arena.capacity());
        }
        for (std::size_t i = begin; i < end; ++i) {
            Record& record = records[i];
            const std::size_t keyStart = arena.size();
            table.appendSortKey(text.substr(record.wordOffset, record.wordLength), levels, arena);
            const std::string_view key = std::string_view(arena).substr(keyStart);
            record.keyOffset = static_cast<Offset>(keyStart);
            record.keyLength = static_cast<Offset>(key.size());
            record.prefix = keyPrefix(key);
        }
    }

    // What the radix sort needs to know of the keys beyond the records' prefixes.
    struct Keys {
        const WordSorter& sorter;

        std::size_t length(const Record& r) const { return r.keyLength; }
        uint64_t prefixAt(const Record& r, std::size_t depth) const {
            return keyPrefix(sorter.keyOf(r), depth);
        }
        void prefetch(const Record& r) const {
            __builtin_prefetch(sorter.text.data() + r.wordOffset);
            __builtin_prefetch(sorter.keyOf(r).data());
        }
        bool less(const Record& a, const Record& b, std::size_t known) const {
            // The bytes before `from` are equal in both keys, so comparing starts there.
            const std::size_t from = std::min<std::size_t>({known, a.keyLength, b.keyLength});
            return compareSortOrder(sorter.keyOf(a).substr(from), sorter.wordOf(a),
                                    sorter.keyOf(b).substr(from), sorter.wordOf(b)) < 0;
        }
    };

    void sortRecords(bool twoThreads) {
        prefixRadixSort(std::span<Record>(records), Keys{*this}, twoThreads);
    }

    std::string_view keyOf(const Record& r) const {
        if (r.keyOffset < lowerKeysSize)
            return {keys.data() + r.keyOffset, r.keyLength};
        return {upperKeys.data() + (r.keyOffset - lowerKeysSize), r.keyLength};
    }
    std::u16string_view wordOf(const Record& r) const {
        return {text.data() + r.wordOffset, r.wordLength};
    }

    std::u16string_view text;
    int32_t levels;
    std::vector<Record, HugePageAllocator<Record>> records;
    std::string keys;
    std::string upperKeys;
    std::size_t lowerKeysSize = std::numeric_limits<std::size_t>::max();
};

} // namespace

std::vector<WordSpan> sortWordSpans(std::u16string_view text, CollationTable& table,
                                    int32_t levels) {
    if (text.empty())
        return {};
    // Offsets of 32 bits keep a record at 24 bytes; a unit gives at most 6 key bytes (a
    // decomposed letter is two elements of three weights).
    constexpr auto narrowLimit = std::numeric_limits<uint32_t>::max() / 8;
    if (text.size() < narrowLimit)
        return WordSorter<uint32_t>(text, levels).run(table);
    return WordSorter<std::size_t>(text, levels).run(table);
}

std::vector<std::u16string> sortWordList(std::u16string text, CollationTable& table,
                                         int32_t levels) {
    const std::vector<WordSpan> spans = sortWordSpans(text, table, levels);
    std::vector<std::u16string> words;
    words.reserve(spans.size());
    for (const WordSpan& span : spans)
        words.emplace_back(text, span.offset, span.length);
    return words;
}

} // namespace tartivo
