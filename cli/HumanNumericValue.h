#pragma once

#include "cli/NumericValue.h"

#include <string>
#include <string_view>

namespace tartivo::cli {

// A key's value for -h, as GNU sort reads it: the number of -n, then the unit letter right
// after it (K or k, M, G, T, P, E, Z, Y, R, Q: orders 1 to 10; anything else 0). Numbers
// order by their unit first (negative numbers by the negated order), then as -n; a zero
// number has order 0 whatever follows it.
struct HumanNumericValue {
    int order = 0; // -10 to 10
    NumericValue number;
};

HumanNumericValue readHumanNumericValue(std::string_view text);    // UTF-8
HumanNumericValue readHumanNumericValue(std::u16string_view text); // UTF-16

int compareHumanNumeric(const HumanNumericValue& a, const HumanNumericValue& b);

// Bytes in the order of compareHumanNumeric (see appendNumericSortKey).
void appendHumanNumericSortKey(const HumanNumericValue& value, std::string& out);

} // namespace tartivo::cli
