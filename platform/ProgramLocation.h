#pragma once

#include <string>

namespace tartivo::platform {

// The folder of the shared object or program that holds the core, or "" when unknown: a
// Python module or SQLite extension finds its table beside itself.
std::string folderOfThisBinary();

} // namespace tartivo::platform
