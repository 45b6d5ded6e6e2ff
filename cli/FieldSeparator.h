#pragma once

#include <string>
#include <string_view>
#include <variant>

namespace tartivo::cli {

// Reads a -t argument: exactly one Unicode character (UTF-8), such as TAB or ','.
// On failure, the message GNU sort gives ("empty tab", "multi-character tab 'ab'").
std::variant<char32_t, std::string> parseFieldSeparator(std::string_view argument);

} // namespace tartivo::cli
