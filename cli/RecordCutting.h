#pragma once

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <string_view>

namespace tartivo::cli {

// How the input is cut into records: at every terminator (LF, or NUL with -z), or with
// csv at every terminator outside double quotes (RFC 4180: a quoted field may hold line
// breaks).
struct RecordFormat {
    char terminator = '\n';
    bool csv = false;
};

// Where the record at `start` stands: one more than the terminators before it.
template <typename Unit>
std::size_t recordNumberAt(std::basic_string_view<Unit> text, std::size_t start,
                           char terminator) {
    return 1 + static_cast<std::size_t>(std::count(
                   text.begin(), text.begin() + static_cast<std::ptrdiff_t>(start),
                   static_cast<Unit>(terminator)));
}

// Where the record that starts at `from` ends: the position of its terminator, or the
// text's size. With csv, `unclosed` is set when the text ends inside quotes.
template <typename Unit>
std::size_t recordEnd(std::basic_string_view<Unit> text, std::size_t from, RecordFormat format,
                      bool& unclosed) {
    const auto end = static_cast<Unit>(format.terminator);
    if (!format.csv) {
        if constexpr (sizeof(Unit) == 1) {
            const void* found = std::memchr(text.data() + from, end, text.size() - from);
            return found == nullptr
                       ? text.size()
                       : static_cast<std::size_t>(static_cast<const Unit*>(found) - text.data());
        } else {
            const std::size_t found = text.find(end, from);
            return found == std::basic_string_view<Unit>::npos ? text.size() : found;
        }
    }
    bool inQuotes = false;
    std::size_t p = from;
    for (; p < text.size(); ++p) {
        if (text[p] == Unit('"'))
            inQuotes = !inQuotes;
        else if (!inQuotes && text[p] == end)
            break;
    }
    unclosed = inQuotes;
    return p;
}

// Removes CSV quoting from a key's text in place: a quote opens or closes a quoted part,
// a doubled quote inside one stands for one quote. `inQuotes`: whether the text starts
// inside a quoted field. Returns the new size.
inline std::size_t unquoteCsv(char16_t* units, std::size_t size, bool inQuotes) {
    std::size_t kept = 0;
    for (std::size_t i = 0; i < size; ++i) {
        if (units[i] != u'"') {
            units[kept++] = units[i];
        } else if (inQuotes && i + 1 < size && units[i + 1] == u'"') {
            units[kept++] = u'"';
            ++i;
        } else {
            inQuotes = !inQuotes;
        }
    }
    return kept;
}

} // namespace tartivo::cli
