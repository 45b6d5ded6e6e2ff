#include "scripts/DisagreementCause.h"

#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/uscript.h>

#include <algorithm>
#include <functional>
#include <string_view>

namespace tartivo::tools {

namespace {

// The causes that are deliberate rules of ours (docs/collation.md says why).
constexpr std::string_view medialYehHamza = "medial yeh with hamza sorts as hamza";
constexpr std::string_view presentationForm = "Arabic presentation form or ligature";
constexpr std::string_view lookAlike = "Arabic look-alike folded into the Urdu letter";
constexpr std::string_view markTwins =
    "an ASCII mark and its Arabic twin share a first-level weight";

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
// , and ، ; and ؛ ? and ؟ . and ۔ % and ٪: one mark in two scripts, one first-level weight.
bool areMarkTwins(char16_t x, char16_t y) {
    static constexpr std::u16string_view ascii = u",;?.%";
    static constexpr std::u16string_view arabic = u"\u060C\u061B\u061F\u06D4\u066A";
    const std::size_t i = ascii.find(x);
    const std::size_t k = ascii.find(y);
    return (i != std::u16string_view::npos && arabic[i] == y) ||
           (k != std::u16string_view::npos && arabic[k] == x);
}
bool isMark(char16_t u) {
    return (u >= 0x064B && u <= 0x065F) || u == 0x0670;
}
bool isHamzaForm(char16_t u) {
    return (u >= 0x0621 && u <= 0x0626) || u == 0x06C2 || u == 0x06D3;
}

// Characters that real Urdu text brings from outside the Arabic block.
bool isPresentationForm(char16_t u) {
    return (u >= 0xFB50 && u <= 0xFDFF) || (u >= 0xFE70 && u <= 0xFEFE);
}
bool isOtherIgnorable(char16_t u) {
    return !inTable(u) && (u_hasBinaryProperty(u, UCHAR_DEFAULT_IGNORABLE_CODE_POINT) ||
                           u_charType(u) == U_CONTROL_CHAR);
}
bool isLatinLetter(char16_t u) {
    UErrorCode status = U_ZERO_ERROR;
    return u_isalpha(u) && uscript_getScript(u, &status) == USCRIPT_LATIN;
}
bool isAsciiDigit(char16_t u) {
    return u >= u'0' && u <= u'9';
}
bool isOtherPunctuation(char16_t u) {
    return !inTable(u) && (u_ispunct(u) || (U_MASK(u_charType(u)) & U_GC_S_MASK) != 0);
}

// The word from one unit before the first difference up to the next space or ASCII
// punctuation after it: the part that most likely decides the order. A single word is its
// whole tail.
std::u16string_view window(std::u16string_view word, std::size_t firstDifference) {
    const std::size_t from = std::min(firstDifference == 0 ? 0 : firstDifference - 1, word.size());
    std::size_t end = std::min(firstDifference + 1, word.size());
    while (end < word.size() && word[end] != u' ' && !isOtherPunctuation(word[end]))
        ++end;
    return word.substr(from, end - from);
}

bool hasMedialYehHamza(std::u16string_view window) {
    return window.size() > 1 &&
           std::find(window.begin(), window.end() - 1, 0x0626) != window.end() - 1;
}

// A word with less and less told apart: Latin case folded, then every digit as its ASCII
// digit, then the accents of Latin letters dropped. Other characters stay as they are, and
// every unit stays where it was.
enum class Blur { Case, DigitScript, LatinAccents };

std::u16string blurred(const std::u16string& word, Blur blur) {
    UErrorCode status = U_ZERO_ERROR;
    const icu::Normalizer2* nfd = icu::Normalizer2::getNFDInstance(status);
    std::u16string out = word;
    for (char16_t& u : out) {
        if (blur >= Blur::DigitScript && u_isdigit(u)) {
            u = static_cast<char16_t>(u'0' + u_charDigitValue(u));
        } else if (isLatinLetter(u)) {
            u = static_cast<char16_t>(u_foldCase(u, U_FOLD_CASE_DEFAULT));
            if (blur >= Blur::LatinAccents && U_SUCCESS(status))
                u = static_cast<char16_t>(nfd->normalize(icu::UnicodeString(u), status).charAt(0));
        }
    }
    return out;
}

std::size_t firstDifference(std::u16string_view a, std::u16string_view b) {
    return static_cast<std::size_t>(std::mismatch(a.begin(), a.end(), b.begin(), b.end()).first -
                                    a.begin());
}

// The lower-level difference at p: Latin case, digit script or Latin accents.
std::string lowerLevelCause(const std::u16string& a, const std::u16string& b, std::size_t p) {
    const auto sameWhen = [&](Blur blur) { return blurred(a, blur)[p] == blurred(b, blur)[p]; };
    if (sameWhen(Blur::Case))
        return "Latin case (third level)";
    if (sameWhen(Blur::DigitScript))
        return "digit script: ASCII against Urdu or Arabic-Indic digits of the same value";
    return "Latin accents (second level)";
}

} // namespace

std::string likelyCause(const std::u16string& a, const std::u16string& b,
                        const TartivoOrder& tartivoPutsFirst) {
    const std::size_t p0 = firstDifference(a, b);
    const auto anyIn = [](std::u16string_view x, std::u16string_view y,
                          const std::function<bool(char16_t)>& test) {
        return std::any_of(x.begin(), x.end(), test) || std::any_of(y.begin(), y.end(), test);
    };
    // Where the words first differ once case, digit script and Latin accents are set aside.
    const std::u16string sa = blurred(a, Blur::LatinAccents);
    const std::u16string sb = blurred(b, Blur::LatinAccents);
    const std::size_t p = firstDifference(sa, sb);
    for (const std::size_t where : {p0, p}) {
        if (anyIn(window(a, where), window(b, where), isPresentationForm))
            return std::string(presentationForm);
        if (anyIn(window(a, where), window(b, where), isOtherIgnorable))
            return "control or default-ignorable character";
    }
    if (p == sa.size() && p == sb.size())
        return lowerLevelCause(a, b, p0);
    if (p0 < p) {
        // A lower-level difference comes first, which ICU weighs less than the one at p. It is
        // the cause when Tartivo agrees with ICU once the first word has the second's start.
        const std::u16string aWithStartOfB = b.substr(0, p) + a.substr(p);
        if (tartivoPutsFirst(aWithStartOfB, b))
            return lowerLevelCause(a, b, p0) + ", ahead of a first-level difference";
    }
    if (p < sa.size() && p < sb.size() && areMarkTwins(sa[p], sb[p]))
        return std::string(markTwins);
    const std::u16string_view wa = window(sa, p);
    const std::u16string_view wb = window(sb, p);
    const auto any = [&](const std::function<bool(char16_t)>& test) { return anyIn(wa, wb, test); };
    const auto at = [&](const std::function<bool(char16_t)>& test) {
        return (p < sa.size() && test(sa[p])) || (p < sb.size() && test(sb[p]));
    };
    const auto outside = [](char16_t u) { return !inTable(u); };

    // What real text brings from outside the Arabic block: first at the difference itself,
    // then anywhere near it.
    using Test = std::function<bool(const std::function<bool(char16_t)>&)>;
    for (const Test& test : {Test(at), Test(any)}) {
        if (test(isLatinLetter)) {
            const bool latinA = p == sa.size() || isLatinLetter(sa[p]);
            const bool latinB = p == sb.size() || isLatinLetter(sb[p]);
            return latinA && latinB ? "Latin letter order"
                                    : "Latin letters against other characters (script order)";
        }
        if (test(isAsciiDigit))
            return "ASCII digits and numbers";
        if (test(isOtherPunctuation))
            return "ASCII and general punctuation and symbols";
        if (test(outside))
            return "other character outside the Arabic block";
    }
    if (any(isIgnorable))
        return "ZWNJ or tatweel (ignorable)";
    if (hasMedialYehHamza(wa) || hasMedialYehHamza(wb))
        return std::string(medialYehHamza);
    if (any(isLookAlike))
        return std::string(lookAlike);
    if (any(isDigit))
        return "Urdu and Arabic-Indic digits";
    if (any(isPunctuation))
        return "Arabic punctuation and symbols";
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

bool isDeliberateRule(std::string_view cause) {
    return cause == medialYehHamza || cause == presentationForm || cause == lookAlike ||
           cause == markTwins;
}

} // namespace tartivo::tools
