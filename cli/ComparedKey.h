#pragma once

#include "collation/IdenticalLevel.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace tartivo::cli {

// The pieces of a record's compared key, as bytes whose plain byte order is the sort's
// order. Each piece is appended to out; a collation key is closed with closeKey.

// Turns the bytes from out[from] upside down, for a reversed piece.
inline void invertFrom(std::string& out, std::size_t from) {
    for (std::size_t i = from; i < out.size(); ++i)
        out[i] = static_cast<char>(~static_cast<unsigned char>(out[i]));
}

} // namespace tartivo::cli
