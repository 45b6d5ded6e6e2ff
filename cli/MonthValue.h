#pragma once

#include <string_view>

namespace tartivo::cli {

// A key's month for -M, 1 to 12, or 0 when it names none. As GNU sort in the C locale:
// after leading blanks (space, TAB, LF), the key starts with JAN, FEB, ... DEC in any case
// (JANUARY is January). The Urdu month names count as well: جنوری فروری مارچ اپریل مئی
// جون جولائی اگست ستمبر اکتوبر نومبر دسمبر, with Arabic yeh and kaf (ي ك) read as the Urdu
// ی and ک.
int readMonth(std::string_view text);    // UTF-8
int readMonth(std::u16string_view text); // UTF-16

} // namespace tartivo::cli
