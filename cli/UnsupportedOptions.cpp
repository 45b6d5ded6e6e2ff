/*
 * Walks a table of option flags paired with their names and returns the name of the first one set,
 * in table order.
 */
#include "cli/UnsupportedOptions.h"

#include "cli/Options.h"

#include <utility>

namespace tartivo::cli {

std::optional<std::string> unsupportedOption(const Options& options) {
    const std::pair<bool, const char*> pending[] = {
        {options.debug, "--debug"},
    };
    for (const auto& [given, name] : pending)
        if (given)
            return std::string(name);
    return std::nullopt;
}

} // namespace tartivo::cli
