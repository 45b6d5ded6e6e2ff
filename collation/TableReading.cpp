/*
 * Replays the table loader's reads over bytes in memory, each read starting where the last one
 * stopped. After the header, a loop skips the rest of the current line, then reads a code piece
 * and a weights piece. Each read that took bytes is entered in a span, and each complete pair
 * becomes a record that place() files under a list, as U+200C's element, or nowhere.
 */
#include "collation/TableReading.h"

#include "collation/CollationTable.h"
#include "collation/PieceReader.h"

#include <string>

namespace tartivo {

namespace {

// The loader's read sizes (CollationTableLoader.cpp).
constexpr int32_t headerMaxCount = 3;
constexpr int32_t pieceMaxCount = loaderPieceSize;

void addSpan(TableReading& reading, TableSpan::Kind kind, std::size_t begin, std::size_t end,
             int32_t record = -1) {
    // An empty read leaves no span, so spans are never zero bytes long.
    if (end > begin)
        reading.spans.push_back({kind, begin, end, record});
}

// Where load() puts a record, and the lists it opens on the way.
void place(TableReading& reading, int32_t index) {
    TableRecord& record = reading.records[static_cast<std::size_t>(index)];
    const uint32_t value = record.code;
    // A contraction packs two units into one code, the first in the high half: 0x06280654 belongs
    // to the list of 0x0628.
    if (value >= 0x10000U) {
        const uint32_t first = value >> 16;
        if (!CollationTable::keepsListFor(first))
            return;
        // The size is taken before the list is added, so it is the new list's index; a unit that
        // has a list keeps it.
        const auto [opened, isNew] =
            reading.listOfUnit.try_emplace(first, static_cast<int32_t>(reading.lists.size()));
        if (isNew)
            reading.lists.emplace_back();
        const int32_t list = opened->second;
        record.reach = RecordReach::Contraction;
        record.list = list;
        reading.lists[static_cast<std::size_t>(list)].push_back(index);
    } else if (CollationTable::keepsListFor(value)) {
        record.reach = RecordReach::OwnLine;
        record.list = static_cast<int32_t>(reading.lists.size());
        // A repeated own line moves the unit to the new list. The older list stays in lists, but
        // later contractions no longer join it.
        reading.listOfUnit[value] = record.list;
        reading.lists.push_back({index});
    } else if (value == loaderZwnjUnit) {
        record.reach = RecordReach::Zwnj;
        reading.zwnjRecord = index;
    }
}

} // namespace

TableReading readTableLikeLoader(std::string_view bytes) {
    TableReading reading;
    PieceReader reader(bytes);

    const auto header = reader.readUntil(headerMaxCount, '=');
    addSpan(reading, TableSpan::Kind::Header, header.begin, header.end);
    reading.headerEnd = header.textEnd;
    reading.headerClosed = header.closed();
    if (!header.got()) {
        reading.end = TableReading::End::EmptyHeader;
        return reading;
    }
    reading.declaredLists = CollationTable::parseHex(reader.text(header));

    while (!reader.atEnd()) {
        // The rest of the line: pieces until one stops short of the full size.
        const std::size_t skipBegin = reader.position();
        // A full piece means the line may go on: a rest of 1000 bytes takes reads of 512 and 488.
        // The first pass skips what follows the header.
        while (true) {
            const auto piece = reader.readUntil(pieceMaxCount, '\n');
            if (!piece.got() ||
                piece.textEnd - piece.begin != static_cast<std::size_t>(pieceMaxCount))
                break;
        }
        addSpan(reading, TableSpan::Kind::Skip, skipBegin, reader.position());
        if (reader.atEnd())
            break;

        const auto code = reader.readUntil(pieceMaxCount, ']');
        if (!code.got()) {
            addSpan(reading, TableSpan::Kind::EmptyCode, code.begin, code.end);
            continue;
        }
        // A read that starts at the end of the file throws, and the loader stops there.
        if (reader.atEnd()) {
            // No record exists yet, so this span keeps record -1.
            addSpan(reading, TableSpan::Kind::Code, code.begin, code.end);
            reading.end = TableReading::End::CodeAtEnd;
            reading.endCodeBegin = code.begin;
            return reading;
        }
        const auto weights = reader.readUntil(pieceMaxCount, ']');
        if (!weights.got()) {
            addSpan(reading, TableSpan::Kind::Code, code.begin, code.end);
            reading.end = TableReading::End::EmptyWeights;
            reading.endCodeBegin = code.begin;
            return reading;
        }

        const auto index = static_cast<int32_t>(reading.records.size());
        // The reference holds until the next emplace_back, which only a later pass makes.
        TableRecord& record = reading.records.emplace_back();
        record.codeBegin = code.begin;
        record.codeEnd = code.textEnd;
        record.weightsBegin = weights.begin;
        record.weightsEnd = weights.textEnd;
        record.codeClosed = code.closed();
        record.weightsClosed = weights.closed();
        record.code = CollationTable::parseCode(reader.text(code));
        CollationTable::parseWeights(reader.text(weights), record.weights, 3);
        addSpan(reading, TableSpan::Kind::Code, code.begin, code.end, index);
        addSpan(reading, TableSpan::Kind::Weights, weights.begin, weights.end, index);
        // Must follow parseCode, since place() chooses by record.code.
        place(reading, index);
    }
    return reading;
}

} // namespace tartivo
