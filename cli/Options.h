#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tartivo::cli {

struct Options {
    std::optional<std::string> table;  // none: the working directory's, else the shipped one
    std::optional<std::string> output; // none: standard output
    bool reverse = false;
    bool unique = false;
    bool keys = false;
    bool check = false;
    int32_t levels = 3;
    std::vector<std::string> files; // "-" is standard input
    // --check-table: check this table file instead of sorting
    std::optional<std::string> checkTable;
};

// Options to run with, or the exit status when the command line has been fully handled
// already (--help, --version, or a usage error that has been reported).
struct ParsedCommandLine {
    std::optional<Options> options;
    int exitStatus = 0;
};

ParsedCommandLine parseCommandLine(int argc, const char* const* argv);

} // namespace tartivo::cli
