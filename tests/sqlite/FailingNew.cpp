// Preloaded (LD_PRELOAD) into a test's process: operator new that can be told to fail.
// tartivo_fail_new_after(n) lets n more allocations through and fails every one after
// them; a negative n lets all through again. Only C++ code allocates with operator new, so
// in a Python or sqlite3 process it is the extension's code that meets the failures.
#include <atomic>
#include <cstdlib>
#include <new>

namespace {

std::atomic<long> allowed{-1};

void* allocate(std::size_t size) {
    long left = allowed.load();
    while (left >= 0) {
        if (left == 0)
            throw std::bad_alloc();
        if (allowed.compare_exchange_weak(left, left - 1))
            break;
    }
    if (void* memory = std::malloc(size == 0 ? 1 : size))
        return memory;
    throw std::bad_alloc();
}

} // namespace

extern "C" void tartivo_fail_new_after(long count) {
    allowed.store(count);
}

void* operator new(std::size_t size) {
    return allocate(size);
}

void* operator new[](std::size_t size) {
    return allocate(size);
}

void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return allocate(size);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept {
    return operator new(size, tag);
}

void operator delete(void* memory) noexcept {
    std::free(memory);
}

void operator delete[](void* memory) noexcept {
    std::free(memory);
}

void operator delete(void* memory, std::size_t) noexcept {
    std::free(memory);
}

void operator delete[](void* memory, std::size_t) noexcept {
    std::free(memory);
}
