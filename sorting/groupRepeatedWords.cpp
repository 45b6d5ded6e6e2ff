#include "sorting/groupRepeatedWords.h"

#include "sorting/runBoth.h"

#include <atomic>
#include <cstring>
#include <limits>
#include <string>

namespace tartivo {

namespace {

// A hash of a word's bytes, eight at a time.
uint64_t hashBytes(const void* data, std::size_t size) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    uint64_t hash = 0x9E3779B97F4A7C15ULL ^ size;
    const auto mix = [&hash](uint64_t chunk) {
        hash = (hash ^ chunk) * 0xBF58476D1CE4E5B9ULL;
        hash ^= hash >> 29;
    };
    for (; size >= 8; bytes += 8, size -= 8) {
        uint64_t chunk = 0;
        std::memcpy(&chunk, bytes, 8);
        mix(chunk);
    }
    if (size > 0) {
        uint64_t chunk = 0;
        std::memcpy(&chunk, bytes, size);
        mix(chunk);
    }
    return hash * 0x94D049BB133111EBULL;
}

// The distinct words met so far, by hash: open addressing over slots that hold a group's
// number and a tag of its hash, and a copy of each group's word, so that a look-up touches
// a few compact arrays that stay in cache and never the list's scattered words.
template <typename Unit> class DistinctWords {
public:
    static constexpr uint32_t none = std::numeric_limits<uint32_t>::max();

    // The group of the word, or none when it is new; a new word's slot is kept for add().
    uint32_t find(std::basic_string_view<Unit> word, uint64_t hash) {
        const auto tag = static_cast<uint32_t>(hash >> 32);
        for (freeSlot = static_cast<std::size_t>(hash & mask);; freeSlot = (freeSlot + 1) & mask) {
            const Slot slot = slots[freeSlot];
            if (slot.group == 0)
                return none;
            if (slot.tag == tag && wordOf(slot.group - 1) == word)
                return slot.group - 1;
        }
    }

    // Adds the word that find() did not find, as group number size() - 1.
    void add(std::basic_string_view<Unit> word, uint64_t hash) {
        const auto group = static_cast<uint32_t>(hashes.size());
        slots[freeSlot] = Slot{group + 1, static_cast<uint32_t>(hash >> 32)};
        hashes.push_back(hash);
        units.append(word);
        starts.push_back(units.size());
        if (2 * hashes.size() > slots.size())
            grow();
    }

    std::size_t size() const { return hashes.size(); }

private:
    struct Slot {
        uint32_t group; // plus one; zero when free
        uint32_t tag;   // the hash's high half
    };

    std::basic_string_view<Unit> wordOf(uint32_t group) const {
        return std::basic_string_view<Unit>(units).substr(starts[group],
                                                          starts[group + 1] - starts[group]);
    }

    // Kept at most half full.
    void grow() {
        slots.assign(slots.size() * 2, Slot{0, 0});
        mask = slots.size() - 1;
        for (uint32_t group = 0; group < hashes.size(); ++group) {
            std::size_t at = static_cast<std::size_t>(hashes[group] & mask);
            while (slots[at].group != 0)
                at = (at + 1) & mask;
            slots[at] = Slot{group + 1, static_cast<uint32_t>(hashes[group] >> 32)};
        }
    }

    std::vector<Slot> slots = std::vector<Slot>(std::size_t{1} << 12, Slot{0, 0});
    std::size_t mask = slots.size() - 1;
    std::size_t freeSlot = 0;
    std::vector<uint64_t> hashes;
    std::basic_string<Unit> units;
    std::vector<std::size_t> starts = {0};
};

// The groups of words[begin, end), numbered from zero, and the distinct words behind them.
template <typename Unit> struct PartGroups {
    RepeatGroups groups;
    DistinctWords<Unit> distinct;
    bool gaveUp = false;
};

// Groups words[begin, end) into groupOf[begin, end); first holds indexes into the whole
// list. Gives up when the part is more than half distinct, or its first sampleSize words are,
// and then sets `anyGaveUp`; gives up too once another part has set it.
template <typename Unit>
void groupPart(std::span<const std::basic_string_view<Unit>> words, std::size_t begin,
               std::size_t end, std::size_t sampleSize, std::vector<uint32_t>& groupOf,
               PartGroups<Unit>& part, std::atomic<bool>& anyGaveUp) {
    const auto giveUp = [&] {
        part.gaveUp = true;
        anyGaveUp.store(true, std::memory_order_relaxed);
    };
    const std::size_t size = end - begin;
    RepeatGroups& groups = part.groups;
    // The words of a list may lie anywhere in memory: each is asked for a few words ahead.
    constexpr std::size_t lookAhead = 8;
    for (std::size_t i = begin; i < end; ++i) {
        if (i + lookAhead < end)
            __builtin_prefetch(words[i + lookAhead].data());
        const std::basic_string_view<Unit> word = words[i];
        const uint64_t hash = hashBytes(word.data(), word.size() * sizeof(Unit));
        uint32_t group = part.distinct.find(word, hash);
        if (group == DistinctWords<Unit>::none) {
            group = static_cast<uint32_t>(part.distinct.size());
            if (2 * (std::size_t{group} + 1) > size) {
                giveUp();
                return;
            }
            part.distinct.add(word, hash);
            groups.first.push_back(static_cast<uint32_t>(i));
            groups.count.push_back(0);
        }
        groupOf[i] = group;
        ++groups.count[group];
        if (i + 1 - begin == sampleSize && 2 * part.distinct.size() > sampleSize) {
            giveUp();
            return;
        }
        // A list of distinct words is told by the first half's sample long before the
        // second half finds out for itself.
        if ((i & 1023U) == 0 && anyGaveUp.load(std::memory_order_relaxed)) {
            part.gaveUp = true;
            return;
        }
    }
}

template <typename Unit>
std::optional<RepeatGroups> groupWords(std::span<const std::basic_string_view<Unit>> words,
                                       std::size_t sampleSize, bool twoThreads) {
    const std::size_t count = words.size();
    if (count > std::numeric_limits<uint32_t>::max())
        return std::nullopt;
    std::vector<uint32_t> groupOf(count);
    PartGroups<Unit> first;
    std::atomic<bool> anyGaveUp{false};
    if (!twoThreads) {
        groupPart(words, 0, count, sampleSize, groupOf, first, anyGaveUp);
        if (first.gaveUp)
            return std::nullopt;
        first.groups.groupOf = std::move(groupOf);
        return std::move(first.groups);
    }
    // Each half on a thread of its own; the second half's groups then join the first's,
    // those of words the first half does not hold numbered after its own, in the order
    // they come, so that groups stay numbered in the order of their first words.
    const std::size_t middle = count / 2;
    PartGroups<Unit> second;
    runBoth([&] { groupPart(words, 0, middle, sampleSize, groupOf, first, anyGaveUp); },
            [&] { groupPart(words, middle, count, count, groupOf, second, anyGaveUp); });
    if (first.gaveUp || second.gaveUp)
        return std::nullopt;
    RepeatGroups& groups = first.groups;
    std::vector<uint32_t> joined(second.groups.first.size());
    for (std::size_t g = 0; g < joined.size(); ++g) {
        const std::basic_string_view<Unit> word = words[second.groups.first[g]];
        const uint64_t hash = hashBytes(word.data(), word.size() * sizeof(Unit));
        uint32_t group = first.distinct.find(word, hash);
        if (group == DistinctWords<Unit>::none) {
            group = static_cast<uint32_t>(first.distinct.size());
            first.distinct.add(word, hash);
            groups.first.push_back(second.groups.first[g]);
            groups.count.push_back(0);
        }
        joined[g] = group;
        groups.count[group] += second.groups.count[g];
    }
    if (2 * groups.first.size() > count)
        return std::nullopt;
    for (std::size_t i = middle; i < count; ++i)
        groupOf[i] = joined[groupOf[i]];
    groups.groupOf = std::move(groupOf);
    return std::move(groups);
}

} // namespace

std::optional<RepeatGroups> groupRepeatedWords(std::span<const std::u16string_view> words,
                                               std::size_t sampleSize, bool twoThreads) {
    return groupWords(words, sampleSize, twoThreads);
}

std::optional<RepeatGroups> groupRepeatedWords(std::span<const std::string_view> words,
                                               std::size_t sampleSize, bool twoThreads) {
    return groupWords(words, sampleSize, twoThreads);
}

} // namespace tartivo
