#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace tartivo::cli {

// Bytes that the UTF-8 form of valid UTF-16 text takes.
std::size_t utf8Length(std::u16string_view text);

// Writes the UTF-8 form of valid UTF-16 text (surrogates only in pairs) at out; returns
// the end of what it wrote, utf8Length(text) bytes on.
char* writeUtf8(std::u16string_view text, char* out);

// The UTF-8 form of valid UTF-16 text.
std::string toUtf8(std::u16string_view text);

} // namespace tartivo::cli
