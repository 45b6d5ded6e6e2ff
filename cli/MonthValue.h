#pragma once

#include <string>
#include <string_view>

namespace tartivo::cli {

// A key's month for -M, 1 to 12, or 0 when it names none. As GNU sort in the C locale:
// after leading blanks (space, TAB, LF), the key starts with JAN, FEB, ... DEC in any case
// (JANUARY is January). The Urdu month names count as well: جنوری فروری مارچ اپریل مئی
// جون جولائی اگست ستمبر اکتوبر نومبر دسمبر, with Arabic yeh and kaf (ي ك) read as the Urdu
// ی and ک.
int readMonth(std::string_view text);    // UTF-8
int readMonth(std::u16string_view text); // UTF-16

// One byte in the order of months, text without one first.
inline void appendMonthSortKey(int month, std::string& out) {
    out.push_back(static_cast<char>(0x02 + month));
}

} // namespace tartivo::cli
