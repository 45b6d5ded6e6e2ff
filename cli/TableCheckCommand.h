#pragma once

#include <string>

namespace tartivo::cli {

// tartivo-sort --check-table FILE: prints each finding of the table checker as
// "FILE:LINE: ..." on standard output. Exit status 0 when the table is clean, 1 when
// anything was reported, 2 when the file cannot be read.
int runTableCheckCommand(const std::string& path);

} // namespace tartivo::cli
