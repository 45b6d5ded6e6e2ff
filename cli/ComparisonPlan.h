#pragma once

#include "cli/KeyField.h"
#include "cli/RecordCutting.h"

#include <cstdint>
#include <vector>

namespace tartivo::cli {

struct Options;

// What breaks a tie between records equal on every key: their input position (-s, and -u
// with -k, which keeps the first of each run), or the line order of the whole-line sort
// (the whole line's key, then the shorter line, then code units), GNU sort's last resort.
enum class LastResort { position, line };

// How the field options compare records.
struct ComparisonPlan {
    std::vector<KeyField> keys; // never empty: without -k, the whole line with the global modifiers
    bool explicitKeys = false;  // -k given; else keys holds the whole line alone
    LastResort lastResort = LastResort::line;
    bool reverse = false;       // -r, which reverses the line order as a last resort too
    int32_t levels = 3;
    char32_t separator = 0;     // 0: blank-separated fields
    RecordFormat format;
    bool uniqueByKey = false;   // -u with -k: the first record of each run of equal keys
    bool uniqueLines = false;   // -u without -k: identical lines once
};

ComparisonPlan planComparison(const Options& options);

} // namespace tartivo::cli
