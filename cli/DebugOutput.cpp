#include "cli/DebugOutput.h"

#include "cli/ComparisonPlan.h"
#include "cli/Diagnostics.h"
#include "cli/FieldCutting.h"
#include "cli/HumanNumericValue.h"
#include "cli/KeyCharacters.h"
#include "cli/LineSorting.h"
#include "cli/NumericValue.h"
#include "cli/Options.h"
#include "cli/RecordKeyBuilder.h"
#include "cli/TextEncoding.h"
#include "unicode/CharacterData.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace tartivo::cli {

namespace {

constexpr std::size_t none = std::numeric_limits<std::size_t>::max();

// GNU sort's own numbering of a key's positions: fields and characters from 0, the start
// field `none` for a key that starts at the line's start, the end field `none` for one
// that runs to its end.
struct GnuPositions {
    std::size_t startWord, startChar, endWord, endChar;
};

GnuPositions gnuPositions(const KeyField& key) {
    GnuPositions p{key.startField - 1, key.startChar - 1,
                   key.endField == 0 ? none : key.endField - 1, key.endChar};
    if (p.startWord == 0 && p.startChar == 0)
        p.startWord = none;
    return p;
}

// GNU sort's ordering options as the flags of a key.
constexpr bool KeyField::*orderingFlags[] = {
    &KeyField::skipStartBlanks, &KeyField::skipEndBlanks, &KeyField::dictionary,
    &KeyField::ignoreCase,      &KeyField::generalNumeric, &KeyField::humanNumeric,
    &KeyField::nonPrinting,     &KeyField::month,          &KeyField::numeric,
    &KeyField::random,          &KeyField::reverse,        &KeyField::version};

bool isNumeric(const KeyField& key) {
    return key.numeric || key.generalNumeric || key.humanNumeric;
}

// The letters of GNU sort's ordering options that `key` holds, in GNU's order.
std::string letters(const KeyField& key) {
    std::string out;
    const std::pair<bool, char> flags[] = {
        {key.skipStartBlanks || key.skipEndBlanks, 'b'}, {key.dictionary, 'd'},
        {key.ignoreCase, 'f'}, {key.generalNumeric, 'g'}, {key.humanNumeric, 'h'},
        {key.nonPrinting, 'i'}, {key.month, 'M'}, {key.numeric, 'n'}, {key.random, 'R'},
        {key.reverse, 'r'}, {key.version, 'V'}};
    for (const auto& [given, letter] : flags)
        if (given)
            out += letter;
    return out;
}

void warn(const std::string& message) {
    reportError(message);
}

// Columns a character takes where the line is shown: none for marks and format characters
// (which sit on the letter before them), one for the rest, a TAB among them (shown as '>').
std::size_t columns(char32_t c) {
    using unicode::Category;
    const Category category = unicode::category(c);
    return category == Category::Mn || category == Category::Me || category == Category::Cf ? 0 : 1;
}

template <typename Unit>
std::size_t widthOf(std::basic_string_view<Unit> text) {
    std::size_t width = 0;
    for (KeyCharacters<Unit> characters(text); !characters.atEnd(); characters.advance())
        width += columns(characters.peek());
    return width;
}

void putBytes(std::string_view bytes, OutputBuffer& out) {
    char* at = out.room(bytes.size());
    std::memcpy(at, bytes.data(), bytes.size());
    out.advance(at + bytes.size());
}

void putUnderline(std::size_t offset, std::size_t width, OutputBuffer& out) {
    std::string line(offset, ' ');
    line += width == 0 ? std::string("^ no match for key") : std::string(width, '_');
    line += '\n';
    putBytes(line, out);
}

template <typename Unit> bool isBlank(Unit unit) {
    return unit == Unit(' ') || unit == Unit('\t') || unit == Unit('\n');
}

// The part of the record that a key compares, found as GNU sort finds it: from the key's
// start (the line's start for a key from 1.1, whatever its b) to its end; for a numeric or
// month key, or a b key from 1.1, from the first non-blank to where its number ends (nothing
// when it has none). A key that ends before it starts marks nothing.
template <typename Unit>
std::pair<std::size_t, std::size_t> comparedPart(std::basic_string_view<Unit> record,
                                                 const KeyField& key, const FieldCutter<Unit>& cutter) {
    const GnuPositions positions = gnuPositions(key);
    const bool fromLineStart = positions.startWord == none;
    std::size_t begin = fromLineStart ? 0 : cutter.keyRange(record, key).begin;
    KeyField endOnly = key;
    endOnly.startField = endOnly.startChar = 1;
    endOnly.skipStartBlanks = false;
    const std::size_t end = key.endField == 0 ? record.size() : cutter.keyRange(record, endOnly).end;
    if (!((key.skipStartBlanks && fromLineStart) || key.month || isNumeric(key)))
        return {begin, std::max(begin, end)};
    while (begin < (end >= begin ? end : record.size()) && isBlank(record[begin]))
        ++begin;
    if (end < begin)
        return {begin, begin};
    if (!(key.numeric || key.humanNumeric))
        return {begin, end};
    const std::basic_string_view<Unit> rest = record.substr(begin, end - begin);
    const NumericValue number = readNumericValue(rest);
    // A number ends after a digit; a key without one has nothing to mark.
    bool digits = false;
    for (std::size_t i = 0; i < number.end; ++i)
        digits = digits || (rest[i] != Unit('-') && rest[i] != Unit('.'));
    std::size_t length = digits ? number.end : 0;
    if (digits && key.humanNumeric && length < rest.size() &&
        std::u16string_view(u"KkMGTPEZYRQ").find(static_cast<char16_t>(rest[length])) !=
            std::u16string_view::npos)
        ++length;
    return {begin, begin + length};
}

} // namespace

template <typename Unit>
void formatRecordsWithDebug(std::basic_string_view<Unit> text, const WordOrder& order,
                     const ComparisonPlan& plan, std::size_t from, std::size_t to,
                     OutputBuffer& out) {
    const std::basic_string<Unit> separator = unitsOf<Unit>(plan.separator);
    const FieldCutter<Unit> cutter(separator, plan.format.csv);
    const SortSettings settings{plan.levels, false, plan.uniqueLines};
    const bool lastResortShown = plan.lastResort == LastResort::line && !plan.uniqueLines;
    visitSortedLines(text, order, settings, from, to, [&](std::basic_string_view<Unit> record) {
        std::basic_string<Unit> shown(record);
        for (Unit& unit : shown)
            if (unit == Unit('\t'))
                unit = Unit('>');
        if constexpr (sizeof(Unit) == 1)
            putBytes(shown + '\n', out);
        else
            putBytes(toUtf8(shown) + '\n', out);
        // Without -k and without ordering options, the whole line is the one key.
        const bool wholeLineOnly = !plan.keysOtherThanLine;
        if (!wholeLineOnly) {
            for (const KeyField& key : plan.keys) {
                const auto [begin, end] = comparedPart(record, key, cutter);
                putUnderline(widthOf(record.substr(0, begin)),
                             widthOf(record.substr(begin, end - begin)), out);
            }
        }
        if (wholeLineOnly || lastResortShown)
            putUnderline(0, widthOf(record), out);
    });
}

void reportDebugWarnings(const Options& options, const std::string& tablePath) {
    warn("text ordering performed using '" + tablePath + "' sorting rules");
    KeyField unused = options.globalOrdering;
    // Keys without modifiers took the global ones already; without keys, the global key.
    const bool anyNumeric = options.keyFields.empty()
                                ? isNumeric(unused)
                                : std::any_of(options.keyFields.begin(), options.keyFields.end(), isNumeric);
    bool spansAsNumber = false;
    std::size_t number = 1;
    for (const KeyField& key : options.keyFields) {
        const GnuPositions p = gnuPositions(key);
        const bool zeroWidth = p.startWord != none && p.endWord != none && p.endWord < p.startWord;
        if (zeroWidth)
            warn("key " + std::to_string(number) + " has zero width and will be ignored");
        const bool implicitSkip = isNumeric(key) || key.month;
        const bool lineOffset = p.endWord == 0 && p.endChar != 0;
        if (!zeroWidth && !options.separator && !options.csv && !lineOffset &&
            ((!key.skipStartBlanks && !implicitSkip) || (!key.skipStartBlanks && p.startChar != 0) ||
             (!key.skipEndBlanks && p.endChar != 0)))
            warn("leading blanks are significant in key " + std::to_string(number) +
                 "; consider also specifying 'b'");
        if (isNumeric(key)) {
            const std::size_t startWord = p.startWord == none ? 1 : p.startWord + 1;
            const std::size_t endWord = p.endWord == none ? 0 : p.endWord + 1;
            if (endWord == 0 || startWord < endWord) {
                warn("key " + std::to_string(number) + " is numeric and spans multiple fields");
                spansAsNumber = true;
            }
        }
        // What some key takes is not left unused.
        for (bool KeyField::*flag : orderingFlags)
            unused.*flag = unused.*flag && !(key.*flag);
        ++number;
    }
    const bool separatorIsPoint = options.separator == U'.' || options.separator == U'\u066B';
    if (spansAsNumber && separatorIsPoint)
        warn(std::string("field separator '") + (*options.separator == U'.' ? "." : "\u066B") +
             "' is treated as a decimal point in numbers");
    else if (anyNumeric)
        warn(std::string(separatorIsPoint ? "" : "note ") +
             "numbers use '.' (or '\u066B') as a decimal point in this locale");
    if (options.keyFields.empty())
        return;
    const bool lastResortOnly = !(options.stable || options.unique);
    KeyField listed = unused;
    if (lastResortOnly)
        listed.reverse = false;
    if (const std::string ignored = letters(listed); !ignored.empty())
        warn(std::string(ignored.size() == 1 ? "option '-" : "options '-") + ignored +
             (ignored.size() == 1 ? "' is ignored" : "' are ignored"));
    if (unused.reverse && lastResortOnly)
        warn("option '-r' only applies to last-resort comparison");
}

template void formatRecordsWithDebug(std::string_view, const WordOrder&, const ComparisonPlan&,
                                     std::size_t, std::size_t, OutputBuffer&);
template void formatRecordsWithDebug(std::u16string_view, const WordOrder&, const ComparisonPlan&,
                                     std::size_t, std::size_t, OutputBuffer&);

} // namespace tartivo::cli
