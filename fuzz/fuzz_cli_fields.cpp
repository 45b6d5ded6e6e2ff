// The command line's key-definition parser and CSV splitter on arbitrary bytes. The first
// line is a -k argument, the first byte after it chooses the field rules, the rest is the
// text. A definition is accepted with positions from 1, or refused with a message naming
// it; every key lies inside its record; CSV records end outside quotes, and a text that
// ends inside them is reported so.
#include "FuzzCheck.h"
#include "cli/FieldCutting.h"
#include "cli/KeyDefinition.h"
#include "cli/RecordCutting.h"
#include "io/Utf8Decoding.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

using namespace tartivo::cli;

namespace {

void checkCsvRecords(std::u16string_view text, RecordFormat format) {
    for (std::size_t start = 0; start < text.size();) {
        bool unclosed = false;
        const std::size_t end = recordEnd(text, start, format, unclosed);
        TARTIVO_FUZZ_CHECK(end >= start && end <= text.size());
        const auto quotes = std::count(text.begin() + static_cast<std::ptrdiff_t>(start),
                                       text.begin() + static_cast<std::ptrdiff_t>(end), u'"');
        TARTIVO_FUZZ_CHECK(unclosed == (format.csv && quotes % 2 == 1));
        if (unclosed) {
            TARTIVO_FUZZ_CHECK(end == text.size());
            return;
        }
        TARTIVO_FUZZ_CHECK(end == text.size() || text[end] == static_cast<char16_t>(format.terminator));
        start = end + 1;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const std::size_t lineEnd = std::min(bytes.find('\n'), bytes.size());
    const std::string_view definition = bytes.substr(0, lineEnd);
    const std::string_view rest = bytes.substr(std::min(lineEnd + 1, bytes.size()));
    const auto choice = rest.empty() ? 0U : static_cast<unsigned>(static_cast<uint8_t>(rest[0]));
    std::u16string text;
    tartivo::assignUtf16(rest.substr(rest.empty() ? 0 : 1), text);

    const bool csv = (choice & 1U) != 0;
    const RecordFormat format{(choice & 2U) != 0 ? '\0' : '\n', csv};
    checkCsvRecords(text, format);

    const auto parsed = parseKeyDefinition(definition);
    if (const auto* message = std::get_if<std::string>(&parsed)) {
        TARTIVO_FUZZ_CHECK(message->find(": ") != std::string::npos);
        TARTIVO_FUZZ_CHECK(message->back() == '\'');
        return 0;
    }
    const KeyField key = std::get<KeyField>(parsed);
    TARTIVO_FUZZ_CHECK(key.startField >= 1 && key.startChar >= 1);
    // As strtoumax reads a count: blanks and one '+' may come before the first digit.
    const std::size_t first = definition.find_first_not_of(" \t\n\v\f\r");
    const std::size_t digit = first != std::string_view::npos && definition[first] == '+' ? first + 1 : first;
    TARTIVO_FUZZ_CHECK(digit < definition.size() && definition[digit] >= '0' && definition[digit] <= '9');

    const std::u16string separator = (choice & 4U) != 0 || csv ? u"," : u"";
    const FieldCutter<char16_t> cutter(separator, csv);
    for (std::size_t start = 0; start < text.size();) {
        bool unclosed = false;
        const std::size_t end = recordEnd(std::u16string_view(text), start, format, unclosed);
        const std::u16string_view record = std::u16string_view(text).substr(start, end - start);
        const KeyRange range = cutter.keyRange(record, key);
        TARTIVO_FUZZ_CHECK(range.begin <= range.end && range.end <= record.size());
        if (csv) {
            std::u16string value(record.substr(range.begin, range.end - range.begin));
            TARTIVO_FUZZ_CHECK(unquoteCsv(value.data(), value.size(), range.quoted) <= value.size());
        }
        start = end + 1;
    }
    return 0;
}
