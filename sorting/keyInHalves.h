#pragma once

#include "sorting/runBoth.h"

#include <algorithm>
#include <cstddef>
#include <vector>

namespace tartivo {

// What one thread keyed into its part of the records: `below` records whose prefix is
// below a pivot at the front (none without one), then the others, `kept` in all.
struct KeyedPart {
    std::size_t below = 0;
    std::size_t kept = 0;
};

struct KeyedHalves {
    KeyedPart first;
    KeyedPart second;
    std::size_t below() const { return first.below + second.below; }
};

// Cuts and keys the records of [0, end) into `records`, [0, cut) and [cut, end) on a
// thread each (cut where a record starts; cut == end for one thread alone). The records
// are counted in one pass, countIn(begin, end), and keyed in another,
// keyInto(worker, begin, end, out, count), which writes at most `count` records to out and
// tells what it kept: text that changes between the passes (a caller's memory shared with
// a writer) must not overrun them, and fewer records close up. betweenPasses() runs
// between the two. The records end up as [first's below | second's below | first's others
// | second's others], `records` cut to those kept.
template <typename Record, typename Allocator, typename CountIn, typename KeyInto,
          typename BetweenPasses>
KeyedHalves keyInHalves(std::vector<Record, Allocator>& records, std::size_t cut, std::size_t end,
                        CountIn countIn, KeyInto keyInto, BetweenPasses betweenPasses) {
    KeyedHalves keyed;
    if (cut >= end) {
        const std::size_t count = countIn(0, end);
        records.resize(count);
        betweenPasses();
        keyed.first = keyInto(0, 0, end, records.data(), count);
        records.resize(keyed.first.kept);
        return keyed;
    }
    std::size_t firstCount = 0;
    std::size_t secondCount = 0;
    runBoth([&] { firstCount = countIn(0, cut); }, [&] { secondCount = countIn(cut, end); });
    records.resize(firstCount + secondCount);
    betweenPasses();
    runBoth([&] { keyed.first = keyInto(0, 0, cut, records.data(), firstCount); },
            [&] { keyed.second = keyInto(1, cut, end, records.data() + firstCount, secondCount); });
    const auto at = [&records](std::size_t index) {
        return records.begin() + static_cast<std::ptrdiff_t>(index);
    };
    // Fewer records than counted leave a gap after the first part's: the second closes it.
    if (keyed.first.kept < firstCount)
        std::move(at(firstCount), at(firstCount + keyed.second.kept), at(keyed.first.kept));
    records.resize(keyed.first.kept + keyed.second.kept);
    // [first's below | first's others | second's below | second's others]: the middle two
    // trade places.
    std::rotate(at(keyed.first.below), at(keyed.first.kept),
                at(keyed.first.kept + keyed.second.below));
    return keyed;
}

} // namespace tartivo
