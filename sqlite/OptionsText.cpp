/*
 * Turns an options text into a CollatorOptions value. The text is cut into words at spaces, tabs,
 * line feeds and commas, and each word is tried against the accepted forms in a fixed order,
 * changing one field of a copy of the defaults. Words apply from left to right, so a later one
 * overrides an earlier one for the same field. The first word that fits no form ends the reading
 * with an error, and nothing read before it is returned.
 */
#include "OptionsText.h"

#include <algorithm>
#include <array>
#include <utility>

namespace tartivo::sqlite {

namespace {

// Used twice: for a bare strength word and for the part after "strength=".
constexpr std::array<std::pair<std::string_view, Strength>, 5> strengths{{
    {"primary", Strength::primary},
    {"secondary", Strength::secondary},
    {"tertiary", Strength::tertiary},
    {"quaternary", Strength::quaternary},
    {"identical", Strength::identical},
}};

constexpr std::array<std::pair<std::string_view, CaseFirst>, 3> casesFirst{{
    {"off", CaseFirst::off},
    {"lower", CaseFirst::lower},
    {"upper", CaseFirst::upper},
}};

constexpr std::array<std::pair<std::string_view, Alternate>, 2> alternates{{
    {"non-ignorable", Alternate::nonIgnorable},
    {"shifted", Alternate::shifted},
}};

// The match is exact and case-sensitive, so "Primary" is not found.
template <typename Value, std::size_t count>
std::optional<Value> named(const std::array<std::pair<std::string_view, Value>, count>& names,
                           std::string_view name) {
    for (const auto& [text, value] : names) {
        if (text == name)
            return value;
    }
    return std::nullopt;
}

// The value of `word` when it is `prefix` followed by one of names.
template <typename Value, std::size_t count>
std::optional<Value> setting(std::string_view word, std::string_view prefix,
                             const std::array<std::pair<std::string_view, Value>, count>& names) {
    if (!word.starts_with(prefix))
        return std::nullopt;
    // A prefix with nothing after it, such as "strength=", leaves an empty name, which equals no
    // entry and so ends as an unknown option.
    return named(names, word.substr(prefix.size()));
}

} // namespace

std::optional<CollatorOptions> optionsFromText(std::string_view text, std::string& error,
                                               CollatorOptions defaults) {
    // A text that is empty or holds only separators skips the loop and returns these defaults
    // unchanged.
    CollatorOptions options = defaults;
    constexpr std::string_view separators = " \t\n,";
    for (std::size_t start = text.find_first_not_of(separators); start != std::string_view::npos;
         start = text.find_first_not_of(separators, start)) {
        // The last word has no separator after it, so npos is cut down to the text's length. In
        // "shifted, numeric" the words are 0 to 7 and 9 to 16; the search from 16 then ends the
        // loop.
        const std::size_t end = std::min(text.find_first_of(separators, start), text.size());
        const std::string_view word = text.substr(start, end - start);
        start = end;
        if (word == "numeric") {
            options.numeric = true;
        } else if (word == "dictionary_order") {
            options.dictionaryOrder = true;
        } else if (word == "levels=1" || word == "levels=2" || word == "levels=3") {
            // The digit itself becomes the enumerator's value, so this depends on how Strength is
            // numbered. After "primary levels=3" the strength is still primary.
            const int levels = word.back() - '0';
            if (levels < 3)
                options.strength = static_cast<Strength>(levels);
        } else if (const auto strength = named(strengths, word)) {
            options.strength = *strength;
        } else if (const auto chosen = setting(word, "strength=", strengths)) {
            options.strength = *chosen;
        } else if (const auto alternate = setting(word, "alternate=", alternates)) {
            options.alternate = *alternate;
        } else if (word == "shifted") {
            options.alternate = Alternate::shifted;
        } else if (const auto caseFirst = setting(word, "case_first=", casesFirst)) {
            options.caseFirst = *caseFirst;
        } else {
            error = "unknown option '" + std::string(word) +
                    "' (options: strength=primary|secondary|tertiary|quaternary|identical, "
                    "alternate=non-ignorable|shifted, case_first=off|lower|upper, numeric, "
                    "levels=1|2|3, dictionary_order)";
            return std::nullopt;
        }
    }
    return options;
}

} // namespace tartivo::sqlite
