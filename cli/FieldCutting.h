#pragma once

#include "cli/KeyField.h"

#include <cstddef>
#include <string_view>

namespace tartivo::cli {

// Where a key lies in one record (its terminator not included): record[begin, end).
// With CSV fields, `quoted` tells whether begin lies inside a quoted field, which the
// key's text needs to be read without its quotes (see unquoteCsv).
struct KeyRange {
    std::size_t begin = 0;
    std::size_t end = 0;
    bool quoted = false;
};

// Cuts keys out of records as GNU sort does: with a separator, fields lie between
// separators; without one, a field starts where blanks follow a non-blank, so its leading
// blanks belong to it. Blanks are space, TAB and LF. Positions count Unicode characters
// (a UTF-8 sequence or a UTF-16 surrogate pair is one). With csv, a separator inside
// double quotes separates nothing, and the quotes themselves count as no character.
template <typename Unit> class FieldCutter {
public:
    using Text = std::basic_string_view<Unit>;

    // separator: the separator's units in the text's form; empty for blank-separated fields.
    FieldCutter(Text separator, bool csv) : separator(separator), csv(csv) {}

    KeyRange keyRange(Text record, const KeyField& key) const {
        const std::size_t lim = record.size();
        KeyRange range;
        const std::size_t startFieldAt = skipFields(record, 0, key.startField - 1, false);
        std::size_t p = startFieldAt;
        if (key.skipStartBlanks)
            p = skipBlanks(record, p);
        range.begin = advance(record, p, key.startChar - 1, range.quoted);
        // The end field is found from the start field when it lies there or after it.
        const bool endFromStart = key.endField >= key.startField;
        const std::size_t from = endFromStart ? startFieldAt : 0;
        const std::size_t skipped = endFromStart ? key.startField - 1 : 0;
        if (key.endField == 0) {
            range.end = lim;
        } else if (key.endChar == 0) {
            range.end = skipFields(record, from, key.endField - skipped, true);
        } else {
            std::size_t q = skipFields(record, from, key.endField - 1 - skipped, false);
            if (key.skipEndBlanks)
                q = skipBlanks(record, q);
            bool quoted = false;
            range.end = advance(record, q, key.endChar, quoted);
        }
        range.end = range.end < range.begin ? range.begin : range.end;
        return range;
    }

private:
    static bool isBlank(Unit unit) { return unit == Unit(' ') || unit == Unit('\t') || unit == Unit('\n'); }

    std::size_t skipBlanks(Text record, std::size_t p) const {
        while (p < record.size() && isBlank(record[p]))
            ++p;
        return p;
    }

    bool separatorAt(Text record, std::size_t p) const {
        return record.compare(p, separator.size(), separator) == 0;
    }

    // From a field's start to its end: the next separator (outside quotes with csv).
    std::size_t fieldEnd(Text record, std::size_t p) const {
        if (!csv) {
            const std::size_t found =
                separator.size() == 1 ? record.find(separator[0], p) : record.find(separator, p);
            return found == Text::npos ? record.size() : found;
        }
        bool inQuotes = false;
        for (; p < record.size(); ++p) {
            if (record[p] == Unit('"'))
                inQuotes = !inQuotes;
            else if (!inQuotes && separatorAt(record, p))
                break;
        }
        return p;
    }

    // Moves past `count` fields from p. With `toLastEnd`, stops at the end of the last
    // field rather than past its separator (GNU sort's end of field).
    std::size_t skipFields(Text record, std::size_t p, std::size_t count, bool toLastEnd) const {
        const std::size_t lim = record.size();
        while (p < lim && count > 0) {
            --count;
            if (separator.empty()) {
                p = skipBlanks(record, p);
                while (p < lim && !isBlank(record[p]))
                    ++p;
            } else {
                p = fieldEnd(record, p);
                if (p < lim && (count > 0 || !toLastEnd))
                    p += separator.size();
            }
        }
        return p;
    }

    // Moves past `count` characters, no further than the record's end. With csv a quote
    // that opens or closes a quoted field counts as nothing and a doubled quote inside
    // one as one character; `inQuotes` follows the quoting, starting outside quotes.
    std::size_t advance(Text record, std::size_t p, std::size_t count, bool& inQuotes) const {
        const std::size_t lim = record.size();
        while (p < lim) {
            if (csv && record[p] == Unit('"')) {
                if (inQuotes && p + 1 < lim && record[p + 1] == Unit('"')) {
                    if (count == 0)
                        break;
                    p += 2;
                    --count;
                    continue;
                }
                inQuotes = !inQuotes;
                ++p;
                continue;
            }
            if (count == 0)
                break;
            p = nextCharacter(record, p);
            --count;
        }
        return p;
    }

    static std::size_t nextCharacter(Text record, std::size_t p) {
        ++p;
        if constexpr (sizeof(Unit) == 1) {
            while (p < record.size() && (static_cast<unsigned char>(record[p]) & 0xC0) == 0x80)
                ++p;
        } else {
            if (p < record.size() && record[p] >= 0xDC00 && record[p] <= 0xDFFF &&
                record[p - 1] >= 0xD800 && record[p - 1] <= 0xDBFF)
                ++p;
        }
        return p;
    }

    Text separator;
    bool csv;
};

} // namespace tartivo::cli
