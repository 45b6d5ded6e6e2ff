#pragma once

#include "cli/KeyField.h"

#include <string>
#include <string_view>
#include <variant>

namespace tartivo::cli {

// Parses a -k argument; on failure, the message GNU sort gives for it (without the
// program name), such as "field number is zero: invalid key definition '0'".
std::variant<KeyField, std::string> parseKeyDefinition(std::string_view definition);

} // namespace tartivo::cli
