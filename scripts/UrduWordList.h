#pragma once

#include <string>
#include <vector>

namespace tartivo::tools {

// The distinct non-empty lines of a UTF-8 word list, as UTF-16, in file order. A CR before
// the LF is dropped. Throws std::runtime_error when the file cannot be read.
std::vector<std::u16string> readWordList(const std::string& path);

std::string toUtf8(const std::u16string& text);

} // namespace tartivo::tools
