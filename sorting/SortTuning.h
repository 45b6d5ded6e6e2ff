#pragma once

#include "sorting/WordOrder.h"
#include "sorting/runBoth.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <span>
#include <string_view>

namespace tartivo {

class CollationData;

namespace sort_detail {

// The sort's inner settings, fixed for the public entry points and set by tests to reach
// paths that real inputs reach only when huge.
struct SortTuning {
    // Texts of more units use 64-bit positions (capped at what 32 bits can hold).
    std::size_t narrowLimit = std::numeric_limits<uint32_t>::max();
    std::size_t parallelThreshold = twoThreadsFrom;
    // Lists of at least this many words are sorted as their distinct words when that many
    // first words are at most half distinct (groupRepeatedWords).
    std::size_t repeatSample = std::size_t{1} << 16;
    // Called once the words are counted and before they are keyed.
    std::function<void()> betweenPasses;
    // Whether the sort's entries hold sixteen key bytes rather than eight; unset, a sample
    // of a large source's words decides.
    std::optional<bool> longEntries;
    // Set from another thread to end the sort early with SortStopped: looked at every few
    // thousand words keyed and between the pieces settled.
    const std::atomic<bool>* stop = nullptr;
};

// What a sort whose `stop` was set throws.
struct SortStopped {};

inline void throwIfStopped(const SortTuning& tuning) {
    if (tuning.stop != nullptr && tuning.stop->load(std::memory_order_relaxed))
        throw SortStopped{};
}

WordOrder sortWordsTuned(std::u16string_view text, const CollationData& data, int32_t levels,
                         const SortTuning& tuning);
WordOrder sortWordsTuned(std::string_view utf8Text, const CollationData& data, int32_t levels,
                         const SortTuning& tuning, bool* wellFormed = nullptr);
WordOrder sortWordsTuned(std::span<const std::u16string_view> words, const CollationData& data,
                         int32_t levels, const SortTuning& tuning);
WordOrder sortWordsTuned(std::span<const std::string_view> utf8Words, const CollationData& data,
                         int32_t levels, const SortTuning& tuning);

} // namespace sort_detail
} // namespace tartivo
