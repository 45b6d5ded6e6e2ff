#pragma once

#include "io/TextDecoding.h"

#include <optional>
#include <string>
#include <string_view>

namespace tartivo {

// The text of a word file as the dialogs take it: UTF-8 with or without a byte-order mark, or
// UTF-16 with one, decoded into out with its CR LF line ends read as LF (a CR elsewhere stays,
// as part of its word). On an error out is left empty.
std::optional<DecodeError> decodeWordFile(std::string_view bytes, std::u16string& out);

} // namespace tartivo
