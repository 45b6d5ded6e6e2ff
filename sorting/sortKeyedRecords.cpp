#include "sorting/sortKeyedRecords.h"

#include "sorting/prefixRadixSort.h"
#include "sorting/runBoth.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <vector>

namespace tartivo {

namespace {

std::string_view keyOf(const KeyedRecord& record) {
    return {record.key, record.keyLength};
}

// Hands each run of equal keys among records sorted by key to the caller.
void settleEqualRuns(std::span<KeyedRecord> sorted,
                     const SettleTies& settleTies, int worker) {
    std::size_t start = 0;
    for (std::size_t i = 1; i <= sorted.size(); ++i) {
        if (i < sorted.size() && keyOf(sorted[i]) == keyOf(sorted[start]))
            continue;
        if (i - start > 1)
            settleTies(sorted.subspan(start, i - start), worker);
        start = i;
    }
}

// Sorts one part by prefix, then each run of equal prefixes by the next eight key bytes,
// and so on (a list of work, not recursion, for keys that differ only far in), and hands
// each run of equal keys to the caller.
void sortPart(std::span<KeyedRecord> part, const SettleTies& settleTies, const FillKeys& fillKeys,
              int worker) {
    struct Work {
        std::span<KeyedRecord> records;
        std::size_t depth; // key bytes that all records agree on before the prefix
    };
    std::vector<Work> work{Work{part, 0}};
    while (!work.empty()) {
        const Work item = work.back();
        work.pop_back();
        prefixRadixSort(item.records);
        const std::size_t known = item.depth + 8;
        forEachEqualRun(item.records, [&](std::span<KeyedRecord> run) {
            if (run.front().key == nullptr) {
                // Keys built now, sorted again from their first bytes unless all alike.
                fillKeys(run, worker);
                const KeyedRecord& first = run.front();
                if (std::all_of(run.begin(), run.end(), [&first](const KeyedRecord& r) {
                        return r.key == first.key && r.keyLength == first.keyLength;
                    })) {
                    settleTies(run, worker);
                    return;
                }
                for (KeyedRecord& r : run)
                    r.prefix = keyPrefixOf(keyOf(r));
                work.push_back(Work{run, 0});
                return;
            }
            // Keys that ended within the known bytes are prefixes of all the others.
            const auto ended = std::partition(run.begin(), run.end(), [known](const KeyedRecord& r) {
                return r.keyLength <= known;
            });
            const std::span<KeyedRecord> shorter(run.begin(), ended);
            std::sort(shorter.begin(), shorter.end(), [](const KeyedRecord& a, const KeyedRecord& b) {
                return keyOf(a) < keyOf(b);
            });
            settleEqualRuns(shorter, settleTies, worker);
            // Keys still equal go on eight bytes further until they end: comparing whole
            // keys here at every step would cost time quadratic in their length.
            const std::span<KeyedRecord> rest(ended, run.end());
            if (rest.size() < 2)
                return;
            for (KeyedRecord& r : rest)
                r.prefix = keyPrefixOf(keyOf(r).substr(known));
            work.push_back(Work{rest, known});
        });
    }
}

// The median prefix of some records spread over the list.
uint64_t samplePivot(std::span<const KeyedRecord> records) {
    constexpr std::size_t samples = 255;
    std::vector<uint64_t> prefixes;
    for (std::size_t k = 0; k < samples; ++k)
        prefixes.push_back(records[records.size() / samples * k].prefix);
    std::nth_element(prefixes.begin(), prefixes.begin() + samples / 2, prefixes.end());
    return prefixes[samples / 2];
}

} // namespace

uint64_t keyPrefixOf(std::string_view key) {
    uint64_t prefix = 0;
    if (key.size() >= 8) {
        std::memcpy(&prefix, key.data(), 8);
        return std::endian::native == std::endian::little ? __builtin_bswap64(prefix) : prefix;
    }
    for (std::size_t i = 0; i < key.size(); ++i)
        prefix |= uint64_t{static_cast<unsigned char>(key[i])} << (56 - 8 * i);
    return prefix;
}

void sortKeyedRecords(std::span<KeyedRecord> records, const SettleTies& settleTies,
                      bool parallel, const FillKeys& fillKeys) {
    if (!parallel || records.size() < 1024) {
        sortPart(records, settleTies, fillKeys, 0);
        return;
    }
    // Records below a sampled pivot to the front, so that each thread sorts one side.
    const uint64_t pivot = samplePivot(records);
    const auto middle = std::partition(records.begin(), records.end(),
                                       [pivot](const KeyedRecord& r) { return r.prefix < pivot; });
    const auto below = static_cast<std::size_t>(middle - records.begin());
    runBoth([&] { sortPart(records.first(below), settleTies, fillKeys, 0); },
            [&] { sortPart(records.subspan(below), settleTies, fillKeys, 1); });
}

} // namespace tartivo
