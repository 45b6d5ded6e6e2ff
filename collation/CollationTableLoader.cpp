#include "collation/CollationData.h"

#include "collation/PieceReader.h"
#include "io/FileReader.h"
#include "io/IOException.h"

#include <algorithm>

namespace tartivo {

namespace {

constexpr int32_t headerMaxCount = 3;
constexpr int32_t pieceMaxCount = 512;
constexpr uint32_t zeroWidthNonJoiner = 0x200C;
constexpr uint32_t space = 0x0020;

// Units outside the block whose lines are stored: any of the Basic Multilingual Plane but
// NUL (a code field that reads as nothing), the space and U+200C, whose weights are fixed.
bool storedOutside(uint32_t unit) {
    return unit != 0 && unit != space && unit != zeroWidthNonJoiner && unit <= 0xFFFF;
}


// A table's bytes in memory, read as FileReader reads a file in byte mode: a read that
// starts at the end throws as the file's does, so both take the same way through the loader.
class BytesReader {
public:
    explicit BytesReader(std::string_view bytes) : pieces(bytes) {}

    bool isEOF() const { return pieces.atEnd(); }
    void close() {}
    bool readUntil(std::string& out, int32_t maxCount, char delimiter) {
        if (pieces.atEnd())
            throw IOException("table bytes", __LINE__, fileReadFailed, "End of file encountered.");
        const PieceReader::Piece piece = pieces.readUntil(maxCount, delimiter);
        if (!piece.got())
            return false;
        out = pieces.text(piece);
        return true;
    }

private:
    PieceReader pieces;
};

// The tail of a line is ignored however long it is: stopping after one piece would leave
// the reader inside the line and cost the line after it.
template <typename Reader> void skipRestOfLine(Reader& reader, std::string& buffer) {
    // A full piece stopped before its delimiter; anything shorter consumed it.
    while (reader.readUntil(buffer, pieceMaxCount, '\n') &&
           buffer.size() == static_cast<std::size_t>(pieceMaxCount)) {
    }
}

} // namespace

bool CollationData::keepsListFor(uint32_t unit) {
    return CollationData::inBlock(unit) || storedOutside(unit);
}

int32_t CollationData::parseHex(std::string text) {
    // Texts of 9 bytes or more read as 0: the multiplier wraps to 0.
    uint32_t multiplier = 1;
    for (std::size_t i = 1; i < text.size(); ++i)
        multiplier *= 16U;
    uint32_t value = 0;
    for (const char byte : text) {
        const auto c = static_cast<unsigned char>(byte);
        uint32_t digit = 0;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (c >= 'A' && c <= 'F')
            digit = c - 'A' + 10U;
        else if (c >= 'a' && c <= 'f')
            digit = c - 'a' + 10U;
        value += digit * multiplier;
        if (multiplier >= 16U)
            multiplier /= 16U;
    }
    return static_cast<int32_t>(value);
}

uint32_t CollationData::parseCode(std::string text) {
    // The first byte is the '[' and never part of a number.
    if (text.empty())
        return 0;
    const std::size_t comma = text.find(',');
    if (comma == std::string::npos || comma == 0)
        return static_cast<uint32_t>(parseHex(text.substr(1)));
    const auto first = static_cast<uint32_t>(parseHex(text.substr(1, comma - 1)));
    const auto second = static_cast<uint32_t>(parseHex(text.substr(comma + 1)));
    return (first << 16) | second;
}

void CollationData::parseWeights(std::string text, std::array<int32_t, 3>& weights,
                                  int32_t count) {
    const std::size_t wanted =
        count < 0 ? 0 : std::min<std::size_t>(3, static_cast<std::size_t>(count));
    std::size_t cursor = 1;
    for (std::size_t k = 0; k < wanted; ++k) {
        if (cursor >= text.size()) {
            weights[k] = 0;
            continue;
        }
        std::size_t end = text.find(',', cursor);
        if (end == std::string::npos)
            end = text.size();
        weights[k] = parseHex(text.substr(cursor, end - cursor));
        cursor = end + 1;
    }
}

template <typename Reader, typename Open> bool CollationData::loadWith(Reader& reader, Open open) {
    highCode = 0x6FA;
    lowCode = 0x600;
    listCount = 0;
    secondFlags.fill(0);
    listIndex.fill(-1);
    lists.clear();
    outerLists.clear();
    zwnjEntry.reset();
    // However the load ends, the key builder's per-unit steps follow the lists.
    struct RefreshSteps {
        CollationData& table;
        ~RefreshSteps() { table.prepareSteps(); }
    } refreshSteps{*this};

    try {
        open();
    } catch (const IOException&) {
        return false;
    }

    std::string buffer;
    try {
        if (!reader.readUntil(buffer, headerMaxCount, '=')) {
            reader.close();
            return false;
        }
    } catch (const IOException&) {
        reader.close();
        return false;
    }
    // Lists are opened as the lines ask for them, so a header that declares too few (or a
    // byte-order mark read as the header) loses nothing and a large one allocates nothing.
    listCount = parseHex(buffer);

    CollationElement newEntry;
    try {
        while (!reader.isEOF()) {
            // An empty rest of line (LF right after ']' or '=') ends the line like any other.
            skipRestOfLine(reader, buffer);
            if (reader.isEOF())
                break;
            if (!reader.readUntil(buffer, pieceMaxCount, ']'))
                continue; // empty code field: the line goes with the next rest of line
            const uint32_t value = parseCode(buffer);
            if (!reader.readUntil(buffer, pieceMaxCount, ']')) {
                reader.close();
                return false;
            }
            if (value >= 0x10000U) {
                const uint32_t first = value >> 16;
                const auto second = static_cast<char16_t>(value & 0xFFFFU);
                const int32_t firstSlot = slotOf(first);
                newEntry.code = static_cast<int32_t>(second);
                parseWeights(buffer, newEntry.weights, 3);
                if (firstSlot < 0) {
                    // Matched on the slow path by the list alone: no flag for its second.
                    if (storedOutside(first))
                        lists[static_cast<std::size_t>(outerListIndex(
                                  static_cast<char16_t>(first), false))]
                            .push_back(newEntry);
                    continue;
                }
                auto& index = listIndex[static_cast<std::size_t>(firstSlot)];
                if (index == -1) {
                    index = static_cast<int32_t>(lists.size());
                    lists.emplace_back();
                }
                const int32_t secondSlot = slotOf(second);
                if (secondSlot >= 0)
                    secondFlags[static_cast<std::size_t>(secondSlot)] = 1;
                lists[static_cast<std::size_t>(index)].push_back(newEntry);
            } else if (const int32_t slot = slotOf(value); slot >= 0) {
                listIndex[static_cast<std::size_t>(slot)] = static_cast<int32_t>(lists.size());
                newEntry.code = static_cast<int32_t>(value);
                parseWeights(buffer, newEntry.weights, 3);
                lists.emplace_back().push_back(newEntry);
            } else if (value == zeroWidthNonJoiner) {
                newEntry.code = static_cast<int32_t>(value);
                parseWeights(buffer, newEntry.weights, 3);
                zwnjEntry = newEntry;
            } else if (storedOutside(value)) {
                newEntry.code = static_cast<int32_t>(value);
                parseWeights(buffer, newEntry.weights, 3);
                lists[static_cast<std::size_t>(outerListIndex(static_cast<char16_t>(value), true))]
                    .push_back(newEntry);
            }
        }
    } catch (const IOException&) {
        // In practice "End of file encountered." after a piece cut by the end of the file.
    }
    reader.close();
    return true;
}

bool CollationData::load(const std::string& fileName) {
    FileReader reader;
    return loadWith(reader, [&] { reader.open(fileName.c_str(), Mode::Ascii); });
}

bool CollationData::loadBytes(std::string_view bytes) {
    BytesReader reader(bytes);
    return loadWith(reader, [] {});
}

} // namespace tartivo
