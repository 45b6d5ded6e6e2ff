#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

namespace tartivo::cli {

// How GNU's xstrtoumax judged an argument.
enum class NumberArgument { ok, invalid, invalidSuffix, tooLarge };

// An unsigned decimal argument as GNU's xstrtoumax reads it: blanks and a '+' may lead, a
// '-' may not; `suffixes` are the multiplier letters allowed after it (powers of 1024:
// k K m M g G t T P E Z Y), and a valid suffix alone counts as 1 of it.
struct ReadNumber {
    NumberArgument status = NumberArgument::invalid;
    std::uintmax_t value = 0;
    std::size_t end = 0; // where the digits (or a suffix) ended
};
ReadNumber readNumberArgument(std::string_view text, std::string_view suffixes);

// GNU's message for a failed number argument of `option` (such as "-S" or "--batch-size").
std::string numberArgumentMessage(NumberArgument status, std::string_view option,
                                  std::string_view text);

// -S/--buffer-size: bytes, with GNU sort's units (KiB without a suffix, b bytes, % of the
// physical memory, k M G T P E Z Y). On failure, GNU's message.
std::variant<std::uintmax_t, std::string> parseBufferSize(std::string_view text,
                                                          std::string_view option);

} // namespace tartivo::cli
