#pragma once

#include <array>
#include <cstdint>

namespace tartivo {

// First-level bytes that the key builder writes itself, for what no table line covers. A
// table must leave them unused; docs/collation.md explains each.
namespace reserved {
constexpr uint8_t punctuationLead = 0x57; // punctuation and symbols without a line
constexpr uint8_t numberLead = 0x62;      // a digit run read as a number (numeric option)
constexpr uint8_t digitLead = 0x63;       // a decimal digit without a line
constexpr uint8_t arabicLead = 0xFD;      // Arabic-script letters without a line
constexpr uint8_t latinLead = 0xFE;       // Latin letters without a line
constexpr uint8_t otherLead = 0xFF;       // every other character without a line
} // namespace reserved

inline constexpr std::array<uint8_t, 6> reservedPrimaryWeights{
    reserved::punctuationLead, reserved::numberLead, reserved::digitLead,
    reserved::arabicLead,      reserved::latinLead,  reserved::otherLead};

// Lower-level bytes of the key builder. Second-level ones stay above every third-level byte
// and below the space's first-level byte (0x41), so that a word sorts before its extensions.
namespace reserved {
constexpr uint8_t commonWeight = 0x05;  // a plain character on the second and third level
constexpr uint8_t upperCase = 0x0A;     // third level: a capital letter without a line
constexpr uint8_t upperFirst = 0x04;    // third level: the same, capitals first (below common)
constexpr uint8_t compatibleForm = 0x0B; // third level: a presentation form, ligature, ...
constexpr uint8_t otherDigit = 0x0C;    // third level: a decimal digit without a line
constexpr uint8_t markLead = 0x3E;      // second level: a combining mark without a line
constexpr uint8_t leadingZero = 0x3F;   // second level: one per leading zero of a number
} // namespace reserved

} // namespace tartivo
