/*
 * Makes random test input and converts between a list of lines and one text. Splitting a joined
 * text gives the same lines back, except that an empty last line joined without its line feed is
 * lost: {"a", ""} becomes "a\n", which splits into {"a"}.
 */
#include "RandomLines.h"

#include "FixtureTable.h"

namespace tartivo::cli::testing {

std::vector<std::string> randomLines(std::mt19937& random, std::size_t maxCount) {
    static const std::vector<std::string> pieces{
        alef, beh, peh, teh,      keheh,    arabicKaf,         zabar,
        zer,  " ", "x", "\u200C", "\u0645", "\xF0\x9F\x98\x80"};
    std::uniform_int_distribution<std::size_t> countOf(0, maxCount);
    std::uniform_int_distribution<std::size_t> lengthOf(0, 6);
    std::uniform_int_distribution<std::size_t> pieceOf(0, pieces.size() - 1);
    std::uniform_int_distribution<int> percent(0, 99);
    std::vector<std::string> lines(countOf(random));
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // The first line has nothing to copy, and i - 1 would wrap around at zero. Copies include
        // any carriage return of the earlier line.
        if (i > 0 && percent(random) < 15) {
            lines[i] = lines[std::uniform_int_distribution<std::size_t>(0, i - 1)(random)];
            continue;
        }
        for (std::size_t n = lengthOf(random); n > 0; --n)
            lines[i] += pieces[pieceOf(random)];
        if (percent(random) < 20)
            lines[i] += "\r";
    }
    return lines;
}

std::string joinLines(const std::vector<std::string>& lines, bool finalLineFeed) {
    std::string text;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        text += lines[i];
        if (i + 1 < lines.size() || finalLineFeed)
            text += '\n';
    }
    return text;
}

std::vector<std::string> splitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        lines.push_back(text.substr(start, end - start));
        // After a last line without a line feed this is one past the size, which ends the loop
        // too.
        start = end + 1;
    }
    return lines;
}

} // namespace tartivo::cli::testing
