#pragma once

#include <string_view>

namespace tartivo::cli {

inline constexpr std::string_view programName = "tartivo-sort";

// Writes "tartivo-sort: <message>" and a line end to standard error in one write, so
// messages of parallel runs do not interleave.
void reportError(std::string_view message);

} // namespace tartivo::cli
