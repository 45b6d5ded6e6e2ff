#pragma once

#include "tartivo/Collator.h"

#include <optional>
#include <string>
#include <string_view>

namespace tartivo::sqlite {

// Options written as text (tartivo_load_collation's third argument, urdu_key's second):
// words separated by spaces or commas, over `defaults`:
//   strength=primary|secondary|tertiary|quaternary|identical, or the strength alone;
//   alternate=non-ignorable|shifted, or `shifted`; case_first=off|lower|upper; numeric;
//   the older levels=1|2|3 (1 and 2 set the strength, 3 leaves it) and dictionary_order
//   (shifted). nullopt, with `error` saying why, for anything else.
std::optional<CollatorOptions> optionsFromText(std::string_view text, std::string& error,
                                               CollatorOptions defaults = {});

} // namespace tartivo::sqlite
