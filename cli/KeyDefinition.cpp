#include "cli/KeyDefinition.h"

#include <limits>

namespace tartivo::cli {

namespace {

struct Failure {
    std::string message;
};

// "<reason>: <what> '<text>'", in GNU sort's words.
Failure failure(std::string_view reason, std::string_view what, std::string_view text) {
    std::string message;
    message.append(reason).append(": ").append(what).append(" '").append(text).append("'");
    return {message};
}

Failure badSpec(std::string_view reason, std::string_view definition) {
    return failure(reason, "invalid key definition", definition);
}

// Digits at `at`, as GNU sort reads them: a number too large for a count is as good as
// the largest (no record has that many fields or characters).
std::size_t readCount(std::string_view text, std::size_t& at, std::string_view reason) {
    const std::size_t start = at;
    std::size_t value = 0;
    while (at < text.size() && text[at] >= '0' && text[at] <= '9') {
        const auto digit = static_cast<std::size_t>(text[at] - '0');
        constexpr std::size_t most = std::numeric_limits<std::size_t>::max();
        value = value > (most - digit) / 10 ? most : value * 10 + digit;
        ++at;
    }
    if (at == start)
        throw failure(reason, "invalid count at start of", text.substr(start));
    return value;
}

// The modifier letters after a position; `blanks` is the b of that position.
void readModifiers(std::string_view text, std::size_t& at, KeyField& key, bool& blanks) {
    for (; at < text.size(); ++at) {
        switch (text[at]) {
        case 'b':
            blanks = true;
            break;
        case 'r':
            key.reverse = true;
            break;
        case 'n':
            key.numeric = true;
            break;
        case 'd':
            key.dictionary = true;
            break;
        default:
            return;
        }
    }
}

// One position, F[.C][OPTS], at `at`; `fieldReason` names where F stands for its message.
// A start's character offset cannot be 0; an end's 0 means the end of the field.
void readPosition(std::string_view definition, std::size_t& at, std::string_view fieldReason,
                  bool isStart, std::size_t& field, std::size_t& character, KeyField& key,
                  bool& blanks) {
    field = readCount(definition, at, fieldReason);
    if (field == 0)
        throw badSpec("field number is zero", definition);
    if (at < definition.size() && definition[at] == '.') {
        ++at;
        character = readCount(definition, at, "invalid number after '.'");
        if (isStart && character == 0)
            throw badSpec("character offset is zero", definition);
    }
    readModifiers(definition, at, key, blanks);
}

KeyField parse(std::string_view definition) {
    KeyField key;
    std::size_t at = 0;
    readPosition(definition, at, "invalid number at field start", true, key.startField,
                 key.startChar, key, key.skipStartBlanks);
    if (at < definition.size() && definition[at] == ',') {
        ++at;
        readPosition(definition, at, "invalid number after ','", false, key.endField,
                     key.endChar, key, key.skipEndBlanks);
    }
    if (at != definition.size())
        throw badSpec("stray character in key definition", definition);
    return key;
}

} // namespace

std::variant<KeyField, std::string> parseKeyDefinition(std::string_view definition) {
    try {
        return parse(definition);
    } catch (const Failure& failure) {
        return failure.message;
    }
}

} // namespace tartivo::cli
