/*
 * Times sortWordList, sortWordSpans and sortWords on generated lists of 100,000 and 1,000,000
 * words. The first two take the joined UTF-16 text, the third the same text as UTF-8. Loading the
 * table, joining the words and encoding them stay outside the timed loops.
 */
#include "UrduLikeWords.h"
#include "reportPerWord.h"

#include "cli/TextEncoding.h"
#include "sorting/sortWordList.h"

#include <benchmark/benchmark.h>

namespace tartivo::bench {
namespace {

constexpr uint32_t seed = 1786;

void BM_SortWordList(benchmark::State& state) {
    CollationTable table = loadUrduLikeTable();
    const std::u16string text =
        joinLines(urduLikeWords(static_cast<std::size_t>(state.range(0)), seed));
    for (auto _ : state)
        benchmark::DoNotOptimize(sortWordList(text, table, 3));
    reportPerWord(state, static_cast<std::size_t>(state.range(0)));
}
// Without UseRealTime the library would go by the CPU time of the main thread, which leaves out
// work done on any other thread.
BENCHMARK(BM_SortWordList)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_SortWordSpans(benchmark::State& state) {
    CollationTable table = loadUrduLikeTable();
    const std::u16string text =
        joinLines(urduLikeWords(static_cast<std::size_t>(state.range(0)), seed));
    for (auto _ : state)
        benchmark::DoNotOptimize(sortWordSpans(text, table, 3));
    reportPerWord(state, static_cast<std::size_t>(state.range(0)));
}
BENCHMARK(BM_SortWordSpans)
    ->Arg(100000)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The command line's path: UTF-8 text sorted where it lies.
void BM_SortWordsUtf8(benchmark::State& state) {
    CollationTable table = loadUrduLikeTable();
    const std::u16string text =
        joinLines(urduLikeWords(static_cast<std::size_t>(state.range(0)), seed));
    // writeUtf8 is given only a pointer, so the string must have its full encoded length before
    // the call.
    std::string utf8(cli::utf8Length(text), '\0');
    cli::writeUtf8(text, utf8.data());
    for (auto _ : state)
        benchmark::DoNotOptimize(sortWords(utf8, table, 3));
    reportPerWord(state, static_cast<std::size_t>(state.range(0)));
}
BENCHMARK(BM_SortWordsUtf8)
    ->Arg(100000)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace
} // namespace tartivo::bench
