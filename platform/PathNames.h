#pragma once

#include <string_view>

namespace tartivo::platform {

// The position of the last folder separator in a path ('/' on POSIX; '/' or '\' on Windows),
// or npos when it has none.
std::size_t lastSeparator(std::string_view path);

} // namespace tartivo::platform
