#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace tartivo::tools {

// Whether Tartivo puts the first word before the second.
using TartivoOrder = std::function<bool(const std::u16string&, const std::u16string&)>;

// The deliberate rule of Tartivo's table (or gap of its engine) that most likely puts two
// words, neighbours in ICU's order, the other way round. Looks at where the words first
// differ, with one unit of context before it for contractions, and up to the next space.
// Where a difference that ICU weighs only at a lower level (Latin case or accents, the script
// of a digit) comes before the first-level one, Tartivo's order of the words without it tells
// which of the two is the cause.
std::string likelyCause(const std::u16string& icuFirst, const std::u16string& icuSecond,
                        const TartivoOrder& tartivoPutsFirst);

// Whether a cause that likelyCause names is a deliberate rule of ours, documented in
// docs/collation.md, rather than a gap.
bool isDeliberateRule(std::string_view cause);

} // namespace tartivo::tools
