#pragma once

#include <cstddef>
#include <cstdlib>
#include <new>
#include <type_traits>
#include <utility>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace tartivo {

// Allocator for the large, short-lived arrays of one sort. On Linux a large block is asked
// for in transparent huge pages: a million records touch 6,000 fresh small pages, and
// first touches of pages, not the sort, then dominate the time. Elsewhere, plain new.
template <typename T> struct HugePageAllocator {
    using value_type = T;

    HugePageAllocator() = default;
    template <typename U> HugePageAllocator(const HugePageAllocator<U>&) noexcept {}

    T* allocate(std::size_t count) {
        if (count > static_cast<std::size_t>(-1) / sizeof(T))
            throw std::bad_array_new_length();
        const std::size_t bytes = count * sizeof(T);
#if defined(__linux__) && defined(MADV_HUGEPAGE)
        if (bytes >= hugeFrom) {
            const std::size_t rounded = (bytes + hugePage - 1) / hugePage * hugePage;
            if (void* block = std::aligned_alloc(hugePage, rounded)) {
                madvise(block, rounded, MADV_HUGEPAGE); // advice only; failure is harmless
                return static_cast<T*>(block);
            }
            throw std::bad_alloc();
        }
#endif
        return static_cast<T*>(::operator new(bytes));
    }

    void deallocate(T* block, std::size_t count) noexcept {
#if defined(__linux__) && defined(MADV_HUGEPAGE)
        if (count * sizeof(T) >= hugeFrom) {
            std::free(block);
            return;
        }
#endif
        (void)count;
        ::operator delete(block);
    }

    // Elements made without a value are left uninitialised, not zeroed: the arrays are
    // filled right after they are sized, and zeroing would touch every page twice.
    template <typename U>
    void construct(U* place) noexcept(std::is_nothrow_default_constructible_v<U>) {
        ::new (static_cast<void*>(place)) U;
    }
    template <typename U, typename... Args> void construct(U* place, Args&&... args) {
        ::new (static_cast<void*>(place)) U(std::forward<Args>(args)...);
    }

    template <typename U> bool operator==(const HugePageAllocator<U>&) const noexcept {
        return true;
    }

private:
    static constexpr std::size_t hugePage = std::size_t{2} << 20;
    static constexpr std::size_t hugeFrom = std::size_t{4} << 20;
};

} // namespace tartivo
