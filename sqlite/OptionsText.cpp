#include "OptionsText.h"

#include <algorithm>

namespace tartivo::sqlite {

std::optional<CollatorOptions> optionsFromText(std::string_view text, std::string& error) {
    CollatorOptions options;
    constexpr std::string_view separators = " \t\n,";
    for (std::size_t start = text.find_first_not_of(separators); start != std::string_view::npos;
         start = text.find_first_not_of(separators, start)) {
        const std::size_t end = std::min(text.find_first_of(separators, start), text.size());
        const std::string_view word = text.substr(start, end - start);
        start = end;
        if (word == "numeric") {
            options.numeric = true;
        } else if (word == "dictionary_order") {
            options.dictionaryOrder = true;
        } else if (word == "levels=1" || word == "levels=2" || word == "levels=3") {
            options.levels = word.back() - '0';
        } else {
            error = "unknown option '" + std::string(word) +
                    "' (options: levels=1, levels=2, levels=3, numeric, dictionary_order)";
            return std::nullopt;
        }
    }
    return options;
}

} // namespace tartivo::sqlite
