#pragma once

#include <cstddef>

namespace tartivo::cli {

// One -k KEYDEF, F[.C][OPTS][,F[.C][OPTS]], with GNU sort's meaning: the key starts at
// character startChar of field startField and ends after character endChar of field
// endField (endChar 0: at the field's end; endField 0: at the end of the record). Fields
// and characters count from 1; characters are Unicode characters.
struct KeyField {
    std::size_t startField = 1;
    std::size_t startChar = 1;
    std::size_t endField = 0;
    std::size_t endChar = 0;
    bool skipStartBlanks = false; // b on the start position
    bool skipEndBlanks = false;   // b on the end position
    bool reverse = false;         // r
    bool numeric = false;         // n: the leading number
    bool dictionary = false;      // d: punctuation and symbols add nothing
    bool ignoreCase = false;      // f
    bool nonPrinting = false;     // i: only printing characters count
    bool generalNumeric = false;  // g
    bool humanNumeric = false;    // h
    bool month = false;           // M
    bool random = false;          // R
    bool version = false;         // V: digit runs compare by value, the rest as text

    // A key without any modifier takes the global ones, as in GNU sort.
    bool hasModifiers() const {
        return skipStartBlanks || skipEndBlanks || reverse || numeric || dictionary || ignoreCase ||
               nonPrinting || generalNumeric || humanNumeric || month || random || version;
    }
};

// How a key's text is compared: as text in Urdu order (d, f, i and V choose how), or by the
// value that n, g, h, M or R reads from it. The parser lets a key have one of these at most.
enum class KeyKind { text, numeric, generalNumeric, humanNumeric, month, random };

inline KeyKind kindOf(const KeyField& key) {
    if (key.numeric)
        return KeyKind::numeric;
    if (key.generalNumeric)
        return KeyKind::generalNumeric;
    if (key.humanNumeric)
        return KeyKind::humanNumeric;
    if (key.month)
        return KeyKind::month;
    if (key.random)
        return KeyKind::random;
    return KeyKind::text;
}

// Whether a key orders by more than its plain text in Urdu order: any ordering letter but
// b and r.
inline bool ordersBeyondText(const KeyField& key) {
    return key.numeric || key.dictionary || key.ignoreCase || key.nonPrinting ||
           key.generalNumeric || key.humanNumeric || key.month || key.random || key.version;
}

} // namespace tartivo::cli
