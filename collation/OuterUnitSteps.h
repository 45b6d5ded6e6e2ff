#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>

namespace tartivo {

// What a code unit outside U+0600..U+06FA puts into a key when the units around it make no
// difference (most Latin letters, digits, punctuation and spaces): its bytes on each level,
// ready to copy, so that the key builder need not look up its properties again.
struct OuterStep {
    static constexpr std::size_t capacity = 11;
    uint8_t order = 0; // canonical combining class
    uint8_t alone = 0; // 1: the bytes are all the unit adds; 0: the walk's slow path keys it
    uint8_t most = 0;  // the largest of the counts
    std::array<uint8_t, 3> counts{};       // bytes on each level
    std::array<uint8_t, capacity> bytes{}; // level one's, then level two's, then level three's
};

// The steps of every unit outside the block, filled a page of 256 units at a time when a
// word first meets one of its units: a table's copies (one per thread) share one through a
// pointer, and only pages that text uses cost anything. A page never changes once
// published; two threads that fill one at once fill it alike, and the first one's is kept.
class OuterUnitSteps {
public:
    using Page = std::array<OuterStep, 256>;

    OuterUnitSteps() = default;
    OuterUnitSteps(const OuterUnitSteps&) = delete;
    OuterUnitSteps& operator=(const OuterUnitSteps&) = delete;
    ~OuterUnitSteps() {
        for (std::atomic<const Page*>& page : pages)
            delete page.load(std::memory_order_relaxed);
    }

    // fill(firstUnit, page) writes the steps of the page that starts at firstUnit.
    template <typename Fill> const OuterStep& stepOf(char16_t unit, const Fill& fill) const {
        const Page* page = pages[unit >> 8].load(std::memory_order_acquire);
        if (page == nullptr) [[unlikely]]
            page = filledPage(unit >> 8, fill);
        return (*page)[unit & 0xFFU];
    }

private:
    template <typename Fill>
    [[gnu::noinline, gnu::cold]] const Page* filledPage(unsigned index, const Fill& fill) const {
        auto made = std::make_unique<Page>();
        fill(static_cast<char16_t>(index << 8), *made);
        const Page* published = nullptr;
        if (pages[index].compare_exchange_strong(published, made.get(), std::memory_order_acq_rel,
                                                 std::memory_order_acquire))
            return made.release();
        return published;
    }

    mutable std::array<std::atomic<const Page*>, 256> pages{};
};

} // namespace tartivo
