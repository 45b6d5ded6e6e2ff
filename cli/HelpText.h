#pragma once

#include <string>

namespace tartivo::cli {

// What --help prints: every option, in GNU sort's order, then tartivo-sort's own.
std::string helpText();

} // namespace tartivo::cli
