/*
 * Cuts one text into row views, sorts them by a field, filters the result and writes it out in
 * pieces. The constructor cuts once; sort() fills values, result, counts and shown; search() then
 * narrows shown, and write() only reads. The indexes are layered: shown holds places in result,
 * result holds row numbers, and rows and values are both addressed by row number, while counts
 * runs parallel to result. Before the first sort() the result is empty, so there is nothing to
 * search or write.
 */
#include "TextDocument.h"

#include <algorithm>
#include <charconv>
#include <numeric>

namespace tartivo::web {

// units takes the buffer before the cutting can throw, so it is freed even when UnclosedQuote
// leaves the constructor.
TextDocument::TextDocument(char16_t* ownText, std::size_t size, RowFormat format,
                           bool withHeader)
    : units(ownText), text(ownText, size), format(format) {
    std::optional<std::size_t> unclosedLine;
    rows = cutRows(text, format, unclosedLine);
    if (unclosedLine)
        throw UnclosedQuote{*unclosedLine};
    // The header comes off after cutting, so a quoted header with line breaks is still one row.
    // Line mode ignores the request.
    if (withHeader && format != RowFormat::lines && !rows.empty()) {
        header = rows.front();
        rows.erase(rows.begin());
    }
}

std::size_t TextDocument::sort(const Collator& collator, std::size_t column, bool unique,
                               bool countsWanted, bool byCount) {
    values.clear();
    valueStore.clear();
    if (format == RowFormat::lines) {
        values = rows;
    } else {
        // An unquoted value is never longer than its field, and the fields are disjoint parts of
        // the text, so this much room means push_back cannot move the store under earlier views.
        valueStore.reserve(text.size());
        values.reserve(rows.size());
        for (const std::u16string_view row : rows)
            values.push_back(fieldOf(row, column, format, valueStore));
    }
    const std::vector<std::size_t> byValue = collator.order(values);
    result.assign(byValue.begin(), byValue.end());
    if (format != RowFormat::lines && !countsWanted) {
        // Rows equal on the field's key go by the whole row, as tartivo-sort's last resort.
        std::vector<uint32_t> rank;
        // Each pass takes one run of equal keys: keys A A B give [0,2) and then [2,3), which is
        // too short to need a tie-break.
        for (std::size_t end = 0, start = 0; start < result.size(); start = end) {
            end = start + 1;
            while (end < result.size() &&
                   collator.compareKeys(values[result[start]], values[result[end]]) == 0)
                ++end;
            if (end - start < 2)
                continue;
            // The whole-row order is worked out at the first tie only, then reused. rank inverts
            // it: byRow {2,0,1} gives rank {1,2,0}.
            if (rank.empty()) {
                const std::vector<std::size_t> byRow = collator.order(rows);
                rank.resize(rows.size());
                for (std::size_t k = 0; k < byRow.size(); ++k)
                    rank[byRow[k]] = static_cast<uint32_t>(k);
            }
            // Ranks are distinct, so an unstable sort still has a single outcome.
            std::sort(result.begin() + static_cast<std::ptrdiff_t>(start),
                      result.begin() + static_cast<std::ptrdiff_t>(end),
                      [&](uint32_t a, uint32_t b) { return rank[a] < rank[b]; });
        }
    }
    // An empty counts is also how write() knows to write whole rows.
    counts.clear();
    if (countsWanted) {
        // Identical values lie together in the collator's order.
        std::size_t kept = 0;
        // Compacts in place: kept never passes k, so no unread entry is overwritten. Values a a b
        // leave the first a and b, with counts 2 and 1.
        for (std::size_t k = 0; k < result.size(); ++k) {
            if (kept > 0 && values[result[kept - 1]] == values[result[k]]) {
                ++counts[kept - 1];
            } else {
                result[kept++] = result[k];
                counts.push_back(1);
            }
        }
        result.resize(kept);
        if (byCount) {
            std::vector<uint32_t> places(kept);
            std::iota(places.begin(), places.end(), 0u);
            // Stable, so equal counts stay in the collator's order: counts {1,3,1} give places
            // {1,0,2}.
            std::stable_sort(places.begin(), places.end(),
                             [&](uint32_t a, uint32_t b) { return counts[a] > counts[b]; });
            std::vector<uint32_t> rowsByCount(kept);
            std::vector<uint32_t> countsByCount(kept);
            for (std::size_t k = 0; k < kept; ++k) {
                rowsByCount[k] = result[places[k]];
                countsByCount[k] = counts[places[k]];
            }
            result = std::move(rowsByCount);
            counts = std::move(countsByCount);
        }
    } else if (unique) {
        // In table mode identical rows need not lie together; they do have equal keys and
        // equal ranks, so they do.
        auto same = [&](uint32_t a, uint32_t b) { return rows[a] == rows[b]; };
        result.erase(std::unique(result.begin(), result.end(), same), result.end());
    }
    // A new sort drops any earlier search and shows everything.
    shown.resize(result.size());
    std::iota(shown.begin(), shown.end(), 0u);
    return result.size();
}

// Each search starts from the whole result, not from the rows the last one left.
std::size_t TextDocument::search(const Collator& collator, std::u16string_view query) {
    if (query.empty()) {
        shown.resize(result.size());
        std::iota(shown.begin(), shown.end(), 0u);
        return shown.size();
    }
    shown.clear();
    bool lastMatched = false;
    std::u16string_view lastValue;
    for (std::size_t k = 0; k < result.size(); ++k) {
        // The k == 0 test matters when the first value is empty, as it would equal the initial
        // lastValue and go unsearched.
        const std::u16string_view value = values[result[k]];
        // Copies of one value lie together: each is looked at once.
        if (k == 0 || value != lastValue) {
            lastValue = value;
            lastMatched = collator.find(value, query).has_value();
        }
        if (lastMatched)
            shown.push_back(static_cast<uint32_t>(k));
    }
    return shown.size();
}

void TextDocument::appendRow(std::u16string_view row, Form form, std::u16string& out) const {
    if (form == Form::save || format != RowFormat::csv) {
        out.append(row);
        return;
    }
    // The values without their quotes, a TAB between them, on one line.
    bool inQuotes = false;
    for (std::size_t i = 0; i < row.size(); ++i) {
        const char16_t c = row[i];
        // A doubled quote stands for one only inside quotes; elsewhere each quote just opens or
        // closes.
        if (c == u'"' && inQuotes && i + 1 < row.size() && row[i + 1] == u'"') {
            out.push_back(u'"');
            ++i;
        } else if (c == u'"') {
            inQuotes = !inQuotes;
        } else if (c == u',' && !inQuotes) {
            out.push_back(u'\t');
        } else {
            out.push_back(c == '\t' || c == '\n' || c == '\r' ? u' ' : c);
        }
    }
}

std::size_t TextDocument::write(std::size_t first, Form form, std::u16string& out,
                                std::size_t capacity, std::vector<uint32_t>& starts) const {
    out.clear();
    starts.clear();
    const bool viewed = form == Form::display;
    const std::size_t total = viewed ? shown.size() : result.size();
    std::size_t k = first;
    // The first row is taken whatever its length, so a caller reading piece by piece always moves
    // on.
    for (; k < total && (k == first || out.size() < capacity); ++k) {
        const std::size_t before = out.size();
        // Saving walks the whole result, so a search in force does not shorten a saved file.
        const uint32_t place = viewed ? shown[k] : static_cast<uint32_t>(k);
        const uint32_t row = result[place];
        if (counts.empty()) {
            appendRow(rows[row], form, out);
        } else {
            const std::u16string_view value = values[row];
            // A TSV line cannot hold these.
            for (const char16_t c : value)
                out.push_back(c == '\t' || c == '\n' || c == '\r' ? u' ' : c);
            // A 32-bit count has at most ten digits, so the conversion cannot run out of room.
            char digits[16];
            const auto [end, unused] = std::to_chars(digits, digits + sizeof digits, counts[place]);
            out.push_back(u'\t');
            for (const char* digit = digits; digit != end; ++digit)
                out.push_back(static_cast<char16_t>(*digit));
        }
        out.push_back(u'\n');
        // Takes back the row that overflowed: with capacity 10 and rows of 6 units, the second
        // reaches 12, is cut back to 6, and starts becomes {0,6}.
        if (out.size() > capacity && k > first) {
            out.resize(before);
            break;
        }
        starts.push_back(static_cast<uint32_t>(before));
    }
    starts.push_back(static_cast<uint32_t>(out.size()));
    return starts.size() - 1;
}

std::u16string TextDocument::headerText(Form form) const {
    std::u16string out;
    if (header)
        appendRow(*header, form, out);
    return out;
}

} // namespace tartivo::web
