#pragma once

#include "sorting/HugePageAllocator.h"

#include <string>
#include <string_view>
#include <vector>

namespace tartivo::cli {

// Room for a whole input: in huge pages when large, and not zeroed before it is read into.
using ReadBuffer = std::vector<char, HugePageAllocator<char>>;

// Reads everything a descriptor delivers (a file, a pipe, a terminal) into out.
// Returns 0, or the errno of the failed read.
int readAll(int fd, ReadBuffer& out);

// Writes all of data, retrying short writes. Returns 0, or the errno of the failed write.
int writeAll(int fd, std::string_view data);

} // namespace tartivo::cli
