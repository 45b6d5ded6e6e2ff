#pragma once

#include "collation/CollationData.h"
#include "collation/KeyWalk.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace tartivo {

// A collation table with one walk of its own, for callers that load a table and key words
// one at a time on one thread (the dialog, tools, tests). The data is shared by copies and
// never changed in place: loading or new options give this table data of its own, so a
// copy handed to another thread keys on unaffected. Sorts and other threads use the data
// with walks of their own (data(), KeyWalk).
class CollationTable {
public:
    using ElementList = CollationData::ElementList;
    using KeyHead = KeyWalk::KeyHead;
    static constexpr int32_t slotCount = CollationData::slotCount;
    static constexpr std::size_t maxPieceStart = KeyWalk::maxPieceStart;

    CollationTable();
    CollationTable(const CollationTable& other);
    CollationTable(CollationTable&& other) noexcept;
    CollationTable& operator=(const CollationTable& other);
    CollationTable& operator=(CollationTable&& other) noexcept;
    ~CollationTable() = default;

    // Loading (table file format: see docs/collation.md).
    bool load(std::string fileName);
    // The same from the file's bytes in memory, with the same outcome.
    bool loadBytes(std::string_view bytes);
    static int32_t parseHex(std::string text) { return CollationData::parseHex(std::move(text)); }
    static bool keepsListFor(uint32_t unit) { return CollationData::keepsListFor(unit); }
    static bool inBlock(uint32_t unit) { return CollationData::inBlock(unit); }
    static uint32_t parseCode(std::string text) {
        return CollationData::parseCode(std::move(text));
    }
    static void parseWeights(std::string text, std::array<int32_t, 3>& weights, int32_t count) {
        CollationData::parseWeights(std::move(text), weights, count);
    }

    // Lookups.
    const ElementList* listFor(char16_t unit) const { return data_->listFor(unit); }
    bool isContractionSecond(char16_t unit) const { return data_->isContractionSecond(unit); }
    const std::optional<CollationElement>& zwnj() const { return data_->zwnj(); }
    int32_t declaredListCount() const { return data_->declaredListCount(); }
    std::size_t openedListCount() const { return data_->openedListCount(); }

    // How keys are built beyond the table's lines (numbers by value, punctuation left
    // out); a copy of the table keeps them, and loading a table leaves them as they are.
    void setKeyOptions(KeyOptions chosen);
    KeyOptions keyOptions() const { return data_->keyOptions(); }

    // The loaded data, to share with walks of other threads.
    const CollationData& data() const { return *data_; }
    std::shared_ptr<const CollationData> sharedData() const { return data_; }
    // Sorts take the data; a table passes for it.
    operator const CollationData&() const { return *data_; }

    // Keys: first-level bytes of the word, then second-level, then third-level.
    std::string sortKey(std::u16string word, int32_t levels);
    void appendSortKey(std::u16string_view word, int32_t levels, std::string& out) {
        walk.appendSortKey(word, levels, out);
    }
    uint64_t sortKeyPrefix(std::u16string_view word, int32_t levels) {
        return walk.sortKeyPrefix(word, levels);
    }
    uint64_t sortKeyPiece(std::u16string_view word, int32_t levels, std::size_t from) {
        return walk.sortKeyPiece(word, levels, from);
    }
    KeyHead sortKeyHead(std::u16string_view word, int32_t levels) {
        return walk.sortKeyHead(word, levels);
    }
    void prepareWord(std::u16string word) { walk.prepareWord(std::move(word)); }
    bool nextElement(std::array<int32_t, 3>& weights, int32_t levels) {
        return walk.nextElement(weights, levels);
    }
    int32_t compareWords(std::u16string first, std::u16string second, int32_t levels);

private:
    friend class OuterStepsProbe;
    // Data of this table's own, copied from what it shares before a change.
    CollationData& ownData();

    std::shared_ptr<CollationData> data_;
    KeyWalk walk;
};

} // namespace tartivo
