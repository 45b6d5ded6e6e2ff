/*
 * Asks the table's data for a non-empty list in U+0600..U+06FA.
 */
#include "collation/TableValidity.h"

#include "collation/CollationTable.h"

namespace tartivo {

bool weighsSomeLetter(const CollationTable& table) {
    return table.data().weighsSomeLetter();
}

} // namespace tartivo
