#include "tartivo/Collator.h"

#include "collation/CollationData.h"
#include "collation/CollationSearch.h"
#include "collation/IdenticalLevel.h"
#include "collation/KeyWalk.h"
#include "collation/SettledOptions.h"
#include "collation/TableLocation.h"
#include "io/Utf8Decoding.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <new>
#include <sys/stat.h>
#include <utility>

namespace tartivo {

namespace {

std::string checksumHex(std::string_view bytes) {
    // FNV-1a, 64 bits: any edit of the table gives another version.
    uint64_t hash = 0xcbf29ce484222325ULL;
    for (const char byte : bytes) {
        hash ^= static_cast<unsigned char>(byte);
        hash *= 0x100000001b3ULL;
    }
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
    return text;
}

// Far above any real table (the shipped one is a few KB): a file past this, such as a
// device that never ends, is refused before it is read into memory.
constexpr std::size_t maxTableBytes = std::size_t{16} << 20;
// A table's line holds a code, its weights and a comment; none comes near this.
constexpr std::size_t maxTableLine = std::size_t{64} << 10;

std::string readTableBytes(const std::string& path) {
    const auto failure = [&path](const std::string& what) {
        return TableError(path + ": cannot open collation table: " + what);
    };
    if (path.find('\0') != std::string::npos)
        throw failure("the path holds a NUL character");
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0)
        throw failure(std::strerror(errno));
    if (S_ISDIR(info.st_mode))
        throw failure(std::strerror(EISDIR));
    const auto tooLarge = [&path] {
        return TableError(path + ": not a valid collation table: larger than " +
                          std::to_string(maxTableBytes >> 20) + " MB");
    };
    if (S_ISREG(info.st_mode) && static_cast<uint64_t>(info.st_size) > maxTableBytes)
        throw tooLarge();
    std::ifstream file(path, std::ios::binary);
    if (!file)
        throw failure(std::strerror(errno));
    // Read in pieces up to the bound: a device or pipe has no size to check first.
    std::string bytes;
    std::array<char, 1 << 16> piece;
    while (file.read(piece.data(), piece.size()) || file.gcount() > 0) {
        bytes.append(piece.data(), static_cast<std::size_t>(file.gcount()));
        if (bytes.size() > maxTableBytes)
            throw tooLarge();
    }
    if (file.bad())
        throw TableError(path + ": cannot read collation table");
    return bytes;
}

// A line far longer than any table line: not a table, whatever else it holds.
void refuseLongLines(std::string_view bytes, const std::string& name) {
    std::size_t lineStart = 0;
    std::size_t line = 1;
    while (lineStart < bytes.size()) {
        std::size_t end = bytes.find('\n', lineStart);
        if (end == std::string_view::npos)
            end = bytes.size();
        if (end - lineStart > maxTableLine)
            throw TableError(name + ": not a valid collation table: line " +
                             std::to_string(line) + " is longer than " +
                             std::to_string(maxTableLine) + " bytes");
        lineStart = end + 1;
        ++line;
    }
}

std::atomic<uint64_t> nextCollatorId{1};

// Scratch buffers for the keys of compare.
struct CompareScratch {
    std::string firstKey;
    std::string secondKey;
};

// The UTF-8 words this thread compared last, with their keys. A merge sort (SQLite's among
// them) compares one side again and again while the other advances, so that side's
// decoding and key are found here instead of being made anew.
class RecentWords {
public:
    struct Word {
        uint64_t collatorId = 0;
        std::string bytes;
        std::u16string units;
        uint64_t prefix = 0;
        std::string key;
        bool keyed = false;
    };

    Word& find(uint64_t collatorId, std::string_view bytes, KeyWalk& walk, int32_t levels) {
        for (std::size_t i = 0; i < words.size(); ++i) {
            if (words[i].collatorId == collatorId && words[i].bytes == bytes) {
                lastUsed = i;
                return words[i];
            }
        }
        lastUsed = 1 - lastUsed;
        Word& word = words[lastUsed];
        word.collatorId = collatorId;
        word.bytes.assign(bytes);
        assignUtf16(bytes, word.units);
        word.prefix = walk.sortKeyPrefix(word.units, levels);
        word.keyed = false;
        return word;
    }

    static const std::string& keyOf(Word& word, KeyWalk& walk, int32_t levels) {
        if (!word.keyed) {
            word.key.clear();
            walk.appendSortKey(word.units, levels, word.key);
            word.keyed = true;
        }
        return word.key;
    }

private:
    std::array<Word, 2> words;
    std::size_t lastUsed = 0;
};

// What a thread keeps between comparisons, in one thread-local object: in a module loaded
// at run time (the SQLite extension, the Python module) each thread-local costs a call to
// find it, and compare is called millions of times. Buffers and recent words only: the
// table's data is shared, and each call walks with a walk of its own.
struct ThreadState {
    CompareScratch scratch;
    RecentWords recent;
};

thread_local ThreadState threadState;

} // namespace

struct Collator::State {
    uint64_t id = nextCollatorId.fetch_add(1);
    // Shared by every thread: each builds keys with a walk of its own.
    std::shared_ptr<const CollationData> data;
    // The quaternary level of shifted keys: the first level with the punctuation and
    // symbols that `data` leaves out (null when the keys have no such level).
    std::shared_ptr<const CollationData> quaternaryData;
    int32_t levels = 3;
    Strength strength = Strength::tertiary;
    CollatorOptions options;
    std::string version;
    std::string bytes;
    std::string name;
    // What searches share, built when the first one needs it.
    std::unique_ptr<SearchUnitCache> search;
};

namespace {

std::shared_ptr<const CollationData> loadData(std::string_view bytes, const std::string& name,
                                              KeyOptions keyOptions) {
    auto data = std::make_shared<CollationData>();
    bool loaded = false;
    try {
        data->setKeyOptions(keyOptions);
        loaded = data->loadBytes(bytes);
    } catch (const std::bad_alloc&) {
        throw TableError(name + ": not enough memory to load the collation table");
    }
    if (!loaded)
        throw TableError(name + ": not a valid collation table");
    if (!data->weighsSomeLetter())
        throw TableError(name + ": not a valid collation table: it has no letter entries");
    return data;
}

std::shared_ptr<const Collator::State> loadState(std::string_view bytes, const std::string& name,
                                                 CollatorOptions chosen) {
    const CollatorOptions options = settledOptions(chosen);
    refuseLongLines(bytes, name);
    auto state = std::make_shared<Collator::State>();
    const bool shifted = options.alternate == Alternate::shifted;
    const bool upperFirst = options.caseFirst == CaseFirst::upper;
    state->data = loadData(bytes, name, KeyOptions{options.numeric, shifted, upperFirst});
    if (shifted && options.strength >= Strength::quaternary)
        state->quaternaryData = loadData(bytes, name, KeyOptions{options.numeric, false, upperFirst});
    state->search = std::make_unique<SearchUnitCache>(*state->data);
    state->bytes.assign(bytes);
    state->name = name;
    state->levels = options.levels;
    state->strength = options.strength;
    state->options = options;
    state->version = Collator::engineVersion() + "+table." + checksumHex(bytes) + "+" +
                     optionsTag(options);
    return state;
}

// Keys by their first eight bytes, then whole, at `levels` levels of `data`'s keys.
int compareLevelKeys(const CollationData& data, int32_t levels, std::u16string_view a,
                     std::u16string_view b) {
    KeyWalk walk(data);
    // Most words differ within their first eight key bytes.
    const uint64_t prefixA = walk.sortKeyPrefix(a, levels);
    const uint64_t prefixB = walk.sortKeyPrefix(b, levels);
    if (prefixA != prefixB)
        return prefixA < prefixB ? -1 : 1;
    CompareScratch& scratch = threadState.scratch;
    scratch.firstKey.clear();
    scratch.secondKey.clear();
    walk.appendSortKey(a, levels, scratch.firstKey);
    walk.appendSortKey(b, levels, scratch.secondKey);
    const int order = scratch.firstKey.compare(scratch.secondKey);
    return order < 0 ? -1 : (order > 0 ? 1 : 0);
}

} // namespace

Collator::Collator(std::shared_ptr<const State> state) : state(std::move(state)) {}

Collator::Collator(const std::string& tablePath, CollatorOptions options)
    : state(loadState(readTableBytes(tablePath), tablePath, options)) {}

Collator Collator::fromBytes(std::string_view tableBytes, CollatorOptions options,
                             const std::string& name) {
    return Collator(loadState(tableBytes, name, options));
}

Collator Collator::shipped(CollatorOptions options) {
    return Collator(shippedTablePath(), options);
}

std::string Collator::shippedTablePath() {
    if (const char* chosen = std::getenv("TARTIVO_TABLE"); chosen != nullptr && *chosen != '\0')
        return chosen;
    return findShippedTable();
}

std::string Collator::engineVersion() {
    return TARTIVO_ENGINE_VERSION;
}

Collator Collator::withOptions(CollatorOptions options) const {
    return Collator(loadState(state->bytes, state->name, options));
}

const std::string& Collator::tableBytes() const {
    return state->bytes;
}

bool Collator::isContractionSecond(char16_t unit) const {
    return state->data->isContractionSecond(unit);
}

const CollationData& Collator::data() const {
    return *state->data;
}

Collator::KeyBuilder::KeyBuilder(const Collator& collator)
    : walk(std::make_unique<KeyWalk>(*collator.state->data)), levels(collator.state->levels) {}

Collator::KeyBuilder::KeyBuilder(const KeyBuilder& other)
    : walk(std::make_unique<KeyWalk>(other.walk->data())), levels(other.levels) {}

Collator::KeyBuilder::~KeyBuilder() = default;

void Collator::KeyBuilder::append(std::u16string_view word, std::string& out) {
    walk->appendSortKey(word, levels, out);
}

uint64_t Collator::KeyBuilder::prefix(std::u16string_view word) {
    return walk->sortKeyPrefix(word, levels);
}

uint64_t Collator::KeyBuilder::prefix(std::u16string_view word, int levels) {
    return walk->sortKeyPrefix(word, levels);
}

uint64_t Collator::KeyBuilder::piece(std::u16string_view word, std::size_t from) {
    return walk->sortKeyPiece(word, levels, from);
}

std::array<uint64_t, 2> Collator::KeyBuilder::head(std::u16string_view word) {
    const KeyWalk::KeyHead head = walk->sortKeyHead(word, levels);
    return {head.first, head.next};
}

int Collator::levels() const {
    return state->levels;
}

CollatorOptions Collator::options() const {
    return state->options;
}

const std::string& Collator::version() const {
    return state->version;
}

Strength Collator::strength() const {
    return state->strength;
}

std::string Collator::key(std::u16string_view word) const {
    std::string key;
    KeyWalk(*state->data).appendSortKey(word, state->levels, key);
    if (state->quaternaryData != nullptr) {
        closeKey(key, 0);
        KeyWalk(*state->quaternaryData).appendSortKey(word, 1, key);
    }
    if (state->strength == Strength::identical)
        closeWithIdenticalLevel(word, key, 0);
    return key;
}

std::string Collator::key(std::string_view utf8Word) const {
    std::u16string buffer;
    return key(utf16Units(utf8Word, buffer));
}

KeyBounds Collator::bounds(std::u16string_view prefix, Strength strength) const {
    KeyWalk walk(*state->data);
    KeyBounds bounds;
    // Every key of a word that starts with the prefix starts with the prefix's first-level
    // bytes; what follows them is a first-level byte (0xFF only before a byte below it) or
    // a lower level's, below 0x41: all below two 0xFF bytes.
    walk.appendSortKey(prefix, 1, bounds.upper);
    bounds.upper += "\xFF\xFF";
    // At a finer strength the prefix's lower levels begin the word's own, after its first
    // level, which a further letter of the word would pass at a byte above any of them.
    const int32_t levels = std::min(std::clamp(static_cast<int32_t>(strength), 1, 3), state->levels);
    walk.appendSortKey(prefix, levels, bounds.lower);
    return bounds;
}

KeyBounds Collator::bounds(std::string_view utf8Prefix, Strength strength) const {
    std::u16string buffer;
    return bounds(utf16Units(utf8Prefix, buffer), strength);
}

int Collator::compareKeys(std::u16string_view a, std::u16string_view b) const {
    // Word lists repeat words, and a sort compares copies of one word often.
    if (a == b)
        return 0;
    if (const int byLevels = compareLevelKeys(*state->data, state->levels, a, b);
        byLevels != 0 || state->quaternaryData == nullptr)
        return byLevels;
    return compareLevelKeys(*state->quaternaryData, 1, a, b);
}

int Collator::compareKeys(std::string_view utf8A, std::string_view utf8B) const {
    if (utf8A == utf8B)
        return 0;
    KeyWalk walk(*state->data);
    RecentWords& recent = threadState.recent;
    RecentWords::Word& a = recent.find(state->id, utf8A, walk, state->levels);
    // Found or made after a: a cannot have been replaced, since the two differ.
    RecentWords::Word& b = recent.find(state->id, utf8B, walk, state->levels);
    if (a.prefix != b.prefix)
        return a.prefix < b.prefix ? -1 : 1;
    const int order = RecentWords::keyOf(a, walk, state->levels)
                          .compare(RecentWords::keyOf(b, walk, state->levels));
    if (order != 0 || state->quaternaryData == nullptr)
        return order < 0 ? -1 : (order > 0 ? 1 : 0);
    return compareLevelKeys(*state->quaternaryData, 1, a.units, b.units);
}

int Collator::compare(std::u16string_view a, std::u16string_view b) const {
    if (const int byKeys = compareKeys(a, b); byKeys != 0 || state->strength != Strength::identical)
        return byKeys;
    return compareIdenticalLevel(a, b);
}

int Collator::compare(std::string_view utf8A, std::string_view utf8B) const {
    if (const int byKeys = compareKeys(utf8A, utf8B);
        byKeys != 0 || utf8A == utf8B || state->strength != Strength::identical)
        return byKeys;
    // compareKeys left both words among the recent ones, decoded: these finds only look.
    KeyWalk walk(*state->data);
    RecentWords& recent = threadState.recent;
    const RecentWords::Word& a = recent.find(state->id, utf8A, walk, state->levels);
    const RecentWords::Word& b = recent.find(state->id, utf8B, walk, state->levels);
    if (const int byUnits = compareIdenticalLevel(a.units, b.units); byUnits != 0)
        return byUnits;
    // Bytes that are not UTF-8 decode alike (U+FFFD) while the words differ: their bytes
    // decide, so that only identical words compare equal.
    const int byBytes = utf8A.compare(utf8B);
    return byBytes < 0 ? -1 : 1;
}

Collator::Searcher::Searcher(const Collator& collator, std::u16string_view pattern,
                             SearchOptions options)
    : search(std::make_unique<CollationSearch>(collator.state->search->get(options.ignoreCase),
                                               pattern, searchLevels(collator.state->options),
                                               options.wholeWord)) {}

Collator::Searcher::Searcher(const Collator& collator, std::string_view utf8Pattern,
                             SearchOptions options) {
    std::u16string buffer;
    *this = Searcher(collator, utf16Units(utf8Pattern, buffer), options);
}

Collator::Searcher::Searcher(Searcher&&) noexcept = default;
Collator::Searcher& Collator::Searcher::operator=(Searcher&&) noexcept = default;
Collator::Searcher::~Searcher() = default;

std::optional<Match> Collator::Searcher::find(std::u16string_view text, std::size_t from) {
    if (const auto found = search->find(text, from))
        return Match{found->start, found->end};
    return std::nullopt;
}

std::optional<Match> Collator::Searcher::find(std::string_view utf8Text, std::size_t from) {
    if (const auto found = search->find(utf8Text, from))
        return Match{found->start, found->end};
    return std::nullopt;
}

bool Collator::Searcher::empty() const {
    return search->empty();
}

namespace {

bool isContinuation(char byte) {
    return (static_cast<unsigned char>(byte) & 0xC0) == 0x80;
}

bool isContinuation(char16_t unit) {
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

template <typename Text>
std::vector<Match> allMatches(Collator::Searcher& searcher, Text text) {
    std::vector<Match> matches;
    std::size_t from = 0;
    while (const auto found = searcher.find(text, from)) {
        matches.push_back(*found);
        if (found->end == found->start) {
            // An empty match: the next search starts past the code point here.
            if (found->end >= text.size())
                break;
            from = found->end + 1;
            while (from < text.size() && isContinuation(text[from]))
                ++from;
        } else {
            from = found->end;
        }
    }
    return matches;
}

// The pattern this thread searched for last, kept ready: callers search line after line
// (a table's rows, a column of a data frame) for one pattern, and making its search costs
// far more than a short line's.
class RecentSearch {
public:
    template <typename Unit>
    Collator::Searcher& searcherFor(const Collator& collator, uint64_t collatorId,
                                    std::basic_string_view<Unit> pattern, SearchOptions options) {
        const std::string_view bytes(reinterpret_cast<const char*>(pattern.data()),
                                     pattern.size() * sizeof(Unit));
        const bool wide = sizeof(Unit) == 2;
        if (!searcher || id != collatorId || keptWide != wide || kept != bytes ||
            wholeWord != options.wholeWord || ignoreCase != options.ignoreCase) {
            searcher.reset();
            searcher.emplace(collator, pattern, options);
            id = collatorId;
            keptWide = wide;
            kept.assign(bytes);
            wholeWord = options.wholeWord;
            ignoreCase = options.ignoreCase;
        }
        return *searcher;
    }

private:
    std::optional<Collator::Searcher> searcher;
    uint64_t id = 0;
    bool keptWide = false;
    std::string kept; // the pattern's bytes, UTF-8 or UTF-16 as keptWide says
    bool wholeWord = false;
    bool ignoreCase = false;
};

thread_local RecentSearch recentSearch;

} // namespace

std::optional<Match> Collator::find(std::string_view utf8Text, std::string_view utf8Pattern,
                                    SearchOptions options) const {
    return recentSearch.searcherFor(*this, state->id, utf8Pattern, options).find(utf8Text);
}

std::optional<Match> Collator::find(std::u16string_view text, std::u16string_view pattern,
                                    SearchOptions options) const {
    return recentSearch.searcherFor(*this, state->id, pattern, options).find(text);
}

std::vector<Match> Collator::findAll(std::string_view utf8Text, std::string_view utf8Pattern,
                                     SearchOptions options) const {
    return allMatches(recentSearch.searcherFor(*this, state->id, utf8Pattern, options), utf8Text);
}

std::vector<Match> Collator::findAll(std::u16string_view text, std::u16string_view pattern,
                                     SearchOptions options) const {
    return allMatches(recentSearch.searcherFor(*this, state->id, pattern, options), text);
}

} // namespace tartivo
