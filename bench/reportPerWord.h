#pragma once

#include <benchmark/benchmark.h>

#include <cstddef>

namespace tartivo::bench {

// Adds the time per word as the counter per_word (printed in ns, µs, ...).
inline void reportPerWord(benchmark::State& state, std::size_t words) {
    state.counters["per_word"] = benchmark::Counter(static_cast<double>(words),
                                                    benchmark::Counter::kIsIterationInvariantRate |
                                                        benchmark::Counter::kInvert);
}

} // namespace tartivo::bench
