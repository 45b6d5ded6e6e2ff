/*
 * Decodes the first UTF-8 sequence and accepts the argument only if that sequence spans all of it.
 */
#include "cli/FieldSeparator.h"

#include "io/Utf8Decoding.h"

namespace tartivo::cli {

std::variant<char32_t, std::string> parseFieldSeparator(std::string_view argument) {
    if (argument.empty())
        return std::string("empty tab");
    const Utf8Sequence first =
        decodeUtf8(reinterpret_cast<const unsigned char*>(argument.data()), argument.size());
    if (first.length == 0)
        return "invalid UTF-8 in tab '" + std::string(argument) + "'";
    // For "ab" the first sequence has length 1 but the size is 2.
    if (first.length != argument.size())
        return "multi-character tab '" + std::string(argument) + "'";
    return first.code;
}

} // namespace tartivo::cli
