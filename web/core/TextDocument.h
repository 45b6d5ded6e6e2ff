#pragma once

#include "RecordCutting.h"

#include "tartivo/Collator.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tartivo::web {

// The page's text (a file or the input box) held in the module: its rows, sorted by a
// column with the public Collator, as a list, each row once, or each value with its count,
// and filtered by a search. The page reads the result a piece at a time.
class TextDocument {
public:
    // Takes the text, `size` units from malloc, and frees it when done; throws
    // UnclosedQuote for a CSV quote never closed.
    TextDocument(char16_t* text, std::size_t size, RowFormat format, bool header);

    struct UnclosedQuote {
        std::size_t line;
    };

    std::size_t rowCount() const { return rows.size(); }
    bool hasHeader() const { return header.has_value(); }

    // Sorts the rows (the header aside) by field `column` as tartivo-sort -k does: by the
    // field's key, rows equal there by the whole row. Lines sort whole. With `unique`,
    // identical rows once; with `counts`, each distinct value once with its count, in
    // Urdu order or, with `byCount`, most frequent first. Returns the rows of the result.
    std::size_t sort(const Collator& collator, std::size_t column, bool unique, bool counts,
                     bool byCount);

    // Keeps the result rows whose value holds the query, by the collator's search at its
    // strength (Collator::find); an empty query keeps them all. Returns how many are shown.
    std::size_t search(const Collator& collator, std::u16string_view query);

    enum class Form { display = 0, save = 1 };
    // Writes result rows (display: the shown ones) from `first` on, each ended by LF, into out[0, capacity): whole
    // rows only, at least one (growing `out` past capacity for a row longer than it).
    // starts[k] is where row first+k starts; starts[count] the end. Returns the count.
    // Display: a CSV row's values joined by TAB; a count after its value and a TAB.
    std::size_t write(std::size_t first, Form form, std::u16string& out, std::size_t capacity,
                      std::vector<uint32_t>& starts) const;
    // The header row in a form, without LF; empty without a header.
    std::u16string headerText(Form form) const;

private:
    void appendRow(std::u16string_view row, Form form, std::u16string& out) const;

    struct Free {
        void operator()(char16_t* units) const { std::free(units); }
    };
    // The text as it came, a file's tens of megabytes: held, never copied.
    std::unique_ptr<char16_t[], Free> units;
    std::u16string_view text;
    RowFormat format;
    std::optional<std::u16string_view> header;
    std::vector<std::u16string_view> rows;
    // Unquoted CSV values, reserved once so that views into it stay valid.
    std::u16string valueStore;
    std::vector<std::u16string_view> values;
    // The result: rows (indexes into rows) in order, with counts in count mode.
    std::vector<uint32_t> result;
    std::vector<uint32_t> counts;
    std::vector<uint32_t> shown;
};

} // namespace tartivo::web
