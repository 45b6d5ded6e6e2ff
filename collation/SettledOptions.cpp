/*
 * Brings the older and newer names of the collator's options into agreement, and writes settled
 * options as a short text tag. Options go through settledOptions first, because optionsTag reads
 * only the newer names besides the level count.
 */
#include "collation/SettledOptions.h"

#include <algorithm>
#include <stdexcept>

namespace tartivo {

// Levels 3 with numeric and shifted gives "levels3.numeric.dictionary". Quaternary and identical
// need parts of their own because both settle to three levels.
std::string optionsTag(const CollatorOptions& options) {
    std::string tag = "levels" + std::to_string(options.levels);
    if (options.strength == Strength::quaternary)
        tag += ".quaternary";
    if (options.strength == Strength::identical)
        tag += ".identical";
    if (options.numeric)
        tag += ".numeric";
    if (options.alternate == Alternate::shifted)
        tag += ".dictionary";
    if (options.caseFirst == CaseFirst::lower)
        tag += ".lowerfirst";
    if (options.caseFirst == CaseFirst::upper)
        tag += ".upperfirst";
    return tag;
}

namespace {

[[noreturn]] void refuse(const char* what) {
    throw std::invalid_argument(what);
}

} // namespace

CollatorOptions settledOptions(CollatorOptions options) {
    if (options.levels < 1 || options.levels > 3)
        refuse("levels must be 1, 2 or 3");
    const auto strength = static_cast<int>(options.strength);
    if (strength < 1 || strength > 5)
        refuse("strength must be primary, secondary, tertiary, quaternary or identical");
    if (options.caseFirst != CaseFirst::off && options.caseFirst != CaseFirst::lower &&
        options.caseFirst != CaseFirst::upper)
        refuse("caseFirst must be off, lower or upper");
    if (options.alternate != Alternate::nonIgnorable && options.alternate != Alternate::shifted)
        refuse("alternate must be non-ignorable or shifted");
    // Levels 3 and tertiary strength count as not chosen, so the other name decides. Levels 2 with
    // tertiary becomes secondary, levels 2 with primary is refused, and levels 3 with primary
    // passes and ends as levels 1 below.
    if (options.levels != 3) {
        if (options.strength != Strength::tertiary && strength != options.levels)
            refuse("levels and strength disagree");
        options.strength = static_cast<Strength>(options.levels);
    }
    options.levels = std::min(static_cast<int>(options.strength), 3);
    // Either name alone is enough to turn shifting on; dictionaryOrder beside non-ignorable is not
    // refused.
    if (options.dictionaryOrder)
        options.alternate = Alternate::shifted;
    options.dictionaryOrder = options.alternate == Alternate::shifted;
    return options;
}

} // namespace tartivo
