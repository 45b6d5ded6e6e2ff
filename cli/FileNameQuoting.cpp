#include "cli/FileNameQuoting.h"

#include "io/Utf8Decoding.h"

#include <cstdio>

namespace tartivo::cli {

namespace {

// Characters that a shell reads specially anywhere in a word.
bool isShellSpecial(char c) {
    return std::string_view(" !\"$&'()*:;<=>?[\\^`|").find(c) != std::string_view::npos;
}

// Characters that a shell's double quotes keep as they are (and a C string too).
bool keptInDoubleQuotes(char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte >= 0x80 || (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') ||
           (c >= 'A' && c <= 'Z') || std::string_view(" %'+,-./:@]_").find(c) != std::string_view::npos;
}

// Lengths of the pieces of name: a UTF-8 character, or 0 for a byte that must be escaped.
std::size_t printableLength(std::string_view name, std::size_t at) {
    const auto byte = static_cast<unsigned char>(name[at]);
    if (byte < 0x20 || byte == 0x7F)
        return 0;
    if (byte < 0x80)
        return 1;
    const Utf8Sequence sequence =
        decodeUtf8(reinterpret_cast<const unsigned char*>(name.data() + at), name.size() - at);
    return sequence.length;
}

std::string escaped(unsigned char byte) {
    switch (byte) {
    case '\a': return "\\a";
    case '\b': return "\\b";
    case '\t': return "\\t";
    case '\n': return "\\n";
    case '\v': return "\\v";
    case '\f': return "\\f";
    case '\r': return "\\r";
    default: {
        char octal[5];
        std::snprintf(octal, sizeof octal, "\\%03o", byte);
        return octal;
    }
    }
}

std::string shellQuoted(std::string_view name, bool always) {
    // A brace is special alone, '#' and '~' at the start.
    bool quote = always || name.empty() || name == "{" || name == "}" || name.front() == '#' ||
                 name.front() == '~';
    bool hasQuote = false;
    bool needsSingle = false; // something double quotes would not keep as it is
    for (std::size_t at = 0; at < name.size();) {
        const std::size_t length = printableLength(name, at);
        if (length == 0) {
            quote = needsSingle = true;
            ++at;
            continue;
        }
        const char c = name[at];
        quote = quote || isShellSpecial(c);
        hasQuote = hasQuote || c == '\'';
        needsSingle = needsSingle || !(keptInDoubleQuotes(c) || (at == 0 && (c == '#' || c == '~')));
        at += length;
    }
    if (!quote)
        return std::string(name);
    if (hasQuote && !needsSingle)
        return std::string(1, '"').append(name).append(1, '"');
    // Single quotes, '\'' for a quote, and a run of escaped bytes as $'...' between them.
    std::string out = "'";
    bool quoted = true;
    for (std::size_t at = 0; at < name.size();) {
        const std::size_t length = printableLength(name, at);
        if (length == 0) {
            out.append(quoted ? "'$'" : "");
            out.append(escaped(static_cast<unsigned char>(name[at])));
            quoted = false;
            if (++at == name.size() || printableLength(name, at) != 0)
                out.push_back('\'');
            continue;
        }
        if (name[at] == '\'') {
            out.append(quoted ? "'\\''" : "\\''");
        } else {
            if (!quoted)
                out.push_back('\'');
            out.append(name.substr(at, length));
        }
        quoted = true;
        at += length;
    }
    if (quoted)
        out.push_back('\'');
    return out;
}

} // namespace

std::string quoteFileName(std::string_view name) {
    return shellQuoted(name, false);
}

std::string quoteAlways(std::string_view name) {
    return shellQuoted(name, true);
}

} // namespace tartivo::cli
