#include "collation/CollationTable.h"

#include <utility>

namespace tartivo {

CollationTable::CollationTable() : data_(std::make_shared<CollationData>()), walk(*data_) {}

// The walk goes with the data it walks: a copy's walk is rebound to the shared data (the
// same object), so only the walk's own rules apply.
CollationTable::CollationTable(const CollationTable& other) : data_(other.data_), walk(other.walk) {}

CollationTable::CollationTable(CollationTable&& other) noexcept
    : data_(other.data_), walk(other.walk) {
    // A moved-from table keeps its data but no walk.
    other.walk = KeyWalk(*other.data_);
}

CollationTable& CollationTable::operator=(const CollationTable& other) {
    if (this != &other) {
        data_ = other.data_;
        walk = other.walk;
    }
    return *this;
}

CollationTable& CollationTable::operator=(CollationTable&& other) noexcept {
    if (this != &other) {
        data_ = other.data_;
        walk = other.walk;
        other.walk = KeyWalk(*other.data_);
    }
    return *this;
}

CollationData& CollationTable::ownData() {
    if (data_.use_count() > 1)
        data_ = std::make_shared<CollationData>(*data_);
    walk = KeyWalk(*data_);
    return *data_;
}

bool CollationTable::load(std::string fileName) {
    return ownData().load(fileName);
}

bool CollationTable::loadBytes(std::string_view bytes) {
    return ownData().loadBytes(bytes);
}

void CollationTable::setKeyOptions(KeyOptions chosen) {
    ownData().setKeyOptions(chosen);
}

std::string CollationTable::sortKey(std::u16string source, int32_t levels) {
    std::string key;
    walk.appendSortKey(source, levels, key);
    return key;
}

int32_t CollationTable::compareWords(std::u16string first, std::u16string second, int32_t levels) {
    const std::string secondKey = sortKey(second, levels);
    const std::string firstKey = sortKey(first, levels);
    const int order = std::string_view(firstKey).compare(secondKey);
    if (order != 0)
        return order < 0 ? -1 : 1;
    // Equal keys: the words sort together, the shorter first.
    if (first.size() != second.size())
        return first.size() < second.size() ? -1 : 1;
    return 0;
}

} // namespace tartivo
