/*
 * Compares two ways of making sort keys for the same 100,000 generated words: a separate key for
 * each word, and all keys appended to one string. The table and the words are built before the
 * timed loops.
 */
#include "UrduLikeWords.h"
#include "reportPerWord.h"

#include <benchmark/benchmark.h>

namespace tartivo::bench {
namespace {

constexpr std::size_t wordCount = 100000;
constexpr uint32_t seed = 1786;

void BM_SortKey(benchmark::State& state) {
    CollationTable table = loadUrduLikeTable();
    const auto words = urduLikeWords(wordCount, seed);
    for (auto _ : state) {
        for (const std::u16string& word : words)
            benchmark::DoNotOptimize(table.sortKey(word, 3));
    }
    reportPerWord(state, words.size());
}
BENCHMARK(BM_SortKey)->Unit(benchmark::kMillisecond);

void BM_AppendSortKey(benchmark::State& state) {
    CollationTable table = loadUrduLikeTable();
    const auto words = urduLikeWords(wordCount, seed);
    std::string arena;
    for (auto _ : state) {
        // Clearing normally keeps the string's capacity, so iterations after the first append
        // without growing it again.
        arena.clear();
        for (const std::u16string& word : words)
            table.appendSortKey(word, 3, arena);
        benchmark::DoNotOptimize(arena.data());
    }
    reportPerWord(state, words.size());
}
BENCHMARK(BM_AppendSortKey)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace tartivo::bench
