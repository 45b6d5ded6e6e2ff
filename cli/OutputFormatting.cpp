/*
 * Turns a range of sorted lines or records into output bytes, for UTF-8 and UTF-16 text alike.
 * visitSortedLines supplies each line as a view, and the putLine overload for its unit type
 * appends it to the buffer as UTF-8 with the terminator. The variant with keys first rebuilds each
 * record's compared key and writes it in hex.
 */
#include "cli/OutputFormatting.h"

#include "cli/RecordKeyBuilder.h"
#include "cli/TextEncoding.h"
#include "tartivo/Collator.h"
#include "io/Utf8Decoding.h"

#include <cstring>
#include <string>

namespace tartivo::cli {

namespace {

void putLine(std::string_view line, char terminator, OutputBuffer& out) {
    char* at = out.room(line.size() + 1);
    std::memcpy(at, line.data(), line.size());
    at[line.size()] = terminator;
    out.advance(at + line.size() + 1);
}

void putLine(std::u16string_view line, char terminator, OutputBuffer& out) {
    // A unit takes at most three bytes in UTF-8 (a pair of units four).
    char* at = writeUtf8(line, out.room(3 * line.size() + 1));
    *at++ = terminator;
    // Only what was written counts, not the room asked for: five ASCII units ask for 16 bytes and
    // use 6.
    out.advance(at);
}

template <typename Unit>
void formatWithKeys(std::basic_string_view<Unit> text, const WordOrder& order,
                    const ComparisonPlan& plan, std::size_t from, std::size_t to,
                    const Collator& table, OutputBuffer& out) {
    static constexpr char hexDigits[] = "0123456789abcdef";
    // The builder and the strings below are scratch state that changes with each record, so they
    // belong to this call and are not shared between threads.
    RecordKeyBuilder<Unit> builder(plan, table);
    std::string key;
    std::u16string buffer;
    const SortSettings settings{plan.levels, false, plan.uniqueLines};
    visitSortedLines(text, order, settings, from, to, [&](std::basic_string_view<Unit> record) {
        key.clear();
        builder.appendKeys(record, key);
        // The position is the record's offset in units from the start of the text, which needs
        // record to be a view into text itself, not a copy.
        builder.appendTieBreak(decodedUnits(record, buffer),
                               static_cast<uint64_t>(record.data() - text.data()), key);
        // Two digits a byte and the TAB: the key bytes 1F A0 become "1fa0" and a TAB, five bytes.
        // TAB is below every hex digit, so a key that is the beginning of a longer one still comes
        // first.
        char* at = out.room(2 * key.size() + 1);
        for (const char c : key) {
            // char may be signed, and a byte from 0x80 up would then give a negative index.
            const auto byte = static_cast<unsigned char>(c);
            *at++ = hexDigits[byte >> 4];
            *at++ = hexDigits[byte & 0x0F];
        }
        *at++ = '\t';
        // This must come before putLine, which asks for room after the bytes counted so far and
        // may move the storage, leaving `at` dangling.
        out.advance(at);
        putLine(record, plan.format.terminator, out);
    });
}

} // namespace

void formatLines(std::string_view text, const WordOrder& order, const SortSettings& settings,
                 std::size_t from, std::size_t to, char terminator, OutputBuffer& out) {
    visitSortedLines(text, order, settings, from, to,
                     [&](std::string_view line) { putLine(line, terminator, out); });
}

void formatLines(std::u16string_view text, const WordOrder& order, const SortSettings& settings,
                 std::size_t from, std::size_t to, char terminator, OutputBuffer& out) {
    visitSortedLines(text, order, settings, from, to,
                     [&](std::u16string_view line) { putLine(line, terminator, out); });
}

void formatRecordsWithKeys(std::string_view text, const WordOrder& order,
                           const ComparisonPlan& plan, std::size_t from, std::size_t to,
                           const Collator& table, OutputBuffer& out) {
    formatWithKeys(text, order, plan, from, to, table, out);
}

void formatRecordsWithKeys(std::u16string_view text, const WordOrder& order,
                           const ComparisonPlan& plan, std::size_t from, std::size_t to,
                           const Collator& table, OutputBuffer& out) {
    formatWithKeys(text, order, plan, from, to, table, out);
}

} // namespace tartivo::cli
