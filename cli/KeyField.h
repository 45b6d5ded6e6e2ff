#pragma once

#include "collation/KeyOptions.h"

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
    bool numeric = false;         // n: digit runs compare by value
    bool dictionary = false;      // d: punctuation and symbols add nothing
    bool ignoreCase = false;      // f
    bool nonPrinting = false;     // i: only printing characters count
    bool generalNumeric = false;  // g
    bool humanNumeric = false;    // h
    bool month = false;           // M
    bool random = false;          // R
    bool version = false;         // V

    KeyOptions keyOptions() const { return {numeric, dictionary}; }

    // A key without any modifier takes the global ones, as in GNU sort.
    bool hasModifiers() const {
        return skipStartBlanks || skipEndBlanks || reverse || numeric || dictionary || ignoreCase ||
               nonPrinting || generalNumeric || humanNumeric || month || random || version;
    }
};

} // namespace tartivo::cli
