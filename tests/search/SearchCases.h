/*
 * Reads tab-separated search cases into memory. Blank lines and those starting with '#' are passed
 * over; the others are split at tabs first and unescaped afterwards, so an escaped tab cannot add
 * a field. A file that does not open or a line without exactly five fields throws.
 */
#pragma once

#include "Utf8Encoding.h"

#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace tartivo::search_cases {

// One line of tests/search/search-cases.tsv, its escapes read.
struct Case {
    int strength = 3;
    bool wholeWord = false;
    bool ignoreCase = false;
    std::string text;
    std::string pattern;
    std::string matches; // the matched texts joined by '|'
    std::string line;    // as written, for messages
};

// \uXXXX and \UXXXXXXXX to UTF-8.
inline std::string unescape(const std::string& field) {
    std::string out;
    for (std::size_t i = 0; i < field.size(); ++i) {
        // A backslash before any other character, or at the very end, is copied as it stands.
        if (field[i] == '\\' && i + 1 < field.size() && (field[i + 1] == 'u' || field[i + 1] == 'U')) {
            const std::size_t digits = field[i + 1] == 'u' ? 4 : 8;
            const auto code = static_cast<char32_t>(std::stoul(field.substr(i + 2, digits), nullptr, 16));
            char16_t units[2] = {static_cast<char16_t>(code), 0};
            // Beyond U+FFFF the code becomes a surrogate pair: 1F600 gives D7C0 + 7D = D83D and
            // DC00 | 200 = DE00.
            if (code >= 0x10000)
                units[0] = static_cast<char16_t>(0xD7C0 + (code >> 10)), units[1] = static_cast<char16_t>(0xDC00 | (code & 0x3FF));
            out += testing::toUtf8(std::u16string_view(units, code >= 0x10000 ? 2 : 1));
            // Stops on the last digit; the loop's own increment steps past it.
            i += 1 + digits;
        } else {
            out += field[i];
        }
    }
    return out;
}

inline std::vector<Case> load(const std::string& path) {
    std::ifstream in(path);
    if (!in)
        throw std::runtime_error("cannot open " + path);
    std::vector<Case> cases;
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#')
            continue;
        std::vector<std::string> fields;
        std::stringstream split(line);
        std::string field;
        while (std::getline(split, field, '\t'))
            fields.push_back(field);
        // getline gives no field after a final tab, so a case with no expected matches would
        // otherwise count four.
        if (line.back() == '\t')
            fields.emplace_back();
        if (fields.size() != 5)
            throw std::runtime_error("not five fields: " + line);
        Case c;
        c.strength = std::stoi(fields[0]);
        // Flags may come in any order, and other characters in this field are ignored.
        c.wholeWord = fields[1].find('w') != std::string::npos;
        c.ignoreCase = fields[1].find('i') != std::string::npos;
        c.text = unescape(fields[2]);
        c.pattern = unescape(fields[3]);
        c.matches = unescape(fields[4]);
        c.line = line;
        cases.push_back(c);
    }
    return cases;
}

} // namespace tartivo::search_cases
