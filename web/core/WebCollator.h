#pragma once

#include "tartivo/Collator.h"

#include <string>

namespace tartivo::web {

// A collator as JavaScript holds it: the public Collator, and the last key it asked for,
// kept until JavaScript has copied it out.
struct WebCollator {
    Collator collator;
    std::string key;
};

} // namespace tartivo::web
