#pragma once

#include "cli/Options.h"

#include <string>

namespace tartivo::cli {

// Runs one sort or check with parsed options; returns the exit status. Every input and
// the table are read and checked before anything is written, so a failed run writes
// nothing to standard output and leaves the -o file untouched.
int runSortCommand(const Options& options);

} // namespace tartivo::cli
