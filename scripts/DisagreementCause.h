#pragma once

#include <string>

namespace tartivo::tools {

// The deliberate rule of Tartivo's table (or gap of its engine) that most likely puts two
// words, neighbours in ICU's order, the other way round. Looks at where the words first
// differ, with one unit of context before it for contractions.
std::string likelyCause(const std::u16string& icuFirst, const std::u16string& icuSecond);

} // namespace tartivo::tools
