/*
 * Reads the month that starts a key, in English or Urdu, through one template shared by UTF-8 and
 * UTF-16 text. It skips leading blanks, then tries the names month by month against the folded
 * characters that follow.
 */
#include "cli/MonthValue.h"

#include "cli/KeyCharacters.h"

#include <array>

namespace tartivo::cli {

namespace {

constexpr std::array<std::u32string_view, 12> englishMonths = {
    U"JAN", U"FEB", U"MAR", U"APR", U"MAY", U"JUN",
    U"JUL", U"AUG", U"SEP", U"OCT", U"NOV", U"DEC"};

constexpr std::array<std::u32string_view, 12> urduMonths = {
    U"\u062C\u0646\u0648\u0631\u06CC",                   // جنوری
    U"\u0641\u0631\u0648\u0631\u06CC",                   // فروری
    U"\u0645\u0627\u0631\u0686",                         // مارچ
    U"\u0627\u067E\u0631\u06CC\u0644",                   // اپریل
    U"\u0645\u0626\u06CC",                               // مئی
    U"\u062C\u0648\u0646",                               // جون
    U"\u062C\u0648\u0644\u0627\u0626\u06CC",             // جولائی
    U"\u0627\u06AF\u0633\u062A",                         // اگست
    U"\u0633\u062A\u0645\u0628\u0631",                   // ستمبر
    U"\u0627\u06A9\u062A\u0648\u0628\u0631",             // اکتوبر
    U"\u0646\u0648\u0645\u0628\u0631",                   // نومبر
    U"\u062F\u0633\u0645\u0628\u0631"};                  // دسمبر

// Only the text is folded, never the names, so both tables must hold folded forms: capitals,
// U+06CC and U+06A9.
char32_t folded(char32_t c) {
    if (c >= U'a' && c <= U'z')
        return c - U'a' + U'A';
    if (c == 0x064A) // Arabic yeh
        return 0x06CC;
    if (c == 0x0643) // Arabic kaf
        return 0x06A9;
    return c;
}

// Whether the text at `from` starts with name.
template <typename Unit>
bool startsWith(KeyCharacters<Unit> characters, std::u32string_view name) {
    // The reader is a by-value copy, so a failed match leaves the caller's position alone and the
    // next name starts from the same character.
    for (const char32_t expected : name) {
        if (characters.atEnd() || folded(characters.peek()) != expected)
            return false;
        characters.advance();
    }
    return true;
}

template <typename Unit> int read(std::basic_string_view<Unit> text) {
    KeyCharacters<Unit> characters(text);
    // At the end of the text peek() gives 0, which is no blank, so an empty or blank key ends the
    // loop.
    while (isKeyBlank(characters.peek()))
        characters.advance();
    // "  march" skips two blanks, matches MAR at index 2 and gives 3.
    for (std::size_t month = 0; month < 12; ++month)
        if (startsWith(characters, englishMonths[month]) || startsWith(characters, urduMonths[month]))
            return static_cast<int>(month) + 1;
    return 0;
}

} // namespace

int readMonth(std::string_view text) {
    return read(text);
}

int readMonth(std::u16string_view text) {
    return read(text);
}

} // namespace tartivo::cli
