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
    bool check = false;      // -c or -C
    bool checkQuiet = false; // -C, --check=quiet: the exit status alone tells
    int32_t levels = 3;
    std::vector<KeyField> keyFields;     // -k and +POS1 -POS2, in priority order
    std::optional<char32_t> separator;   // -t; none: blank-separated fields (',' with csv)
    // The global ordering options (b d f g h i M n R r V), as a key without a place: the
    // whole line's key without -k; keys without modifiers took them as they were read.
    KeyField globalOrdering;
    std::optional<std::string> randomSource; // --random-source
    bool stable = false;
    bool zeroTerminated = false;
    bool merge = false; // -m: the inputs are sorted already
    bool debug = false;
    bool csv = false;
    // Resources, which never change the output: -S in bytes, -T, --parallel, --batch-size,
    // --compress-program.
    std::optional<std::uintmax_t> bufferSize;
    std::vector<std::string> temporaryDirectories;
    std::optional<std::size_t> parallel;
    std::optional<unsigned> batchSize;
    std::optional<std::string> compressProgram;
    std::vector<std::string> files; // "-" is standard input
    std::optional<std::string> files0From; // where the files were named (--files0-from)
    // --check-table: check this table file instead of sorting
    std::optional<std::string> checkTable;

    // Whether the records need the field machinery rather than the whole-line sort.
    bool usesFields() const {
        return !keyFields.empty() || separator || stable || zeroTerminated || csv || printKeys ||
               ordersBeyondText(globalOrdering) || globalOrdering.skipStartBlanks ||
               debug;
    }
};

// Options to run with, or the exit status when the command line has been fully handled
// already (--help, --version, or a usage error that has been reported).
struct ParsedCommandLine {
    std::optional<Options> options;
    int exitStatus = 0;
};

// Reads the command line as GNU sort 9.1 does, with its messages.
ParsedCommandLine parseCommandLine(int argc, const char* const* argv);

} // namespace tartivo::cli
