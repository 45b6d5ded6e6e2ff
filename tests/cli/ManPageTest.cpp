// The man page and the bash completion name exactly the options that --help names.
#include "ProgramRun.h"

#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <set>
#include <sstream>

namespace tartivo::cli::testing {
namespace {

std::string fileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Options (-x, --long-name) named at the start of lines that `isOptionLine` picks.
template <typename Pick> std::set<std::string> optionsIn(const std::string& text, Pick isOptionLine) {
    static const std::regex option("(^|[ ,])(--?[a-zA-Z][a-zA-Z0-9-]*)");
    std::set<std::string> found;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        if (!isOptionLine(line))
            continue;
        const std::size_t start = line.find_first_not_of(' ');
        const std::string head = line.substr(0, line.find("  ", start)); // not the description
        for (std::sregex_iterator it(head.begin(), head.end(), option), end; it != end; ++it)
            found.insert((*it)[2]);
    }
    return found;
}

std::set<std::string> helpOptions() {
    const ProgramResult help = runSort({"--help"});
    EXPECT_EQ(help.exitStatus, 0);
    // Option lines start with "  -x, --long" or, for a long option alone, "      --long".
    return optionsIn(help.out, [](const std::string& line) {
        return line.rfind("  -", 0) == 0 || line.rfind("      --", 0) == 0;
    });
}

// roff source: the line after each .TP, with \- as - and the font changes taken out.
std::set<std::string> manPageOptions() {
    std::string text = fileText(TARTIVO_MAN_PAGE);
    text = std::regex_replace(text, std::regex(R"(\\-)"), "-");
    text = std::regex_replace(text, std::regex(R"(\\f[BIR])"), "");
    text = std::regex_replace(text, std::regex(R"(\.TP\n)"), ".TP ");
    return optionsIn(text, [](const std::string& line) { return line.rfind(".TP ", 0) == 0; });
}

TEST(ManPageTest, NamesTheOptionsOfHelp) {
    const std::set<std::string> help = helpOptions();
    ASSERT_GT(help.size(), 20U);
    EXPECT_EQ(manPageOptions(), help);
}

TEST(ManPageTest, CompletionOffersTheOptionsOfHelp) {
    const std::string completion = fileText(TARTIVO_BASH_COMPLETION);
    const std::size_t start = completion.find("compgen -W '--table");
    ASSERT_NE(start, std::string::npos);
    const std::size_t end = completion.find('\'', start + 12);
    std::istringstream words(completion.substr(start + 12, end - start - 12));
    std::set<std::string> offered;
    for (std::string word; words >> word;)
        offered.insert(word);
    EXPECT_EQ(offered, helpOptions());
}

} // namespace
} // namespace tartivo::cli::testing
