#include "sorting/sortKeyedRecords.h"

#include "sorting/sortByKeyPieces.h"
#include "sorting/sortByPrefixes.h"

#include <algorithm>

namespace tartivo {

namespace {

std::string_view keyOf(const KeyedRecord& record) {
    return {record.key, record.keyLength};
}

// Hands each run of equal keys among records sorted by key to the caller.
void settleEqualRuns(std::span<KeyedRecord> sorted, const SettleTies& settleTies, int worker) {
    std::size_t start = 0;
    for (std::size_t i = 1; i <= sorted.size(); ++i) {
        if (i < sorted.size() && keyOf(sorted[i]) == keyOf(sorted[start]))
            continue;
        if (i - start > 1)
            settleTies(sorted.subspan(start, i - start), worker);
        start = i;
    }
}

// Sorts each run of equal prefixes among records sorted by prefix by the rest of their
// keys, built first if need be, and hands each run of equal keys to the caller.
void settleRuns(std::span<KeyedRecord> sorted, const SettleTies& settleTies,
                const FillKeys& fillKeys, int worker) {
    const WholeKeyPieces pieces{keyOf};
    const auto settleEnded = [&](std::span<KeyedRecord> ended) {
        std::sort(ended.begin(), ended.end(),
                  [](const KeyedRecord& a, const KeyedRecord& b) { return keyOf(a) < keyOf(b); });
        settleEqualRuns(ended, settleTies, worker);
    };
    forEachEqualRun(sorted, [&](std::span<KeyedRecord> run) {
        if (run.front().key != nullptr) {
            sortByKeyPieces(run, 8, pieces, settleEnded);
            return;
        }
        // Keys built now, sorted from their first bytes unless all alike.
        fillKeys(run, worker);
        const KeyedRecord& first = run.front();
        if (std::all_of(run.begin(), run.end(), [&first](const KeyedRecord& r) {
                return r.key == first.key && r.keyLength == first.keyLength;
            }))
            settleTies(run, worker);
        else
            sortByKeyPieces(run, 0, pieces, settleEnded);
    });
}

} // namespace

void sortKeyedRecords(std::span<KeyedRecord> records, const SettleTies& settleTies, bool parallel,
                      const FillKeys& fillKeys) {
    sortByPrefixes(records, parallel, [&](std::span<KeyedRecord> sorted, int worker) {
        settleRuns(sorted, settleTies, fillKeys, worker);
    });
}

} // namespace tartivo
