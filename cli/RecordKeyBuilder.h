#pragma once

#include "cli/ComparedKey.h"
#include "cli/ComparisonPlan.h"
#include "cli/FieldCutting.h"
#include "cli/TextEncoding.h"
#include "tartivo/Collator.h"
#include "io/Utf8Decoding.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tartivo::cli {

// The units of one character in a text's form (UTF-8 bytes or UTF-16 units); none for 0.
template <typename Unit> std::basic_string<Unit> unitsOf(char32_t character) {
    if (character == 0)
        return {};
    if constexpr (sizeof(Unit) == 1) {
        return toUtf8(unitsOf<char16_t>(character));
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
// decoded alone, keyed by the table, closed and, for a reversed key, turned upside down;
// and, for printing, the tie-break after them.
template <typename Unit> class RecordKeyBuilder {
public:
    using Text = std::basic_string_view<Unit>;

    // Keys whose options (n, d) differ from the collator's are built under a collator
    // with theirs, made here.
    RecordKeyBuilder(const ComparisonPlan& plan, const Collator& collator)
        : plan(plan), whole(collator), separator(unitsOf<Unit>(plan.separator)),
          cutter(separator, plan.format.csv) {
        for (const KeyField& key : plan.keys) {
            const KeyOptions wanted = key.keyOptions();
            CollatorOptions options = collator.options();
            if (wanted.numeric != options.numeric ||
                wanted.ignorePunctuation != options.dictionaryOrder) {
                options.numeric = wanted.numeric;
                // Both names of the option, which the collator reads as one.
                options.dictionaryOrder = wanted.ignorePunctuation;
                options.alternate = wanted.ignorePunctuation ? Alternate::shifted : Alternate::nonIgnorable;
                ownCollators.push_back(std::make_unique<Collator>(collator.withOptions(options)));
                keyBuilders.push_back(std::make_unique<Collator::KeyBuilder>(*ownCollators.back()));
            } else {
                keyBuilders.push_back(std::make_unique<Collator::KeyBuilder>(collator));
            }
        }
    }
    RecordKeyBuilder(const RecordKeyBuilder&) = delete; // the cutter sees `separator`
    RecordKeyBuilder& operator=(const RecordKeyBuilder&) = delete;

    // Eight bytes of the first key as a number, in an order that never contradicts the
    // compared keys' (records with different numbers have different keys, in that order):
    // the key's own first bytes, zero past its end (turned upside down for a reversed
    // key). All that most records ever need.
    // range: where that key lies in the record.
    uint64_t firstKeyPrefix(Text record, KeyRange& range) {
        range = cutter.keyRange(record, plan.keys[0]);
        const uint64_t prefix =
            keyBuilders[0]->prefix(keyUnits(record, range));
        return plan.keys[0].reverse ? ~prefix : prefix;
    }

    // Whether the first key compares digit runs by value, for valuePrefix.
    bool firstKeyByValue() const { return plan.keys[0].numeric && plan.levels >= 1; }

    // For a first key that compares digit runs by value (firstKeyByValue) and is nothing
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
        for (std::size_t k = 0; k < plan.keys.size(); ++k) {
            const std::size_t from = out.size();
            const KeyRange range = cutter.keyRange(record, plan.keys[k]);
            keyBuilders[k]->append(keyUnits(record, range), out);
            closeKey(out, from);
            if (plan.keys[k].reverse)
                invertFrom(out, from);
        }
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
        if (plan.explicitKeys) {
            whole.append(line, out);
            closeKey(out, from);
        }
        appendIdenticalLevel(line, out);
        if (plan.reverse)
            invertFrom(out, from);
    }

private:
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
    Collator::KeyBuilder whole; // with the global options, for the whole line
    std::vector<std::unique_ptr<Collator>> ownCollators;
    std::vector<std::unique_ptr<Collator::KeyBuilder>> keyBuilders; // one a key
    std::basic_string<Unit> separator;
    FieldCutter<Unit> cutter;
    std::u16string buffer;
};

} // namespace tartivo::cli
