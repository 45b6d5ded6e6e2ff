#include "cli/KeyDefinition.h"

#include <algorithm>
#include <limits>

namespace tartivo::cli {

namespace {

struct Failure {
    std::string message;
};

Failure badSpec(std::string_view reason, std::string_view definition) {
    return {std::string(reason) + ": invalid key definition '" + std::string(definition) + "'"};
}

bool isSpace(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}

// A count at `at`, as GNU sort reads it (strtoumax: blanks and a '+' may come first): a
// number too large for a count is as good as the largest, since no record has that many
// fields or characters. None when there are no digits.
std::optional<std::size_t> readCount(std::string_view text, std::size_t& at) {
    std::size_t p = at;
    while (p < text.size() && isSpace(text[p]))
        ++p;
    if (p < text.size() && text[p] == '+')
        ++p;
    const std::size_t digits = p;
    std::size_t value = 0;
    for (; p < text.size() && text[p] >= '0' && text[p] <= '9'; ++p) {
        const auto digit = static_cast<std::size_t>(text[p] - '0');
        constexpr std::size_t most = std::numeric_limits<std::size_t>::max();
        value = value > (most - digit) / 10 ? most : value * 10 + digit;
    }
    if (p == digits)
        return std::nullopt;
    at = p;
    return value;
}

std::size_t requireCount(std::string_view text, std::size_t& at, std::string_view reason) {
    const auto count = readCount(text, at);
    if (!count)
        throw Failure{std::string(reason) + ": invalid count at start of '" +
                      std::string(text.substr(at)) + "'"};
    return *count;
}

void readModifiers(std::string_view text, std::size_t& at, KeyField& key, BlanksAt blanks) {
    while (at < text.size() && applyOrderingLetter(text[at], key, blanks))
        ++at;
}

// One position of -k, F[.C][OPTS]; `fieldReason` names where F stands, for its message.
// A start's character offset cannot be 0; an end's 0 means the end of the field.
void readPosition(std::string_view definition, std::size_t& at, std::string_view fieldReason,
                  bool isStart, std::size_t& field, std::size_t& character, KeyField& key) {
    field = requireCount(definition, at, fieldReason);
    if (field == 0)
        throw badSpec("field number is zero", definition);
    if (at < definition.size() && definition[at] == '.') {
        ++at;
        character = requireCount(definition, at, "invalid number after '.'");
        if (isStart && character == 0)
            throw badSpec("character offset is zero", definition);
    }
    readModifiers(definition, at, key, isStart ? BlanksAt::start : BlanksAt::end);
}

KeyField parse(std::string_view definition) {
    KeyField key;
    std::size_t at = 0;
    readPosition(definition, at, "invalid number at field start", true, key.startField,
                 key.startChar, key);
    if (at < definition.size() && definition[at] == ',') {
        ++at;
        readPosition(definition, at, "invalid number after ','", false, key.endField,
                     key.endChar, key);
    }
    if (at != definition.size())
        throw badSpec("stray character in key definition", definition);
    return key;
}

} // namespace

bool applyOrderingLetter(char letter, KeyField& key, BlanksAt blanks) {
    switch (letter) {
    case 'b':
        key.skipStartBlanks = key.skipStartBlanks || blanks != BlanksAt::end;
        key.skipEndBlanks = key.skipEndBlanks || blanks != BlanksAt::start;
        return true;
    case 'd': key.dictionary = true; return true;
    case 'f': key.ignoreCase = true; return true;
    case 'g': key.generalNumeric = true; return true;
    case 'h': key.humanNumeric = true; return true;
    case 'i': key.nonPrinting = true; return true;
    case 'M': key.month = true; return true;
    case 'n': key.numeric = true; return true;
    case 'R': key.random = true; return true;
    case 'r': key.reverse = true; return true;
    case 'V': key.version = true; return true;
    default: return false;
    }
}

std::optional<std::string> incompatibleOrdering(const KeyField& key) {
    // -d and -i choose which characters count, which GNU sort holds in one place, so
    // they count once with -R and -V.
    const int ways = key.numeric + key.generalNumeric + key.humanNumeric + key.month +
                     (key.version || key.random || key.dictionary || key.nonPrinting);
    if (ways < 2)
        return std::nullopt;
    std::string letters;
    // -d wins over -i, as in GNU sort.
    const std::pair<bool, char> shown[] = {
        {key.dictionary, 'd'},     {key.ignoreCase, 'f'}, {key.generalNumeric, 'g'},
        {key.humanNumeric, 'h'},   {key.nonPrinting && !key.dictionary, 'i'},
        {key.month, 'M'},          {key.numeric, 'n'},    {key.random, 'R'},
        {key.version, 'V'}};
    for (const auto& [set, letter] : shown)
        if (set)
            letters += letter;
    return letters;
}

std::variant<KeyField, std::string> parseKeyDefinition(std::string_view definition) {
    try {
        return parse(definition);
    } catch (const Failure& failure) {
        return failure.message;
    }
}

std::variant<std::monostate, KeyField, std::string>
parseObsoleteKey(std::string_view start, std::optional<std::string_view> end) {
    KeyField key;
    std::size_t at = 1; // past the '+'
    const auto field = readCount(start, at);
    if (!field)
        return std::monostate{};
    std::size_t character = 0;
    if (at < start.size() && start[at] == '.') {
        ++at;
        const auto count = readCount(start, at);
        if (!count)
            return std::monostate{};
        character = *count;
    }
    readModifiers(start, at, key, BlanksAt::start);
    if (at != start.size())
        return std::monostate{};
    constexpr std::size_t most = std::numeric_limits<std::size_t>::max();
    key.startField = *field == most ? most : *field + 1;
    key.startChar = character == most ? most : character + 1;
    if (!end)
        return key;
    try {
        std::size_t p = std::min<std::size_t>(1, end->size()); // past the -
        const std::size_t endField = requireCount(*end, p, "invalid number after '-'");
        std::size_t endChar = 0;
        if (p < end->size() && (*end)[p] == '.') {
            ++p;
            endChar = requireCount(*end, p, "invalid number after '.'");
        }
        readModifiers(*end, p, key, BlanksAt::end);
        if (p != end->size())
            throw badSpec("stray character in key definition", *end);
        // -B is the end of field B; -B.C (C > 0) is C characters into field B+1; -0 is
        // taken as -1, as GNU sort takes it.
        if (endChar == 0) {
            key.endField = endField == 0 ? 1 : endField;
        } else {
            key.endField = endField == most ? most : endField + 1;
            key.endChar = endChar;
        }
    } catch (const Failure& failure) {
        return failure.message;
    }
    return key;
}

} // namespace tartivo::cli
