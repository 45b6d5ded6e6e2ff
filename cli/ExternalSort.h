#pragma once

#include <cstdint>

namespace tartivo {
class Collator;
}

namespace tartivo::cli {

struct ComparisonPlan;
struct Options;

// The memory a sort may use when -S does not say, as GNU sort chooses it: the larger of the
// memory available and an eighth of all memory, at most three quarters of all.
std::uintmax_t defaultBufferSize();

// Whether the inputs are too large to sort in the buffer: every input is a regular UTF-8
// file (pipes and UTF-16 files are read into memory) and together they take more than half
// of it.
bool sortsOnDisk(const Options& options);

// Sorts the inputs a buffer's share at a time into sorted runs in temporary files, each
// record stored with its compared key, then merges the runs (--batch-size at a time) into
// the output: the same output as the sort in memory, ties included.
int sortOnDisk(const Options& options, const ComparisonPlan& plan, const Collator& collator);

// -m: merges inputs that are sorted already, reading each a record at a time.
int mergeSortedInputs(const Options& options, const ComparisonPlan& plan,
                      const Collator& collator);

} // namespace tartivo::cli
