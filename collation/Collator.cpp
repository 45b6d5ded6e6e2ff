#include "tartivo/Collator.h"

#include "collation/CollationTable.h"
#include "collation/TableLocation.h"
#include "collation/TableValidity.h"
#include "io/Utf8Decoding.h"
#include "sorting/SortRecord.h"
#include "sorting/sortWordList.h"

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

std::string readTableBytes(const std::string& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0)
        throw TableError(path + ": cannot open collation table: " + std::strerror(errno));
    if (S_ISDIR(info.st_mode))
        throw TableError(path + ": cannot open collation table: " + std::strerror(EISDIR));
    std::ifstream file(path, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    if (!file && !file.eof())
        throw TableError(path + ": cannot read collation table");
    return bytes;
}

std::atomic<uint64_t> nextCollatorId{1};

// A thread's copies of the tables of the collators it used last, by collator id. Ids are
// never reused, so a copy that outlives its collator is only dead weight until evicted.
struct ThreadTables {
    static constexpr std::size_t capacity = 4;
    std::vector<std::pair<uint64_t, std::unique_ptr<CollationTable>>> entries;
};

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

    Word& find(uint64_t collatorId, std::string_view bytes, CollationTable& table,
               int32_t levels) {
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
        word.prefix = table.sortKeyPrefix(word.units, levels);
        word.keyed = false;
        return word;
    }

    static const std::string& keyOf(Word& word, CollationTable& table, int32_t levels) {
        if (!word.keyed) {
            word.key.clear();
            table.appendSortKey(word.units, levels, word.key);
            word.keyed = true;
        }
        return word.key;
    }

private:
    std::array<Word, 2> words;
    std::size_t lastUsed = 0;
};


// What a thread keeps for the collators it uses, in one thread-local object: in a module
// loaded at run time (the SQLite extension, the Python module) each thread-local costs a
// call to find it, and compare is called millions of times.
struct ThreadState {
    ThreadTables tables;
    CompareScratch scratch;
    RecentWords recent;
};

thread_local ThreadState threadState;

} // namespace

struct Collator::State {
    uint64_t id = nextCollatorId.fetch_add(1);
    // Never walked: the key builder keeps its walk state in the table, so every thread
    // builds keys with a copy of its own (tableForThisThread).
    CollationTable prototype;
    int32_t levels = 3;
    CollatorOptions options;
    std::string version;
    std::string tableBytes;

    CollationTable& tableForThisThread() const { return tableAmong(threadState.tables); }
    CollationTable& tableAmong(ThreadTables& tables) const;
};

namespace {

std::shared_ptr<const Collator::State> loadState(std::string_view bytes, const std::string& name,
                                                 CollatorOptions options) {
    if (options.levels < 1 || options.levels > 3)
        throw std::invalid_argument("levels must be 1, 2 or 3, not " +
                                    std::to_string(options.levels));
    auto state = std::make_shared<Collator::State>();
    bool loaded = false;
    try {
        loaded = state->prototype.loadBytes(bytes);
    } catch (const std::bad_alloc&) {
        throw TableError(name + ": not enough memory to load the collation table");
    }
    if (!loaded)
        throw TableError(name + ": not a valid collation table");
    if (!weighsSomeLetter(state->prototype))
        throw TableError(name + ": not a valid collation table: it has no letter entries");
    state->prototype.setKeyOptions(KeyOptions{options.numeric, options.dictionaryOrder});
    state->levels = options.levels;
    state->options = options;
    state->version = Collator::engineVersion() + "+table." + checksumHex(bytes);
    state->tableBytes.assign(bytes);
    return state;
}

template <typename Unit>
std::vector<std::size_t> orderWords(std::span<const std::basic_string_view<Unit>> words,
                                    CollationTable& table, int32_t levels) {
    const WordOrder sorted = sortWords(words, table, levels);
    std::vector<std::size_t> positions(sorted.size());
    for (std::size_t i = 0; i < sorted.size(); ++i)
        positions[i] = sorted[i].offset;
    return positions;
}

template <typename Word>
void sortInPlace(std::vector<Word>& words, const std::vector<std::size_t>& positions) {
    std::vector<Word> sorted;
    sorted.reserve(words.size());
    for (const std::size_t position : positions)
        sorted.push_back(std::move(words[position]));
    words = std::move(sorted);
}

} // namespace

CollationTable& Collator::State::tableAmong(ThreadTables& tables) const {
    auto& entries = tables.entries;
    for (auto& entry : entries) {
        if (entry.first == id)
            return *entry.second;
    }
    if (entries.size() >= ThreadTables::capacity)
        entries.erase(entries.begin());
    entries.emplace_back(id, std::make_unique<CollationTable>(prototype));
    return *entries.back().second;
}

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

int Collator::levels() const {
    return state->levels;
}

CollatorOptions Collator::options() const {
    return state->options;
}

const std::string& Collator::version() const {
    return state->version;
}

std::string_view Collator::tableBytes() const {
    return state->tableBytes;
}

std::string Collator::key(std::u16string_view word) const {
    std::string key;
    state->tableForThisThread().appendSortKey(word, state->levels, key);
    return key;
}

std::string Collator::key(std::string_view utf8Word) const {
    std::u16string buffer;
    return key(utf16Units(utf8Word, buffer));
}

int Collator::compareKeys(std::u16string_view a, std::u16string_view b) const {
    // Word lists repeat words, and a sort compares copies of one word often.
    if (a == b)
        return 0;
    CollationTable& table = state->tableForThisThread();
    // Most words differ within their first eight key bytes.
    const uint64_t prefixA = table.sortKeyPrefix(a, state->levels);
    const uint64_t prefixB = table.sortKeyPrefix(b, state->levels);
    if (prefixA != prefixB)
        return prefixA < prefixB ? -1 : 1;
    CompareScratch& scratch = threadState.scratch;
    scratch.firstKey.clear();
    scratch.secondKey.clear();
    table.appendSortKey(a, state->levels, scratch.firstKey);
    table.appendSortKey(b, state->levels, scratch.secondKey);
    const int order = scratch.firstKey.compare(scratch.secondKey);
    return order < 0 ? -1 : (order > 0 ? 1 : 0);
}

int Collator::compareKeys(std::string_view utf8A, std::string_view utf8B) const {
    if (utf8A == utf8B)
        return 0;
    ThreadState& local = threadState;
    CollationTable& table = state->tableAmong(local.tables);
    RecentWords& recent = local.recent;
    RecentWords::Word& a = recent.find(state->id, utf8A, table, state->levels);
    // Found or made after a: a cannot have been replaced, since the two differ.
    RecentWords::Word& b = recent.find(state->id, utf8B, table, state->levels);
    if (a.prefix != b.prefix)
        return a.prefix < b.prefix ? -1 : 1;
    const int order = RecentWords::keyOf(a, table, state->levels)
                          .compare(RecentWords::keyOf(b, table, state->levels));
    return order < 0 ? -1 : (order > 0 ? 1 : 0);
}

int Collator::compare(std::u16string_view a, std::u16string_view b) const {
    if (const int byKeys = compareKeys(a, b); byKeys != 0)
        return byKeys;
    return compareSortOrder({}, a, {}, b);
}

int Collator::compare(std::string_view utf8A, std::string_view utf8B) const {
    if (const int byKeys = compareKeys(utf8A, utf8B); byKeys != 0 || utf8A == utf8B)
        return byKeys;
    // compareKeys left both words among the recent ones, decoded: these finds only look.
    ThreadState& local = threadState;
    CollationTable& table = state->tableAmong(local.tables);
    const RecentWords::Word& a = local.recent.find(state->id, utf8A, table, state->levels);
    const RecentWords::Word& b = local.recent.find(state->id, utf8B, table, state->levels);
    return compareSortOrder({}, a.units, {}, b.units);
}

std::vector<std::size_t> Collator::order(std::span<const std::u16string_view> words) const {
    return orderWords(words, state->tableForThisThread(), state->levels);
}

std::vector<std::size_t> Collator::order(std::span<const std::string_view> utf8Words) const {
    return orderWords(utf8Words, state->tableForThisThread(), state->levels);
}

void Collator::sort(std::vector<std::u16string>& words) const {
    const std::vector<std::u16string_view> views(words.begin(), words.end());
    sortInPlace(words, order(views));
}

void Collator::sort(std::vector<std::string>& utf8Words) const {
    const std::vector<std::string_view> views(utf8Words.begin(), utf8Words.end());
    sortInPlace(utf8Words, order(views));
}

} // namespace tartivo
