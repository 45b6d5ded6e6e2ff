#pragma once

#include "cli/KeyField.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tartivo::cli {

struct Options {
    std::optional<std::string> table;  // none: the one shipped with the program
    std::optional<std::string> output; // none: standard output
    bool reverse = false;
    bool unique = false;
    bool printKeys = false;
    bool check = false;
    int32_t levels = 3;
    std::vector<KeyField> keyFields;     // -k, in priority order
    std::optional<char32_t> separator;   // -t; none: blank-separated fields (',' with csv)
    bool numeric = false;    // -n
    bool dictionary = false; // -d
    bool stable = false;
    bool zeroTerminated = false;
    bool csv = false;
    std::vector<std::string> files; // "-" is standard input
    // --check-table: check this table file instead of sorting
    std::optional<std::string> checkTable;

    // Whether the records need the field machinery rather than the whole-line sort.
    bool usesFields() const {
        return !keyFields.empty() || separator || stable || zeroTerminated || csv || printKeys;
    }
};

// Options to run with, or the exit status when the command line has been fully handled
// already (--help, --version, or a usage error that has been reported).
struct ParsedCommandLine {
    std::optional<Options> options;
    int exitStatus = 0;
};

ParsedCommandLine parseCommandLine(int argc, const char* const* argv);

} // namespace tartivo::cli
