#include "scripts/DisagreementCause.h"

#include <algorithm>
#include <functional>
#include <string_view>

namespace tartivo::tools {

namespace {

bool inTable(char16_t u) {
    return (u >= 0x0600 && u <= 0x06FA) || u == 0x200C || u == u' ';
}
bool isIgnorable(char16_t u) {
    return u == 0x200C || u == 0x0640;
}
bool isLookAlike(char16_t u) {
    return std::u16string_view(u"\u0643\u064A\u0649\u0647\u06D5\u0629\u06C0\u0671\u0674").find(u) !=
           std::u16string_view::npos;
}
bool isDigit(char16_t u) {
    return (u >= 0x0660 && u <= 0x0669) || (u >= 0x06F0 && u <= 0x06F9);
}
bool isPunctuation(char16_t u) {
    return (u >= 0x0606 && u <= 0x060F) || u == 0x061B || (u >= 0x061D && u <= 0x061F) ||
           (u >= 0x066A && u <= 0x066D) || u == 0x06D4 || u == 0x06DE || u == 0x06E9;
}
bool isMark(char16_t u) {
    return (u >= 0x064B && u <= 0x065F) || u == 0x0670;
}
bool isHamzaForm(char16_t u) {
    return (u >= 0x0621 && u <= 0x0626) || u == 0x06C2 || u == 0x06D3;
}

// The part of a word from one unit before the first difference on.
std::u16string_view tail(const std::u16string& word, std::size_t firstDifference) {
    const std::size_t from = firstDifference == 0 ? 0 : firstDifference - 1;
    return std::u16string_view(word).substr(std::min(from, word.size()));
}

bool hasMedialYehHamza(const std::u16string& word, std::size_t from) {
    for (std::size_t i = from; i + 1 < word.size(); ++i)
        if (word[i] == 0x0626)
            return true;
    return false;
}

} // namespace

std::string likelyCause(const std::u16string& a, const std::u16string& b) {
    const auto mismatch = std::mismatch(a.begin(), a.end(), b.begin(), b.end());
    const auto p = static_cast<std::size_t>(mismatch.first - a.begin());
    const std::u16string_view ta = tail(a, p);
    const std::u16string_view tb = tail(b, p);
    const auto any = [&](const std::function<bool(char16_t)>& test) {
        return std::any_of(ta.begin(), ta.end(), test) || std::any_of(tb.begin(), tb.end(), test);
    };
    const std::size_t from = p == 0 ? 0 : p - 1;

    if (any([](char16_t u) { return !inTable(u); }))
        return "character outside the table (adds nothing to the key)";
    if (any(isIgnorable))
        return "ZWNJ or tatweel (ignorable)";
    if (hasMedialYehHamza(a, from) || hasMedialYehHamza(b, from))
        return "medial yeh with hamza sorts as hamza";
    if (any(isLookAlike))
        return "Arabic look-alike folded into the Urdu letter";
    if (any(isDigit))
        return "digits";
    if (any(isPunctuation))
        return "punctuation and symbols";
    if (any([](char16_t u) { return u == u' '; }))
        return "space";
    if (any([](char16_t u) { return u == 0x06BE; }))
        return "aspirate (letter + do-chashmi he) is a letter of its own";
    if (any(isMark))
        return "diacritic (second level)";
    if (any(isHamzaForm))
        return "hamza form";
    return "letter order";
}

} // namespace tartivo::tools
