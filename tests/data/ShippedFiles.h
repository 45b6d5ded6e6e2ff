#pragma once

#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace tartivo::shipped {

// The whole file as bytes; a missing file fails the test that asked for it.
inline std::string readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot open " + path);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// UTF-8 to UTF-16 (the word lists are UTF-8; characters beyond the BMP become surrogate
// pairs). Malformed input is not expected in the shipped lists and throws.
inline std::u16string utf8ToUtf16(const std::string& bytes) {
    std::u16string out;
    std::size_t i = 0;
    while (i < bytes.size()) {
        const auto lead = static_cast<unsigned char>(bytes[i]);
        std::size_t extra = 0;
        char32_t cp = 0;
        if (lead < 0x80) {
            cp = lead;
        } else if ((lead & 0xE0) == 0xC0) {
            extra = 1;
            cp = lead & 0x1Fu;
        } else if ((lead & 0xF0) == 0xE0) {
            extra = 2;
            cp = lead & 0x0Fu;
        } else if ((lead & 0xF8) == 0xF0) {
            extra = 3;
            cp = lead & 0x07u;
        } else {
            throw std::runtime_error("bad UTF-8 lead byte");
        }
        if (i + extra >= bytes.size())
            throw std::runtime_error("truncated UTF-8");
        for (std::size_t k = 1; k <= extra; ++k) {
            const auto next = static_cast<unsigned char>(bytes[i + k]);
            if ((next & 0xC0) != 0x80)
                throw std::runtime_error("bad UTF-8 continuation byte");
            cp = (cp << 6) | (next & 0x3Fu);
        }
        i += extra + 1;
        if (cp >= 0x10000) {
            cp -= 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(cp));
        }
    }
    return out;
}

// The non-empty lines of a UTF-8 word list, one word a line.
inline std::vector<std::u16string> readWordList(const std::string& path) {
    std::vector<std::u16string> words;
    std::u16string current;
    for (char16_t unit : utf8ToUtf16(readBytes(path))) {
        if (unit == u'\n') {
            if (!current.empty())
                words.push_back(current);
            current.clear();
        } else if (unit != u'\r') {
            current.push_back(unit);
        }
    }
    if (!current.empty())
        words.push_back(current);
    return words;
}

} // namespace tartivo::shipped
