#pragma once

#include <string>
#include <variant>
#include <vector>

namespace tartivo::cli {

// --files0-from=F: the names of the inputs, each ended by NUL (the last may lack it), read
// from F ("-": standard input). On failure, GNU sort's message: the list cannot be opened
// or read, is empty, or holds an empty name or "-" (standard input is no input then).
std::variant<std::vector<std::string>, std::string> readFileList(const std::string& listFile);

} // namespace tartivo::cli
