#include "tartivo/Collator.h"

#include "collation/CollationData.h"
#include "collation/IdenticalLevel.h"
#include "collation/KeyWalk.h"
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

// Names the options in the version, so that keys built under other options never pass
// for these.
std::string optionsTag(const CollatorOptions& options) {
    std::string tag = "levels" + std::to_string(options.levels);
    if (options.numeric)
        tag += ".numeric";
    if (options.dictionaryOrder)
        tag += ".dictionary";
    return tag;
}

} // namespace

struct Collator::State {
    uint64_t id = nextCollatorId.fetch_add(1);
    // Shared by every thread: each builds keys with a walk of its own.
    std::shared_ptr<const CollationData> data;
    int32_t levels = 3;
    CollatorOptions options;
    std::string version;
    std::string bytes;
    std::string name;
};

namespace {

std::shared_ptr<const Collator::State> loadState(std::string_view bytes, const std::string& name,
                                                 CollatorOptions options) {
    if (options.levels < 1 || options.levels > 3)
        throw std::invalid_argument("levels must be 1, 2 or 3, not " +
                                    std::to_string(options.levels));
    refuseLongLines(bytes, name);
    auto state = std::make_shared<Collator::State>();
    auto data = std::make_shared<CollationData>();
    bool loaded = false;
    try {
        data->setKeyOptions(KeyOptions{options.numeric, options.dictionaryOrder});
        loaded = data->loadBytes(bytes);
    } catch (const std::bad_alloc&) {
        throw TableError(name + ": not enough memory to load the collation table");
    }
    if (!loaded)
        throw TableError(name + ": not a valid collation table");
    if (!data->weighsSomeLetter())
        throw TableError(name + ": not a valid collation table: it has no letter entries");
    state->data = std::move(data);
    state->bytes.assign(bytes);
    state->name = name;
    state->levels = options.levels;
    state->options = options;
    state->version = Collator::engineVersion() + "+table." + checksumHex(bytes) + "+" +
                     optionsTag(options);
    return state;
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

std::string Collator::key(std::u16string_view word) const {
    std::string key;
    KeyWalk(*state->data).appendSortKey(word, state->levels, key);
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
    KeyWalk walk(*state->data);
    // Most words differ within their first eight key bytes.
    const uint64_t prefixA = walk.sortKeyPrefix(a, state->levels);
    const uint64_t prefixB = walk.sortKeyPrefix(b, state->levels);
    if (prefixA != prefixB)
        return prefixA < prefixB ? -1 : 1;
    CompareScratch& scratch = threadState.scratch;
    scratch.firstKey.clear();
    scratch.secondKey.clear();
    walk.appendSortKey(a, state->levels, scratch.firstKey);
    walk.appendSortKey(b, state->levels, scratch.secondKey);
    const int order = scratch.firstKey.compare(scratch.secondKey);
    return order < 0 ? -1 : (order > 0 ? 1 : 0);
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
    return order < 0 ? -1 : (order > 0 ? 1 : 0);
}

int Collator::compare(std::u16string_view a, std::u16string_view b) const {
    if (const int byKeys = compareKeys(a, b); byKeys != 0)
        return byKeys;
    return compareIdenticalLevel(a, b);
}

int Collator::compare(std::string_view utf8A, std::string_view utf8B) const {
    if (const int byKeys = compareKeys(utf8A, utf8B); byKeys != 0 || utf8A == utf8B)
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

} // namespace tartivo
