#pragma once

#include "cli/KeyField.h"
#include "cli/RandomKeyHash.h"
#include "cli/RecordCutting.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace tartivo {
class Collator;
}

namespace tartivo::cli {

struct Options;

// What breaks a tie between records equal on every key: their input position (-s, and -u
// with keys, which keeps the first of each run), or the line order of the whole-line sort
// (the whole line's key, then the shorter line, then code units), GNU sort's last resort.
enum class LastResort { position, line };

// How the field options compare records.
struct ComparisonPlan {
    std::vector<KeyField> keys; // never empty: without -k, the whole line with the global modifiers
    // The collator each key's text is keyed by (for a text or random key): the table's with
    // the key's d and V. Made once for the run and shared by every thread.
    std::vector<std::shared_ptr<const Collator>> collators;
    // The keys are other than the whole line's plain key (-k given, or an ordering option),
    // so the last resort keys the whole line anew.
    bool keysOtherThanLine = false;
    LastResort lastResort = LastResort::line;
    bool reverse = false;       // -r, which reverses the line order as a last resort too
    int32_t levels = 3;
    std::optional<char32_t> separator; // none: blank-separated fields
    RecordFormat format;
    bool uniqueByKey = false;   // -u with keys: the first record of each run of equal keys
    bool uniqueLines = false;   // -u on the plain whole line: identical lines once
    RandomKeyHash randomHash;   // for R keys
};

// The plan for the options; table: the collator of the last resort, under --levels alone.
// randomHash: seeded from --random-source or the system, when some key is R.
ComparisonPlan planComparison(const Options& options, const Collator& table,
                              const RandomKeyHash& randomHash = {});

} // namespace tartivo::cli
