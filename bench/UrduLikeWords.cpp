/*
 * Makes the benchmarks' input: a collation table written as text and loaded from a file, and
 * pseudo-random words that can be joined into lines. One letter list drives both. Its order sets
 * the primary weights, its frequencies weight the choice of letters, and its aspirate flags decide
 * which letters get a contraction entry and may be followed by U+06BE in a word.
 */
#include "UrduLikeWords.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <stdexcept>
#include <unistd.h>

namespace tartivo::bench {

namespace {

// Dictionary order of the letters; the ones marked aspirate take U+06BE as a contraction.
struct Letter {
    char16_t unit;
    bool aspirate;
    int frequency; // relative, rough
};

const std::vector<Letter> letters = {
    {0x0627, false, 12}, {0x0622, false, 1}, {0x0628, true, 5},  {0x067E, true, 2},
    {0x062A, true, 5},   {0x0679, true, 1},  {0x062B, false, 1}, {0x062C, true, 2},
    {0x0686, true, 2},   {0x062D, false, 2}, {0x062E, false, 2}, {0x062F, true, 4},
    {0x0688, true, 1},   {0x0630, false, 1}, {0x0631, true, 7},  {0x0691, true, 1},
    {0x0632, false, 2},  {0x0698, false, 1}, {0x0633, false, 4}, {0x0634, false, 2},
    {0x0635, false, 1},  {0x0636, false, 1}, {0x0637, false, 1}, {0x0638, false, 1},
    {0x0639, false, 2},  {0x063A, false, 1}, {0x0641, false, 2}, {0x0642, false, 2},
    {0x06A9, true, 5},   {0x06AF, true, 2},  {0x0644, true, 5},  {0x0645, true, 5},
    {0x0646, true, 6},   {0x06BA, false, 2}, {0x0648, false, 7}, {0x06C1, false, 5},
    {0x06BE, false, 1},  {0x0621, false, 1}, {0x06CC, false, 9}, {0x06D2, false, 3},
    {0x0626, false, 1},  {0x0623, false, 1},
};

// Pads to at least four digits; the buffer has room for seven and the terminator.
std::string hex4(uint32_t value) {
    char text[8];
    std::snprintf(text, sizeof text, "%04X", value);
    return text;
}

// One table line; appended piece by piece (GCC 12 misreports chains of operator+).
void appendLine(std::string& out, const std::string& code, uint32_t w1, uint32_t w2, uint32_t w3) {
    out.append("[").append(code).append("][").append(hex4(w1));
    out.append(",").append(hex4(w2)).append(",").append(hex4(w3)).append("]\r\n");
}

} // namespace

std::string urduLikeTableText() {
    std::string body;
    uint32_t lists = 0;
    uint32_t primary = 0x10;
    for (const Letter& letter : letters) {
        if (letter.unit == 0x0626 || letter.unit == 0x0623)
            continue; // decomposed before lookup
        const std::string code = hex4(letter.unit);
        // U+0622 differs from its neighbours in the second weight as well as the first.
        appendLine(body, code, primary, letter.unit == 0x0622 ? 2 : 1, 1);
        ++lists;
        if (letter.aspirate)
            appendLine(body, code + ",06BE", primary + 1, 1, 1);
        // The step of two leaves the odd weight for the aspirate: U+0628 gets 0x14, its
        // contraction 0x15, and U+067E follows with 0x16.
        primary += 2;
    }
    // U+0654 is the mark that both skipped letters contain once decomposed.
    appendLine(body, "0654", primary, 1, 2);
    ++lists;
    appendLine(body, "200C", 0, 1, 3);
    // The header has three hex digits. Forty letters and U+0654 make 41, which hex4 writes as 0029
    // and substr cuts to 029. Contractions and the U+200C line are not counted.
    std::string text = hex4(lists).substr(1);
    text.append("=\r\n").append(body);
    return text;
}

CollationTable loadUrduLikeTable() {
    std::string path = (std::filesystem::temp_directory_path() / "tartivo-bench-XXXXXX").string();
    // mkstemp replaces the X's in path itself and creates the file, so path then holds the real
    // name.
    const int fd = mkstemp(path.data());
    if (fd < 0)
        throw std::runtime_error("cannot create a temporary table file");
    close(fd);
    {
        // The inner scope closes the stream, so the whole table is on disk before load reads it.
        // Binary mode keeps the CR LF ends as written.
        std::ofstream out(path, std::ios::binary);
        out << urduLikeTableText();
    }
    CollationTable table;
    const bool loaded = table.load(path);
    // Removed before the result is checked, so a table that load rejects leaves no file behind
    // either.
    std::filesystem::remove(path);
    if (!loaded)
        throw std::runtime_error("the benchmark table did not load");
    return table;
}

std::vector<std::u16string> urduLikeWords(std::size_t count, uint32_t seed) {
    // The standard fixes this generator's output but not that of the distributions, so a seed
    // repeats its words only with the same standard library.
    std::mt19937 random(seed);
    std::vector<int> frequencies;
    for (const Letter& letter : letters)
        frequencies.push_back(letter.frequency);
    std::discrete_distribution<std::size_t> pick(frequencies.begin(), frequencies.end());
    // Mostly 3 to 6 letters, as in a dictionary's head words.
    std::discrete_distribution<int> length({0, 2, 8, 18, 22, 20, 14, 8, 5, 2, 1});
    std::bernoulli_distribution aspirated(0.1);
    std::vector<std::u16string> words;
    words.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        std::u16string word;
        // The index of a weight is the length: zero has weight 0, so no word is empty, and 3 to 6
        // take 74 of 100. Added U+06BE units are not counted in n.
        const int n = length(random);
        for (int k = 0; k < n; ++k) {
            const Letter& letter = letters[pick(random)];
            word += letter.unit;
            if (letter.aspirate && aspirated(random))
                word += u'\u06BE';
        }
        words.push_back(std::move(word));
    }
    return words;
}

std::u16string joinLines(const std::vector<std::u16string>& words) {
    std::u16string text;
    for (const std::u16string& word : words) {
        text += word;
        text += u"\r\n";
    }
    return text;
}

} // namespace tartivo::bench
