#include "collation/TableValidity.h"

#include "collation/CollationTable.h"

namespace tartivo {

bool weighsSomeLetter(const CollationTable& table) {
    for (char16_t unit = 0x600; unit <= 0x6FA; ++unit) {
        if (const auto* list = table.listFor(unit); list != nullptr && !list->empty())
            return true;
    }
    return false;
}

} // namespace tartivo
