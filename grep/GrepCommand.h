#pragma once

#include "grep/GrepOptions.h"

namespace tartivo::grep {

// Searches every FILE as the options say, printing what GNU grep -F prints; returns its
// exit status.
int runGrep(const GrepOptions& options);

} // namespace tartivo::grep
