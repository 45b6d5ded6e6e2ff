#include "cli/OutputFormatting.h"

#include "cli/TextEncoding.h"
#include "collation/CollationTable.h"
#include "io/Utf8Decoding.h"

#include <cstring>
#include <string>

namespace tartivo::cli {

namespace {

void putLine(std::string_view line, OutputBuffer& out) {
    char* at = out.room(line.size() + 1);
    std::memcpy(at, line.data(), line.size());
    at[line.size()] = '\n';
    out.advance(at + line.size() + 1);
}

void putLine(std::u16string_view line, OutputBuffer& out) {
    // A unit takes at most three bytes in UTF-8 (a pair of units four).
    char* at = writeUtf8(line, out.room(3 * line.size() + 1));
    *at++ = '\n';
    out.advance(at);
}

template <typename Unit>
void formatKeyed(std::basic_string_view<Unit> text, const WordOrder& order,
                 const SortSettings& settings, std::size_t from, std::size_t to,
                 CollationTable& table, OutputBuffer& out) {
    static constexpr char hexDigits[] = "0123456789abcdef";
    std::u16string units;
    std::string key;
    visitSortedLines(text, order, settings, from, to, [&](std::basic_string_view<Unit> line) {
        key.clear();
        table.appendSortKey(utf16Units(line, units), settings.levels, key);
        char* at = out.room(2 * key.size() + 1);
        for (const char c : key) {
            const auto byte = static_cast<unsigned char>(c);
            *at++ = hexDigits[byte >> 4];
            *at++ = hexDigits[byte & 0x0F];
        }
        *at++ = '\t';
        out.advance(at);
        putLine(line, out);
    });
}

} // namespace

void formatLines(std::string_view text, const WordOrder& order, const SortSettings& settings,
                 std::size_t from, std::size_t to, OutputBuffer& out) {
    visitSortedLines(text, order, settings, from, to,
                     [&out](std::string_view line) { putLine(line, out); });
}

void formatLines(std::u16string_view text, const WordOrder& order, const SortSettings& settings,
                 std::size_t from, std::size_t to, OutputBuffer& out) {
    visitSortedLines(text, order, settings, from, to,
                     [&out](std::u16string_view line) { putLine(line, out); });
}

void formatKeyedLines(std::string_view text, const WordOrder& order, const SortSettings& settings,
                      std::size_t from, std::size_t to, CollationTable& table, OutputBuffer& out) {
    formatKeyed(text, order, settings, from, to, table, out);
}

void formatKeyedLines(std::u16string_view text, const WordOrder& order,
                      const SortSettings& settings, std::size_t from, std::size_t to,
                      CollationTable& table, OutputBuffer& out) {
    formatKeyed(text, order, settings, from, to, table, out);
}

} // namespace tartivo::cli
