#pragma once

#include <optional>
#include <string>
#include <vector>

namespace tartivo::grep {

inline constexpr const char* programName = "tartivo-grep";

// The exit statuses of GNU grep.
inline constexpr int exitMatch = 0;
inline constexpr int exitNoMatch = 1;
inline constexpr int exitTrouble = 2;

struct GrepOptions {
    int strength = 1; // levels compared: 1 primary, 2 secondary, 3 tertiary
    bool ignoreCase = false;
    bool wholeWord = false;
    bool count = false;
    bool lineNumbers = false;
    bool onlyMatching = false;
    bool filesWithMatches = false;
    bool recursive = false;
    bool color = false;
    std::vector<std::string> patterns; // PATTERN split at its line feeds
    std::vector<std::string> files;
    bool filesImplied = false; // no FILE was named: '.' is searched, named without "./"
};

// The options, or the exit status when the command line says to stop (help, version,
// or a usage error already reported on standard error).
struct ParsedCommandLine {
    std::optional<GrepOptions> options;
    int exitStatus = exitMatch;
};

// `standardOutputIsTerminal` decides --color=auto.
ParsedCommandLine parseGrepCommandLine(int argc, char** argv, bool standardOutputIsTerminal);

} // namespace tartivo::grep
