#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace tartivo {

// Why a file's bytes are not acceptable text, and on which line (counted from 1).
struct DecodeError {
    std::string reason;
    std::size_t line = 0;
};

enum class TextForm { utf8, utf16LittleEndian, utf16BigEndian };

// A file's bytes after their byte-order mark, and the form that the mark (or its absence)
// gives them: UTF-8 unless they start with a UTF-16 mark.
struct MarkedText {
    TextForm form = TextForm::utf8;
    std::string_view body;
};
MarkedText splitMark(std::string_view bytes);

// Whether UTF-8 bytes (the mark already split off) are acceptable text, without converting
// them; refuses exactly what appendDecodedText refuses, on the same line.
std::optional<DecodeError> checkUtf8(std::string_view bytes);

// Appends the text of one file to out as UTF-16. The bytes are UTF-8, a leading
// byte-order mark skipped, unless they start with the UTF-16 little- or big-endian
// byte-order mark. Leaves room for one more unit. Invalid sequences, unpaired surrogates and NUL
// characters are refused: out then keeps only what it held before.
std::optional<DecodeError> appendDecodedText(std::string_view bytes, std::u16string& out);

} // namespace tartivo
