/*
 * Times five per-character lookups of the unicode namespace over the same generated text. Each
 * benchmark hands its lookup to lookUpEach, which builds the text before the timed loop, looks up
 * every code point in each iteration and then reports the time per character.
 */
#include "unicode/CharacterData.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

namespace tartivo::bench {
namespace {

// Code points of mixed text: mostly ASCII and the Arabic block, some presentation forms,
// accented Latin, Han and emoji, in a fixed pseudo-random order so that the lookups do not
// walk one table block after another.
std::vector<char32_t> mixedText() {
    const struct {
        char32_t first;
        char32_t count;
        int weight;
    } ranges[] = {{0x20, 0x5F, 6},   {0x600, 0x100, 6},   {0xC0, 0x40, 1},    {0xFB50, 0x2B0, 1},
                  {0xFE70, 0x8C, 1}, {0x4E00, 0x5200, 1}, {0x1F300, 0x300, 1}};
    std::vector<char32_t> text;
    std::uint32_t state = 1786;
    // The size is tested only between rounds of 17 code points, the sum of the weights, so the
    // text ends at 65,552 and not at 65,536.
    while (text.size() < 1 << 16)
        for (const auto& range : ranges)
            for (int i = 0; i < range.weight; ++i) {
                state = state * 1664525U + 1013904223U;
                // The low bits of such a generator repeat after short periods, so the lowest eight
                // are dropped. The remainder stays inside the range: 0x600 with count 0x100 gives
                // 0x600 to 0x6FF.
                text.push_back(range.first + (state >> 8) % range.count);
            }
    return text;
}

void reportPerCharacter(benchmark::State& state, std::size_t characters) {
    // The rate scales the count by the iterations, and kInvert turns characters per second into
    // seconds per character.
    state.counters["per_char"] = benchmark::Counter(static_cast<double>(characters),
                                                    benchmark::Counter::kIsIterationInvariantRate |
                                                        benchmark::Counter::kInvert);
}

template <typename Lookup> void lookUpEach(benchmark::State& state, Lookup lookup) {
    const std::vector<char32_t> text = mixedText();
    for (auto _ : state)
        for (char32_t c : text)
            benchmark::DoNotOptimize(lookup(c));
    reportPerCharacter(state, text.size());
}

void BM_Category(benchmark::State& state) {
    lookUpEach(state, unicode::category);
}
BENCHMARK(BM_Category);

void BM_CombiningClass(benchmark::State& state) {
    lookUpEach(state, unicode::combiningClass);
}
BENCHMARK(BM_CombiningClass);

void BM_SimpleFold(benchmark::State& state) {
    lookUpEach(state, unicode::simpleFold);
}
BENCHMARK(BM_SimpleFold);

void BM_CompatibilityDecomposition(benchmark::State& state) {
    lookUpEach(state, [](char32_t c) { return unicode::compatibilityDecomposition(c).size(); });
}
BENCHMARK(BM_CompatibilityDecomposition);

void BM_Script(benchmark::State& state) {
    lookUpEach(state, unicode::script);
}
BENCHMARK(BM_Script);

} // namespace
} // namespace tartivo::bench
