/*
 * Turns the bytes of an input into UTF-16 units appended to the caller's string, validating them
 * on the way. appendDecodedText chooses the encoding from a leading byte order mark, drops the
 * mark and passes the rest to appendUtf16 or, without a UTF-16 mark, to appendUtf8. Both size the
 * string before they fill it through a raw pointer. On an error both cut it back to its earlier
 * length and return a reason with a line number, counted from 1 within these bytes.
 */
#include "cli/TextDecoding.h"

#include "sorting/HugePageAdvice.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>

namespace tartivo::cli {

namespace {

constexpr std::string_view utf8Mark = "\xEF\xBB\xBF";
constexpr std::string_view utf16LittleMark = "\xFF\xFE";
constexpr std::string_view utf16BigMark = "\xFE\xFF";

template <typename Unit> std::size_t lineAt(const Unit* begin, const Unit* position) {
    return 1 + static_cast<std::size_t>(std::count(begin, position, Unit('\n')));
}

// UTF-16 units that valid UTF-8 decodes to: one per sequence, two for the four-byte
// sequences outside the Basic Multilingual Plane. Invalid bytes only ever count more
// units than a decoder writes before it stops at them.
std::size_t utf16LengthOf(const unsigned char* begin, const unsigned char* end) {
    std::size_t units = 0;
    // Each byte that is not a continuation counts one, and a lead of F0 or more counts another: D8
    // A7 gives 1, F0 9F 98 80 gives 2.
    for (const unsigned char* p = begin; p != end; ++p)
        units +=
            static_cast<std::size_t>((*p & 0xC0) != 0x80) + static_cast<std::size_t>(*p >= 0xF0);
    return units;
}

bool isContinuation(unsigned char byte) {
    return (byte & 0xC0) == 0x80;
}

std::optional<DecodeError> appendUtf8(std::string_view bytes, std::u16string& out) {
    const auto* begin = reinterpret_cast<const unsigned char*>(bytes.data());
    const auto* end = begin + bytes.size();
    const std::size_t start = out.size();
    const std::size_t count = utf16LengthOf(begin, end);
    out.reserve(start + count + 1); // room for a final line end without a copy
    // The advice comes before resize, which is what first writes to the newly reserved units.
    adviseHugePages(out.data(), out.capacity() * sizeof(char16_t));
    out.resize(start + count);
    char16_t* target = out.data() + start;

    // Strict UTF-8: no overlong forms, no encoded surrogates, nothing above U+10FFFF.
    // Most Urdu text is two-byte sequences and ASCII line ends, which come first.
    const unsigned char* p = begin;
    const char* reason = nullptr;
    while (p != end) {
        const unsigned char lead = *p;
        const auto left = static_cast<std::size_t>(end - p);
        // Leads C0 and C1 could only start overlong forms of ASCII, so the range opens at C2. D8
        // A7 gives 0x600 | 0x27 = 0x627.
        if (lead >= 0xC2 && lead < 0xE0) {
            if (left < 2 || !isContinuation(p[1])) {
                reason = "invalid UTF-8";
                break;
            }
            *target++ = static_cast<char16_t>(((lead & 0x1F) << 6) | (p[1] & 0x3F));
            p += 2;
        } else if (lead < 0x80) {
            if (lead == 0) {
                reason = "NUL character in text";
                break;
            }
            *target++ = lead;
            ++p;
        } else if (lead >= 0xE0 && lead < 0xF0) {
            if (left < 3 || !isContinuation(p[1]) || !isContinuation(p[2])) {
                reason = "invalid UTF-8";
                break;
            }
            const auto code =
                static_cast<char32_t>(((lead & 0x0F) << 12) | ((p[1] & 0x3F) << 6) | (p[2] & 0x3F));
            // E0 80 AF, an overlong form of 0x2F, fails the first test; the second refuses
            // surrogates encoded as three bytes.
            if (code < 0x800 || (code >= 0xD800 && code <= 0xDFFF)) {
                reason = "invalid UTF-8";
                break;
            }
            *target++ = static_cast<char16_t>(code);
            p += 3;
        } else if (lead >= 0xF0 && lead < 0xF5) {
            if (left < 4 || !isContinuation(p[1]) || !isContinuation(p[2]) ||
                !isContinuation(p[3])) {
                reason = "invalid UTF-8";
                break;
            }
            const auto code = static_cast<char32_t>(((lead & 0x07) << 18) | ((p[1] & 0x3F) << 12) |
                                                    ((p[2] & 0x3F) << 6) | (p[3] & 0x3F));
            // F4 90 80 80 gives 0x110000 and is refused. In the split below, 0xD7C0 is 0xD800 -
            // (0x10000 >> 10), so U+1F600 becomes D83D DE00.
            if (code < 0x10000 || code > 0x10FFFF) {
                reason = "invalid UTF-8";
                break;
            }
            *target++ = static_cast<char16_t>(0xD7C0 + (code >> 10));
            *target++ = static_cast<char16_t>(0xDC00 | (code & 0x3FF));
            p += 4;
        } else {
            reason = "invalid UTF-8"; // a stray continuation byte, C0, C1 or F5..FF
            break;
        }
    }
    // After an error p still points at the lead of the bad sequence, which fixes the line. Without
    // one, the units written match the count exactly and no trimming is needed.
    if (reason != nullptr) {
        out.resize(start);
        return DecodeError{reason, lineAt(begin, p)};
    }
    return std::nullopt;
}

bool isHighSurrogate(char16_t unit) {
    return unit >= 0xD800 && unit <= 0xDBFF;
}
bool isLowSurrogate(char16_t unit) {
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

std::optional<DecodeError> appendUtf16(std::string_view bytes, bool bigEndian,
                                       std::u16string& out) {
    const std::size_t start = out.size();
    const std::size_t count = bytes.size() / 2;
    out.reserve(start + count + 1);
    adviseHugePages(out.data(), out.capacity() * sizeof(char16_t));
    out.resize(start + count);
    char16_t* units = out.data() + start;
    // Copied rather than read in place, as the bytes need not be aligned for char16_t. An odd last
    // byte is left out here and reported below.
    std::memcpy(units, bytes.data(), count * 2);
    // True when the text's byte order differs from the machine's: on a little-endian one,
    // big-endian 06 27 loads as 0x2706 and is swapped to 0x0627.
    if (bigEndian != (std::endian::native == std::endian::big)) {
        for (std::size_t i = 0; i < count; ++i)
            units[i] = static_cast<char16_t>((units[i] >> 8) | (units[i] << 8));
    }
    std::optional<DecodeError> error;
    for (std::size_t i = 0; i < count && !error; ++i) {
        const char16_t unit = units[i];
        if (unit == 0)
            error = DecodeError{"NUL character in text", lineAt(units, units + i)};
        else if (isHighSurrogate(unit) && i + 1 < count && isLowSurrogate(units[i + 1]))
            ++i;
        else if (isHighSurrogate(unit) || isLowSurrogate(unit))
            error = DecodeError{"unpaired UTF-16 surrogate", lineAt(units, units + i)};
    }
    // Tested last, so that a fault earlier in the text is the one reported.
    if (!error && bytes.size() % 2 != 0)
        error = DecodeError{"UTF-16 text ends in half a code unit", lineAt(units, units + count)};
    if (error)
        out.resize(start);
    return error;
}

} // namespace

// Hand-written rather than utfcpp's find_invalid and utf8to16: validating and converting
// in one pass measured about twice as fast on a million-line Urdu word list.
std::optional<DecodeError> appendDecodedText(std::string_view bytes, std::u16string& out) {
    // Neither FF nor FE occurs in valid UTF-8, so these marks cannot be mistaken for the start of
    // such text.
    if (bytes.starts_with(utf16LittleMark))
        return appendUtf16(bytes.substr(utf16LittleMark.size()), false, out);
    if (bytes.starts_with(utf16BigMark))
        return appendUtf16(bytes.substr(utf16BigMark.size()), true, out);
    if (bytes.starts_with(utf8Mark))
        bytes.remove_prefix(utf8Mark.size());
    return appendUtf8(bytes, out);
}

} // namespace tartivo::cli
