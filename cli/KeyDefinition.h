#pragma once

#include "cli/KeyField.h"

#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace tartivo::cli {

// Parses a -k argument; on failure, the message GNU sort gives for it (without the
// program name), such as "field number is zero: invalid key definition '0'".
std::variant<KeyField, std::string> parseKeyDefinition(std::string_view definition);

// The obsolete key +POS1 [-POS2] (fields and characters counted from 0, POS2 the first
// character after the key), as GNU sort reads it. No key when POS1 is not one (GNU sort then
// takes the word for a file name); a message when POS2 is bad.
std::variant<std::monostate, KeyField, std::string>
parseObsoleteKey(std::string_view start, std::optional<std::string_view> end);

// Applies one ordering letter (b d f g h i M n R r V) as GNU sort does; false for any other.
// A b applies to the key's start, its end or both.
enum class BlanksAt { start, end, both };
bool applyOrderingLetter(char letter, KeyField& key, BlanksAt blanks);

// The ordering letters that GNU sort shows for a key whose comparisons cannot be combined
// ("Mn" for -k1M,1n), or none when they can.
std::optional<std::string> incompatibleOrdering(const KeyField& key);

} // namespace tartivo::cli
