// The shipped table passes the table checker that its editors are told to run.
#include "collation/TableCheck.h"
#include "tests/data/ShippedFiles.h"

#include <gtest/gtest.h>

namespace tartivo {
namespace {

TEST(ShippedTableCheckTest, ShippedTableIsClean) {
    const std::string bytes = shipped::readBytes(TARTIVO_SHIPPED_TABLE);
    ASSERT_FALSE(bytes.empty());
    for (const TableFinding& finding : checkTable(bytes))
        ADD_FAILURE() << formatFinding("data/UrduCollationTable.txt", finding);
}

} // namespace
} // namespace tartivo
