/*
 * Converts text between bytes, UTF-16 units and 32-bit numbers, and tests and trims it. Numbers
 * are printed into a small char buffer and widened from there, while parsing goes the other way,
 * narrowing the text to bytes before reading digits. Both string trims share one template and
 * differ in their blank test. Null pointers give an empty string, or null again from the in-place
 * char trim. Nothing is kept between calls.
 */
#include "io/StringHelpers.h"

#include <cstdio>
#include <cstring>
#include <limits>
#include <utility>

namespace tartivo {

namespace {

// Bytes above 0x7F widen as signed values, giving U+FF80..U+FFFF.
char16_t widenByte(char byte) {
    return static_cast<char16_t>(static_cast<signed char>(byte));
}

// Undoes widenByte: byte 0xE9 widens to U+FFE9, whose low byte is 0xE9 again. Units that did not
// come from a byte lose their high half.
char narrowUnit(char16_t unit) {
    return static_cast<char>(static_cast<unsigned char>(unit & 0xFF));
}

bool isBlankByte(char byte) {
    return isBlankUnit(static_cast<char16_t>(byte));
}

// The C library's white space, as strtol skips it.
bool isNumberSpace(char byte) {
    return byte == ' ' || byte == '\t' || byte == '\n' || byte == '\v' || byte == '\f' ||
           byte == '\r';
}

// Trims in place: first kept to last kept, both scans stopping at the ends.
template <typename String, typename IsBlank> void trimInPlace(String& text, IsBlank isBlank) {
    // For " ab " first stops at 1 and end at 3, keeping two characters. In text of blanks alone
    // first reaches the size and end stays there, so substr gets a valid start and gives an empty
    // string.
    std::size_t first = 0;
    while (first < text.size() && isBlank(text[first])) {
        ++first;
    }
    std::size_t end = text.size();
    while (end > first && isBlank(text[end - 1])) {
        --end;
    }
    text = text.substr(first, end - first);
}

// "%i" into a buffer that holds every signed 32-bit value.
void formatNumber(char (&lineStr)[20], int32_t value) {
    // The longest result, "-2147483648", takes 12 bytes with its terminator.
    std::memset(lineStr, 0, sizeof lineStr);
    std::snprintf(lineStr, sizeof lineStr, "%i", static_cast<int>(value));
}

} // namespace

std::u16string toWideString(std::string bytes) {
    std::u16string wide;
    wide.reserve(bytes.size());
    for (const char byte : bytes) {
        wide += widenByte(byte);
    }
    return wide;
}

std::u16string charsToWideString(const char* text) {
    if (text == nullptr) {
        return {};
    }
    return toWideString(std::string(text));
}

std::string bytesToString(const char* text, int32_t maxCount) {
    std::string bytes;
    if (text == nullptr) {
        return bytes;
    }
    // The count is tested before the byte is read, so a full buffer without a terminator is not
    // read past maxCount. A zero or negative maxCount gives an empty string.
    for (int32_t i = 0; i < maxCount && text[i] != '\0'; ++i) {
        bytes += text[i];
    }
    return bytes;
}

std::u16string unitsToWideString(const char16_t* text, int32_t maxCount) {
    std::u16string wide;
    if (text == nullptr) {
        return wide;
    }
    for (int32_t i = 0; i < maxCount && text[i] != u'\0'; ++i) {
        wide += text[i];
    }
    return wide;
}

std::string toByteString(std::u16string text) {
    std::string bytes;
    bytes.reserve(text.size());
    for (const char16_t unit : text) {
        bytes += narrowUnit(unit);
    }
    return bytes;
}

std::u16string intToWideString(int32_t value) {
    char lineStr[20];
    formatNumber(lineStr, value);
    return charsToWideString(lineStr);
}

// The shift takes '0' (0x30) to U+06F0 and '7' (0x37) to U+06F7.
std::u16string intToUrduDigits(int32_t value) {
    char lineStr[20];
    formatNumber(lineStr, value);
    const std::size_t length = std::strlen(lineStr);
    std::u16string digits;
    for (std::size_t i = 0; i < length; ++i) {
        // Every character shifts alike, so a minus sign becomes U+06ED.
        digits += static_cast<char16_t>(lineStr[i] + 0x6C0);
    }
    return digits;
}

// Reads optional white space, one optional sign and then digits, stopping at the first other byte:
// " -12ab" gives -12. Text with no digits there gives 0.
int32_t wideStringToInt(std::u16string text) {
    const std::string bytes = toByteString(std::move(text));
    std::size_t i = 0;
    while (i < bytes.size() && isNumberSpace(bytes[i])) {
        ++i;
    }
    bool negative = false;
    if (i < bytes.size() && (bytes[i] == '+' || bytes[i] == '-')) {
        negative = bytes[i] == '-';
        ++i;
    }
    // Out-of-range numbers clamp to the nearest 32-bit limit, as strtol does for long.
    constexpr int64_t limit = int64_t{std::numeric_limits<int32_t>::max()} + 1;
    int64_t magnitude = 0;
    for (; i < bytes.size() && bytes[i] >= '0' && bytes[i] <= '9'; ++i) {
        // Once the magnitude exceeds the limit, further digits are skipped. It can reach at most
        // 2147483648 * 10 + 9, which fits in 64 bits however long the text is.
        if (magnitude <= limit) {
            magnitude = magnitude * 10 + (bytes[i] - '0');
        }
    }
    if (negative) {
        // Compared before narrowing, since 2147483648 does not fit int32_t: with a minus sign it
        // gives the minimum, without one 2147483647.
        return magnitude >= limit ? std::numeric_limits<int32_t>::min()
                                  : static_cast<int32_t>(-magnitude);
    }
    return magnitude >= limit ? std::numeric_limits<int32_t>::max()
                              : static_cast<int32_t>(magnitude);
}

// Accepts ASCII digits only, so a sign or the output of intToUrduDigits fails. Empty text passes.
bool isAllDigits(std::u16string text) {
    for (const char16_t unit : text) {
        if (unit < u'0' || unit > u'9') {
            return false;
        }
    }
    return true;
}

bool hasWildcard(std::u16string text) {
    return text.find_first_of(u"*?") != std::u16string::npos;
}

bool isBlankUnit(char16_t unit) {
    return unit == u'\t' || unit == u'\n' || unit == u'\r' || unit == u' ';
}

std::u16string removeBlanks(std::u16string text) {
    std::u16string kept;
    kept.reserve(text.size());
    for (const char16_t unit : text) {
        // Unlike the trims, this also drops blanks inside the text, and the zero-width non-joiner
        // and joiner, which isBlankUnit does not count as blank.
        const bool removed = unit == u' ' || unit == u'\u200C' || unit == u'\u200D' ||
                             unit == u'\r' || unit == u'\n' || unit == u'\t';
        if (!removed) {
            kept += unit;
        }
    }
    return kept;
}

// Changes the caller's string and also returns a copy of the result.
std::string trimString(std::string& text) {
    trimInPlace(text, isBlankByte);
    return text;
}

std::u16string trimWideString(std::u16string& text) {
    trimInPlace(text, isBlankUnit);
    return text;
}

char* trimChars(char* text) {
    if (text == nullptr) {
        return text;
    }
    const std::size_t length = std::strlen(text);
    std::size_t first = 0;
    while (first < length && isBlankByte(text[first])) {
        ++first;
    }
    std::size_t end = length;
    while (end > first && isBlankByte(text[end - 1])) {
        --end;
    }
    // The ranges may overlap, hence memmove. The terminator goes in afterwards, at or before the
    // old one, so the text never outgrows its buffer.
    std::memmove(text, text + first, end - first);
    text[end - first] = '\0';
    return text;
}

// Appends to target, keeping what it held: U+0627 is added as 0x2706. If both are one string, the
// swapped units follow the originals.
void swapUnitBytes(const std::u16string& source, std::u16string& target) {
    // By index and with the count taken first, so source and target may be one string.
    const std::size_t count = source.size();
    target.reserve(target.size() + count);
    for (std::size_t i = 0; i < count; ++i) {
        const char16_t unit = source[i];
        target += static_cast<char16_t>(((unit & 0xFF) << 8) | (unit >> 8));
    }
}

} // namespace tartivo
