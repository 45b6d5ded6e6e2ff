#pragma once

#include "collation/CollationTable.h"

namespace tartivo {

// Whether the table gives some letter an element. The loader reads almost any file that
// has a byte before its first '=' without complaint; a "table" that weighs no letter would
// sort by code units unnoticed, so the programs that take a user's table refuse it.
inline bool weighsSomeLetter(const CollationTable& table) {
    for (char16_t unit = 0x600; unit <= 0x6FA; ++unit) {
        if (const auto* list = table.listFor(unit); list != nullptr && !list->empty())
            return true;
    }
    return false;
}

} // namespace tartivo
