#pragma once

#include <optional>
#include <string>

namespace tartivo::cli {

struct Options;

// The first option given that the sort cannot carry out yet, as it is named in messages
// ("-m (--merge)"), or none. Such an option is refused rather than ignored.
std::optional<std::string> unsupportedOption(const Options& options);

} // namespace tartivo::cli
