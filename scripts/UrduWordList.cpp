/*
 * Reads word lists into the UTF-16 that the comparison works on and turns words back into UTF-8
 * for printing, with ICU converting both ways.
 */
#include "scripts/UrduWordList.h"

#include <unicode/unistr.h>

#include <fstream>
#include <stdexcept>
#include <unordered_set>

namespace tartivo::tools {

std::vector<std::u16string> readWordList(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot read " + path);
    std::vector<std::u16string> words;
    std::unordered_set<std::u16string> seen;
    std::string line;
    while (std::getline(in, line)) {
        // Binary mode can leave a CR here; dropping it before the empty test also skips lines of
        // CR alone.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.empty())
            continue;
        const icu::UnicodeString text = icu::UnicodeString::fromUTF8(line);
        std::u16string word(text.getBuffer(), static_cast<std::size_t>(text.length()));
        // The set tells whether a word is new, the vector keeps file order; insert copies, so word
        // can still be moved.
        if (seen.insert(word).second)
            words.push_back(std::move(word));
    }
    return words;
}

std::string toUtf8(const std::u16string& text) {
    std::string out;
    icu::UnicodeString(text.data(), static_cast<int32_t>(text.size())).toUTF8String(out);
    return out;
}

} // namespace tartivo::tools
