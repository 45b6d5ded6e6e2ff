#pragma once

#include <string>
#include <string_view>

namespace tartivo::cli {

// Reads everything a descriptor delivers (a file, a pipe, a terminal) into out.
// Returns 0, or the errno of the failed read.
int readAll(int fd, std::string& out);

// Writes all of data, retrying short writes. Returns 0, or the errno of the failed write.
int writeAll(int fd, std::string_view data);

} // namespace tartivo::cli
