#pragma once

#include "cli/ComparedKey.h"
#include "cli/ComparisonPlan.h"
#include "cli/FieldCutting.h"
#include "cli/GeneralNumericValue.h"
#include "cli/HumanNumericValue.h"
#include "cli/KeyTextFilter.h"
#include "cli/MonthValue.h"
#include "cli/NumericValue.h"
#include "cli/TextEncoding.h"
#include "tartivo/Collator.h"
#include "io/Utf8Decoding.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tartivo::cli {

// The units of one character in a text's form (UTF-8 bytes or UTF-16 units); none for none.
template <typename Unit> std::basic_string<Unit> unitsOf(std::optional<char32_t> separator) {
    if (!separator)
        return {};
    const char32_t character = *separator;
    if (character == 0)
        return std::basic_string<Unit>(1, Unit(0));
    if constexpr (sizeof(Unit) == 1) {
        return toUtf8(unitsOf<char16_t>(separator));
    } else {
        char16_t pair[2];
        return {pair, static_cast<std::size_t>(writeUtf16(character, pair) - pair)};
    }
}

// The UTF-16 units of a piece of valid text: UTF-8 decoded into buffer with the line
// decoder's fast path (which stops at a LF, so a piece that holds one is decoded the
// plain way); UTF-16 as it stands.
inline std::u16string_view decodedUnits(std::string_view piece, std::u16string& buffer) {
    std::size_t end = 0;
    bool wellFormed = true; // the text was checked before it was sorted
    const std::u16string_view units = decodeLine(piece, 0, buffer, end, wellFormed);
    if (end == piece.size())
        return units;
    return utf16Units(piece, buffer);
}
inline std::u16string_view decodedUnits(std::u16string_view piece, std::u16string& /*buffer*/) {
    return piece;
}

// Builds records' compared keys for one thread (each keeps a walk of its own):
// each key of the plan cut out of the record where it lies, in the text's own form,
// decoded alone, keyed by its kind (as text by its collator, or by the value it reads),
// closed and, for a reversed key, turned upside down; and, for printing, the tie-break
// after them.
template <typename Unit> class RecordKeyBuilder {
public:
    using Text = std::basic_string_view<Unit>;

    // collator: the last resort's, for the whole line.
    RecordKeyBuilder(const ComparisonPlan& plan, const Collator& collator)
        : plan(plan), whole(collator), separator(unitsOf<Unit>(plan.separator)),
          cutter(separator, plan.format.csv) {
        for (std::size_t k = 0; k < plan.keys.size(); ++k) {
            kinds.push_back(kindOf(plan.keys[k]));
            keyBuilders.push_back(std::make_unique<Collator::KeyBuilder>(*plan.collators[k]));
        }
    }
    RecordKeyBuilder(const RecordKeyBuilder&) = delete; // the cutter sees `separator`
    RecordKeyBuilder& operator=(const RecordKeyBuilder&) = delete;

    // Eight bytes of the first key as a number, in an order that never contradicts the
    // compared keys' (records with different numbers have different keys, in that order):
    // the key's own first bytes, zero past its end (turned upside down for a reversed
    // text key). All that most records ever need.
    // range: where that key lies in the record.
    uint64_t firstKeyPrefix(Text record, KeyRange& range) {
        range = cutter.keyRange(record, plan.keys[0]);
        if (kinds[0] != KeyKind::text) {
            prefixBytes.clear();
            appendKey(0, record, range, prefixBytes);
            uint64_t prefix = 0;
            for (std::size_t i = 0; i < 8; ++i)
                prefix = (prefix << 8) |
                         (i < prefixBytes.size() ? static_cast<unsigned char>(prefixBytes[i]) : 0U);
            return prefix;
        }
        const uint64_t prefix = keyBuilders[0]->prefix(keyText(0, record, range));
        return plan.keys[0].reverse ? ~prefix : prefix;
    }

    // Whether the first key orders keys of nothing but ASCII digits by their value, for
    // valuePrefix: n, g, h, or V's digit runs.
    bool firstKeyByValue() const {
        const KeyField& key = plan.keys[0];
        return plan.levels >= 1 &&
               (kinds[0] == KeyKind::numeric || kinds[0] == KeyKind::generalNumeric ||
                kinds[0] == KeyKind::humanNumeric || (kinds[0] == KeyKind::text && key.version));
    }

    // For a first key that orders digits by value (firstKeyByValue) and is nothing
    // but one to nineteen ASCII digits: its value (upside down for a reversed key). Such
    // keys order by their value before anything else, so among records whose first keys
    // are all such, this number serves as firstKeyPrefix does, without keying the digits
    // one by one. None for any other key. range: where that key lies in the record.
    std::optional<uint64_t> valuePrefix(Text record, KeyRange& range) const {
        constexpr std::size_t mostDigits = 19; // below 2^64
        range = cutter.keyRange(record, plan.keys[0]);
        const Text digits = record.substr(range.begin, range.end - range.begin);
        if (digits.empty() || digits.size() > mostDigits)
            return std::nullopt;
        uint64_t value = 0;
        for (const Unit unit : digits) {
            if (unit < Unit('0') || unit > Unit('9'))
                return std::nullopt;
            value = value * 10 + static_cast<uint64_t>(unit - Unit('0'));
        }
        return plan.keys[0].reverse ? ~value : value;
    }

    // Appends the keys of the plan.
    void appendKeys(Text record, std::string& out) {
        for (std::size_t k = 0; k < plan.keys.size(); ++k)
            appendKey(k, record, cutter.keyRange(record, plan.keys[k]), out);
    }

    // Whether every key of the plan is the same text in both records, which gives them
    // equal keys.
    bool sameKeyTexts(Text a, Text b) const {
        for (const KeyField& key : plan.keys) {
            const KeyRange first = cutter.keyRange(a, key);
            const KeyRange second = cutter.keyRange(b, key);
            if (first.quoted != second.quoted ||
                a.substr(first.begin, first.end - first.begin) !=
                    b.substr(second.begin, second.end - second.begin))
                return false;
        }
        return true;
    }

    // Appends what breaks ties between records equal on every key: the input position, or
    // the line order (the whole line's key when -k gave other keys, then the code units),
    // turned upside down with -r. line: the record's UTF-16 units.
    void appendTieBreak(std::u16string_view line, uint64_t position, std::string& out) {
        if (plan.lastResort == LastResort::position) {
            appendBigEndian(position, out);
            return;
        }
        const std::size_t from = out.size();
        if (plan.keysOtherThanLine) {
            whole.append(line, out);
            closeKey(out, from);
        }
        appendIdenticalLevel(line, out);
        if (plan.reverse)
            invertFrom(out, from);
    }

private:
    // Appends key k, found at range in the record, closed.
    void appendKey(std::size_t k, Text record, const KeyRange& range, std::string& out) {
        const std::size_t from = out.size();
        const KeyField& key = plan.keys[k];
        const std::u16string_view text = keyText(k, record, range);
        switch (kinds[k]) {
        case KeyKind::text:
            keyBuilders[k]->append(text, out);
            break;
        case KeyKind::numeric:
            appendNumericSortKey(readNumericValue(text), out);
            break;
        case KeyKind::generalNumeric:
            appendGeneralNumericSortKey(readGeneralNumericValue(text), out);
            break;
        case KeyKind::humanNumeric:
            appendHumanNumericSortKey(readHumanNumericValue(text), out);
            break;
        case KeyKind::month:
            appendMonthSortKey(readMonth(text), out);
            break;
        case KeyKind::random: {
            // The hash of the text's key, so that equal keys hash alike; then the key,
            // which keeps keys apart whose hashes are equal.
            textKey.clear();
            keyBuilders[k]->append(text, textKey);
            appendBigEndian(plan.randomHash(textKey), out);
            out += textKey;
            break;
        }
        }
        closeKey(out, from);
        if (key.reverse)
            invertFrom(out, from);
    }

    // The text a key compares or reads its value from: its units with f and i applied (so
    // that with f, 1e3 reads as 1E3 and -h takes the e for a unit, as in GNU sort).
    std::u16string_view keyText(std::size_t k, Text record, const KeyRange& range) {
        const KeyField& key = plan.keys[k];
        return filteredKeyText(keyUnits(record, range), key.ignoreCase, key.nonPrinting, filtered);
    }

    // A key's text, decoded and, for CSV, without its quotes.
    std::u16string_view keyUnits(Text record, const KeyRange& range) {
        std::u16string_view units =
            decodedUnits(record.substr(range.begin, range.end - range.begin), buffer);
        if (plan.format.csv) {
            if (units.data() != buffer.data())
                buffer.assign(units);
            units = {buffer.data(), unquoteCsv(buffer.data(), units.size(), range.quoted)};
        }
        return units;
    }

    const ComparisonPlan& plan;
    Collator::KeyBuilder whole; // the last resort's, for the whole line
    std::vector<KeyKind> kinds; // one a key
    std::vector<std::unique_ptr<Collator::KeyBuilder>> keyBuilders; // one a key
    std::basic_string<Unit> separator;
    FieldCutter<Unit> cutter;
    std::u16string buffer;
    std::u16string filtered;
    std::string textKey;
    std::string prefixBytes;
};

} // namespace tartivo::cli
