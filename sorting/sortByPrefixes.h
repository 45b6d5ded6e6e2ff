#pragma once

#include "sorting/prefixRadixSort.h"
#include "sorting/runBoth.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace tartivo {

// The median of some prefixes (none: 0), so that about as many records fall below it as
// not.
inline uint64_t medianPrefix(std::vector<uint64_t> prefixes) {
    if (prefixes.empty())
        return 0;
    const auto middle = prefixes.begin() + static_cast<std::ptrdiff_t>(prefixes.size() / 2);
    std::nth_element(prefixes.begin(), middle, prefixes.end());
    return *middle;
}

// Sorts records by prefix whose first `below` have prefixes below all the others', one
// side on each thread, then hands the sorted records to settleRuns(piece, worker) (worker
// 0 or 1, the thread), which settles each run of equal prefixes in its piece. The two
// threads take pieces in turn: ties gather where keys share their starts (lines that
// begin with the same Latin word), so halves of equal size can hold very unequal work.
// Each piece is cut where a prefix changes, so no run is split.
template <typename Record, typename SettleRuns>
void sortSplitByPrefixes(std::span<Record> records, std::size_t below, SettleRuns settleRuns) {
    runBoth([&] { prefixRadixSort(records.first(below)); },
            [&] { prefixRadixSort(records.subspan(below)); });
    constexpr std::size_t pieceCount = 64;
    std::array<std::size_t, pieceCount + 1> cuts{};
    for (std::size_t k = 1; k < pieceCount; ++k) {
        std::size_t cut = std::max(cuts[k - 1], records.size() / pieceCount * k);
        while (cut > 0 && cut < records.size() && records[cut].prefix == records[cut - 1].prefix)
            ++cut;
        cuts[k] = cut;
    }
    cuts[pieceCount] = records.size();
    std::atomic<std::size_t> nextPiece{0};
    const auto settle = [&](int worker) {
        for (std::size_t k = nextPiece++; k < pieceCount; k = nextPiece++)
            settleRuns(records.subspan(cuts[k], cuts[k + 1] - cuts[k]), worker);
    };
    runBoth([&] { settle(0); }, [&] { settle(1); });
}

// Sorts records by their prefixes and settles the runs of equal prefixes, as
// sortSplitByPrefixes does; with `parallel`, on two threads, split at the median of a
// sample of the prefixes.
template <typename Record, typename SettleRuns>
void sortByPrefixes(std::span<Record> records, bool parallel, SettleRuns settleRuns) {
    // Fewer records cost more to split than a second thread saves.
    constexpr std::size_t fewest = 1024;
    constexpr std::size_t samples = 255;
    if (!parallel || records.size() < fewest) {
        prefixRadixSort(records);
        settleRuns(records, 0);
        return;
    }
    std::vector<uint64_t> sampled;
    for (std::size_t k = 0; k < samples; ++k)
        sampled.push_back(records[records.size() / samples * k].prefix);
    const uint64_t pivot = medianPrefix(std::move(sampled));
    const auto middle = std::partition(records.begin(), records.end(),
                                       [pivot](const Record& r) { return r.prefix < pivot; });
    sortSplitByPrefixes(records, static_cast<std::size_t>(middle - records.begin()), settleRuns);
}

} // namespace tartivo
