#pragma once

#include "tartivo/Collator.h"

#include <cstdint>
#include <string>
#include <vector>

namespace tartivo::web {

// A collator as JavaScript holds it: the public Collator, and the last key and matches it
// asked for, kept until JavaScript has copied them out.
struct WebCollator {
    Collator collator;
    std::string key;
    std::vector<uint32_t> matches; // start, end, start, end, ... in UTF-16 units
};

} // namespace tartivo::web
