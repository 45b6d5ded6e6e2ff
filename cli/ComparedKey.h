#pragma once

#include "collation/IdenticalLevel.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace tartivo::cli {

// The pieces of a record's compared key, as bytes whose plain byte order is the sort's
// order. Each piece is appended to out.

// Closes a collation key that starts at out[from]: the bytes 0 and 1 become 1 1 and 1 2,
// and a 0 ends the key, so that a key sorts before every longer key it begins and the
// next piece never decides between keys of different lengths. The shipped table writes
// neither byte, so this costs one scan.
inline void closeKey(std::string& out, std::size_t from) {
    std::size_t low = from;
    while (low < out.size() && static_cast<unsigned char>(out[low]) > 1)
        ++low;
    if (low < out.size()) {
        std::string escaped;
        for (std::size_t i = low; i < out.size(); ++i) {
            const auto byte = static_cast<unsigned char>(out[i]);
            if (byte <= 1) {
                escaped.push_back('\x01');
                escaped.push_back(static_cast<char>(byte + 1));
            } else {
                escaped.push_back(static_cast<char>(byte));
            }
        }
        out.resize(low);
        out += escaped;
    }
    out.push_back('\0');
}

// Turns the bytes from out[from] upside down, for a reversed piece.
inline void invertFrom(std::string& out, std::size_t from) {
    for (std::size_t i = from; i < out.size(); ++i)
        out[i] = static_cast<char>(~static_cast<unsigned char>(out[i]));
}

} // namespace tartivo::cli
