#pragma once

#include <cstddef>
#include <exception>
#include <thread>

namespace tartivo {

// WebAssembly built without threads cannot start one, so there both run in turn.
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
inline constexpr bool secondThreadAvailable = false;
#else
inline constexpr bool secondThreadAvailable = true;
#endif

// Below this many units of text a second thread costs more than it saves.
inline constexpr std::size_t twoThreadsFrom = std::size_t{1} << 18;

// Runs both functions, the second on a thread of its own, and rethrows the first failure
// once both have ended.
template <typename First, typename Second> void runBoth(First&& first, Second&& second) {
    if constexpr (!secondThreadAvailable) {
        first();
        second();
        return;
    }
    std::exception_ptr secondFailure;
    std::thread helper([&] {
        try {
            second();
        } catch (...) {
            secondFailure = std::current_exception();
        }
    });
    std::exception_ptr firstFailure;
    try {
        first();
    } catch (...) {
        firstFailure = std::current_exception();
    }
    helper.join();
    if (firstFailure)
        std::rethrow_exception(firstFailure);
    if (secondFailure)
        std::rethrow_exception(secondFailure);
}

} // namespace tartivo
