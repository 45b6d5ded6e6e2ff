/*
 * Reads a number with the -n reader, adds a signed rank for the unit letter behind it, and
 * compares or encodes the rank before the number.
 */
#include "cli/HumanNumericValue.h"

#include "cli/KeyCharacters.h"

#include <string_view>

namespace tartivo::cli {

namespace {

int unitOrder(char32_t c) {
    if (c == U'k')
        return 1;
    constexpr std::u32string_view units = U"KMGTPEZYRQ";
    const auto at = units.find(c);
    return at == std::u32string_view::npos ? 0 : static_cast<int>(at) + 1;
}

template <typename Unit> HumanNumericValue read(std::basic_string_view<Unit> text) {
    HumanNumericValue value;
    value.number = readNumericValue(text);
    // Zero and text without a number keep order 0, so their unit letter is never looked at.
    if (value.number.isZero() || value.number.end == 0)
        return value;
    // The unit follows the number straight away (after its decimal point, if that ends it).
    KeyCharacters<Unit> rest(text.substr(value.number.end));
    const int order = unitOrder(rest.peek());
    // Negating puts larger units first below zero: -1G has order -3 and sorts before -2K with -1.
    value.order = value.number.negative ? -order : order;
    return value;
}

} // namespace

HumanNumericValue readHumanNumericValue(std::string_view text) {
    return read(text);
}

HumanNumericValue readHumanNumericValue(std::u16string_view text) {
    return read(text);
}

int compareHumanNumeric(const HumanNumericValue& a, const HumanNumericValue& b) {
    if (a.order != b.order)
        return a.order < b.order ? -1 : 1;
    return compareNumeric(a.number, b.number);
}

void appendHumanNumericSortKey(const HumanNumericValue& value, std::string& out) {
    // Orders -10 to 10 become bytes 0x16 to 0x2A, which keep their order when compared unsigned.
    out.push_back(static_cast<char>(0x20 + value.order));
    appendNumericSortKey(value.number, out);
}

} // namespace tartivo::cli
