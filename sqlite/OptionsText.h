#pragma once

#include "tartivo/Collator.h"

#include <optional>
#include <string>
#include <string_view>

namespace tartivo::sqlite {

// The options of tartivo_load_collation's third argument: words separated by spaces or
// commas, each `levels=1`, `levels=2`, `levels=3`, `numeric` or `dictionary_order`; the
// defaults are those of CollatorOptions. nullopt, with `error` saying why, for anything else.
std::optional<CollatorOptions> optionsFromText(std::string_view text, std::string& error);

} // namespace tartivo::sqlite
