#pragma once

#include "ScratchFolder.h"

#include <string>
#include <vector>

namespace tartivo::cli::testing {

using tartivo::testing::ScratchFolder;

struct ProgramResult {
    int exitStatus = -1; // -1 when the program did not exit normally
    std::string out;
    std::string err;
};

struct ProgramRequest {
    std::vector<std::string> args; // after the program name; passed as they are, no shell
    std::string input;             // standard input
    std::string workingDir;        // empty: the test's own
    std::vector<std::string> extraEnvironment; // NAME=VALUE, added to the test's own
};

// Runs program with posix_spawn and waits for it.
ProgramResult runProgram(const std::string& program, const ProgramRequest& request);

// Runs the built tartivo-sort.
ProgramResult runSort(const ProgramRequest& request);
ProgramResult runSort(const std::vector<std::string>& args, const std::string& input = {});

std::string sortProgramPath();

} // namespace tartivo::cli::testing
