#include "cli/UnsupportedOptions.h"

#include "cli/Options.h"

#include <utility>

namespace tartivo::cli {

std::optional<std::string> unsupportedOption(const Options& options) {
    // An ordering given globally or to any key.
    const auto anyKey = [&options](bool KeyField::*modifier) {
        for (const KeyField& key : options.keyFields)
            if (key.*modifier)
                return true;
        return false;
    };
    const std::pair<bool, const char*> pending[] = {
        {options.ignoreLeadingBlanks && options.keyFields.empty(), "-b (--ignore-leading-blanks) without -k"},
        {options.ignoreCase || anyKey(&KeyField::ignoreCase), "-f (--ignore-case)"},
        {options.nonPrinting || anyKey(&KeyField::nonPrinting), "-i (--ignore-nonprinting)"},
        {options.generalNumeric || anyKey(&KeyField::generalNumeric), "-g (--general-numeric-sort)"},
        {options.humanNumeric || anyKey(&KeyField::humanNumeric), "-h (--human-numeric-sort)"},
        {options.month || anyKey(&KeyField::month), "-M (--month-sort)"},
        {options.random || anyKey(&KeyField::random), "-R (--random-sort)"},
        {options.version || anyKey(&KeyField::version), "-V (--version-sort)"},
        {options.separator == U'\0', "-t '\\0' (a NUL field separator)"},
    };
    for (const auto& [given, name] : pending)
        if (given)
            return std::string(name);
    return std::nullopt;
}

} // namespace tartivo::cli
