#include "collation/CollationTable.h"

namespace tartivo {

CollationTable::CollationTable() {
    listIndex.fill(-1);
    prepareSteps();
}

} // namespace tartivo
