#pragma once

#include "tartivo/Collator.h"

#include <string>

namespace tartivo {

// The options as the collator reads them: the older names (levels, dictionaryOrder) agree
// with the newer ones. Throws std::invalid_argument for values outside their names and
// for names that disagree.
CollatorOptions settledOptions(CollatorOptions options);

// Names the settled options in the version, so that keys built under other options never
// pass for these. Keys of the older options keep their older names.
std::string optionsTag(const CollatorOptions& options);

} // namespace tartivo
