#pragma once

#include <algorithm>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tartivo::web {

// How a text is cut into rows, and a row into fields: a word a line; TAB-separated fields
// (tartivo-sort -t TAB); or RFC 4180 CSV (tartivo-sort --csv), where a field in double
// quotes may hold commas, doubled quotes and line breaks.
enum class RowFormat { lines = 0, tsv = 1, csv = 2 };

// The rows of a text: every LF outside CSV quotes ends one, a last row without LF
// counts, and a CR just before the LF belongs to the line end, as in the page's input box.
// With CSV, an unclosed quote sets `unclosedLine` to the line its row starts on.
inline std::vector<std::u16string_view> cutRows(std::u16string_view text, RowFormat format,
                                             std::optional<std::size_t>& unclosedLine) {
    std::vector<std::u16string_view> rows;
    rows.reserve(static_cast<std::size_t>(std::count(text.begin(), text.end(), u'\n')) + 1);
    std::size_t start = 0;
    std::size_t line = 1;
    while (start < text.size()) {
        std::size_t end = start;
        std::size_t startLine = line;
        if (format == RowFormat::csv) {
            bool inQuotes = false;
            for (; end < text.size(); ++end) {
                const char16_t c = text[end];
                if (c == u'"')
                    inQuotes = !inQuotes;
                else if (c == u'\n' && !inQuotes)
                    break;
                else if (c == u'\n')
                    ++line;
            }
            if (inQuotes) {
                unclosedLine = startLine;
                return {};
            }
        } else {
            end = text.find(u'\n', start);
            if (end == std::u16string_view::npos)
                end = text.size();
        }
        std::size_t last = end;
        if (last > start && text[last - 1] == u'\r')
            --last;
        rows.push_back(text.substr(start, last - start));
        start = end + 1;
        ++line;
    }
    return rows;
}

// Field `column` (from 0) of a row, as tartivo-sort's -k (column+1),(column+1) reads it:
// between separators, empty past the last; with CSV, its value without the quotes (a
// doubled quote inside them stands for one), appended to `store`, whose capacity the
// caller has reserved so that earlier values stay where they are.
inline std::u16string_view fieldOf(std::u16string_view row, std::size_t column, RowFormat format,
                                std::u16string& store) {
    const char16_t separator = format == RowFormat::csv ? u',' : u'\t';
    const bool csv = format == RowFormat::csv;
    std::size_t p = 0;
    auto fieldEnd = [&](std::size_t from) {
        bool inQuotes = false;
        for (; from < row.size(); ++from) {
            if (csv && row[from] == u'"')
                inQuotes = !inQuotes;
            else if (!inQuotes && row[from] == separator)
                break;
        }
        return from;
    };
    for (std::size_t skipped = 0; skipped < column; ++skipped) {
        p = fieldEnd(p);
        if (p == row.size())
            return {};
        ++p;
    }
    const std::u16string_view raw = row.substr(p, fieldEnd(p) - p);
    if (!csv || raw.find(u'"') == std::u16string_view::npos)
        return raw;
    const std::size_t begin = store.size();
    bool inQuotes = false;
    for (std::size_t i = 0; i < raw.size(); ++i) {
        if (raw[i] != u'"') {
            store.push_back(raw[i]);
        } else if (inQuotes && i + 1 < raw.size() && raw[i + 1] == u'"') {
            store.push_back(u'"');
            ++i;
        } else {
            inQuotes = !inQuotes;
        }
    }
    return std::u16string_view(store).substr(begin);
}

} // namespace tartivo::web
