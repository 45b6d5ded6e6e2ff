#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace tartivo {

// How CollationTable::load reads a table file, replayed on the file's bytes read by read:
// every byte is accounted to the read that consumed it, so a checker can tell which line
// the loader took for what. Kept in step with the loader by the tests and the table fuzzer.

// The code units the loader keeps lists for (CollationTable::keepsListFor), and U+200C with
// an element of its own. Every other code is ignored.
inline constexpr std::string_view loaderListedRange = "U+0001..U+FFFF but the space";
// The block whose units take contractions by their second unit, and whose letters a table
// must weigh for tartivo-sort to take it.
inline constexpr std::string_view loaderBlockRange = "U+0600..U+06FA";
inline constexpr uint32_t loaderZwnjUnit = 0x200C;
// The most bytes the loader reads as one code or weights piece.
inline constexpr int32_t loaderPieceSize = 512;

// What the loader does with one code piece and its weights piece.
enum class RecordReach : uint8_t {
    OwnLine,     // opens a new list for the unit (and makes it the unit's list)
    Contraction, // joins the first unit's list, opening one if it had none
    Zwnj,        // becomes (or replaces) the U+200C element
    Ignored,     // a code the loader has no place for
};

struct TableRecord {
    std::size_t codeBegin = 0; // the code piece, '[' included, ']' not
    std::size_t codeEnd = 0;
    std::size_t weightsBegin = 0; // the weights piece, '[' included, ']' not
    std::size_t weightsEnd = 0;
    bool codeClosed = false;    // a ']' ended the code piece (not the read size)
    bool weightsClosed = false; // a ']' ended the weights piece (not the end or the read size)
    uint32_t code = 0;          // CollationTable::parseCode of the code piece
    std::array<int32_t, 3> weights{};
    RecordReach reach = RecordReach::Ignored;
    int32_t list = -1; // the list it joined or opened (OwnLine, Contraction)
};

// One read of the loader, in file order: together the spans cover every byte read.
struct TableSpan {
    enum class Kind : uint8_t {
        Header,    // the count before '='
        Skip,      // the rest of a line
        EmptyCode, // a ']' where a code piece should start: the line is skipped
        Code,      // a record's code piece
        Weights,   // a record's weights piece
    };
    Kind kind = Kind::Skip;
    std::size_t begin = 0;
    std::size_t end = 0; // past the delimiter when one was consumed
    int32_t record = -1; // Code, Weights: index into records
};

struct TableReading {
    // How the load ends.
    enum class End : uint8_t {
        Complete,     // the whole file was read
        CodeAtEnd,    // a code piece ran into the end of the file: dropped, the load succeeds
        EmptyHeader,  // nothing before '=' (or an empty file): the load fails
        EmptyWeights, // a code piece followed by ']' or the end of the file: the load fails
    };
    End end = End::Complete;
    std::size_t headerEnd = 0;    // bytes read as the header count
    bool headerClosed = false;    // the header read stopped at its '='
    std::size_t endCodeBegin = 0; // CodeAtEnd, EmptyWeights: where that code piece starts
    int32_t declaredLists = 0;    // CollationTable::parseHex of the header
    std::vector<TableRecord> records;
    std::vector<TableSpan> spans;
    std::vector<std::vector<int32_t>> lists;          // records of each opened list, in file order
    std::unordered_map<uint32_t, int32_t> listOfUnit; // a code unit's current list
    int32_t zwnjRecord = -1;                          // the record that last set U+200C's element

    bool loaderAccepts() const { return end == End::Complete || end == End::CodeAtEnd; }
    int32_t listOf(uint32_t unit) const {
        const auto found = listOfUnit.find(unit);
        return found == listOfUnit.end() ? -1 : found->second;
    }
};

TableReading readTableLikeLoader(std::string_view bytes);

} // namespace tartivo
