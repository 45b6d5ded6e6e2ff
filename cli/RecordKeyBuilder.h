#pragma once

#include "cli/ComparedKey.h"
#include "cli/ComparisonPlan.h"
#include "cli/FieldCutting.h"
#include "io/TextDecoding.h"
#include "collation/CollationTable.h"
#include "io/Utf8Decoding.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace tartivo::cli {

// The UTF-16 units of one character; none for 0.
inline std::u16string unitsOf(char32_t character) {
    if (character == 0)
        return {};
    char16_t pair[2];
    return {pair, static_cast<std::size_t>(writeUtf16(character, pair) - pair)};
}

// The UTF-16 units of a piece of text, UTF-8 decoded into buffer with the line decoder's
// fast path (which stops at a LF, so a piece that holds one is decoded the plain way). A
// byte that is not part of valid UTF-8, or a NUL, sets wellFormed to false.
inline std::u16string_view decodedUnits(std::string_view piece, std::u16string& buffer,
                                        bool& wellFormed) {
    std::size_t end = 0;
    const std::u16string_view units = decodeLine(piece, 0, buffer, end, wellFormed);
    if (end == piece.size())
        return units;
    wellFormed &= !checkUtf8(piece);
    return utf16Units(piece, buffer);
}
inline std::u16string_view decodedUnits(std::u16string_view piece, std::u16string& /*buffer*/,
                                        bool& /*wellFormed*/) {
    return piece; // checked as it was converted
}

// Builds records' compared keys for one thread (the table keeps the key walk's state):
// each key of the plan cut out of the record, keyed by the table, closed and, for a
// reversed key, turned upside down; and, for printing, the tie-break after them.
class RecordKeyBuilder {
public:
    using Text = std::u16string_view;

    // Keys whose options (n, d) differ from the table's are built by a copy of it with
    // theirs, made here.
    RecordKeyBuilder(const ComparisonPlan& plan, CollationTable& table)
        : plan(plan), table(table), separator(unitsOf(plan.separator)),
          cutter(separator, plan.format.csv) {
        for (const KeyField& key : plan.keys) {
            const KeyOptions wanted = key.keyOptions();
            CollationTable* chosen = &table;
            if (wanted.numeric != table.keyOptions().numeric ||
                wanted.ignorePunctuation != table.keyOptions().ignorePunctuation) {
                ownTables.push_back(std::make_unique<CollationTable>(table));
                ownTables.back()->setKeyOptions(wanted);
                chosen = ownTables.back().get();
            }
            keyTables.push_back(chosen);
        }
    }
    RecordKeyBuilder(const RecordKeyBuilder&) = delete; // the cutter sees `separator`
    RecordKeyBuilder& operator=(const RecordKeyBuilder&) = delete;

    // Appends the keys of the plan. The record is in UTF-16 (see decodedUnits).
    void appendKeys(Text record, std::string& out) {
        for (std::size_t k = 0; k < plan.keys.size(); ++k) {
            const KeyField& key = plan.keys[k];
            const KeyRange range = cutter.keyRange(record, key);
            std::u16string_view units = record.substr(range.begin, range.end - range.begin);
            if (plan.format.csv) {
                buffer.assign(units);
                units = {buffer.data(), unquoteCsv(buffer.data(), units.size(), range.quoted)};
            }
            const std::size_t from = out.size();
            keyTables[k]->appendSortKey(units, plan.levels, out);
            closeKey(out, from);
            if (key.reverse)
                invertFrom(out, from);
        }
    }

    // Appends what breaks ties between records equal on every key: the input position, or
    // the line order (the whole line's key when -k gave other keys, then the code units),
    // turned upside down with -r.
    void appendTieBreak(Text record, uint64_t position, std::string& out) {
        if (plan.lastResort == LastResort::position) {
            appendNumber(position, out);
            return;
        }
        const std::size_t from = out.size();
        const std::u16string_view units = record;
        if (plan.explicitKeys) {
            table.appendSortKey(units, plan.levels, out);
            closeKey(out, from);
        }
        appendUnitOrder(units, out);
        if (plan.reverse)
            invertFrom(out, from);
    }

private:
    const ComparisonPlan& plan;
    CollationTable& table; // with the global options, for the whole line
    std::vector<std::unique_ptr<CollationTable>> ownTables;
    std::vector<CollationTable*> keyTables; // one a key
    std::u16string separator;
    FieldCutter<char16_t> cutter;
    std::u16string buffer;
};

} // namespace tartivo::cli
