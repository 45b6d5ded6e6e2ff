#pragma once

#include <string>

namespace tartivo::cli {

// The folder of the running program's executable, or "." when it cannot be told.
std::string executableDirectory();

} // namespace tartivo::cli
