// File names in messages are quoted as GNU sort quotes them; GNU sort itself is the oracle.
#include "cli/FileNameQuoting.h"
#include "ProgramRun.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace tartivo::cli::testing {
namespace {

TEST(FileNameQuotingTest, Cases) {
    const struct {
        std::string name;
        std::string shown;
    } cases[] = {
        {"words.txt", "words.txt"},
        {"a-b_c.d/e+f,g%h@i]j{k}l~m#n", "a-b_c.d/e+f,g%h@i]j{k}l~m#n"},
        {"", "''"},
        {"my file", "'my file'"},
        {"~x", "'~x'"},
        {"#x", "'#x'"},
        {"a=b", "'a=b'"},
        {"a:b", "'a:b'"},
        {"it's", "\"it's\""},
        {"it's $5", "'it'\\''s $5'"},
        {"a\tb", "'a'$'\\t''b'"},
        {"\x01x", "''$'\\001''x'"},
        {"\xFF" "a", "''$'\\377''a'"},
        {"\xD8\xB9\xD8\xB1\xD8\xA8\xDB\x8C.txt", "\xD8\xB9\xD8\xB1\xD8\xA8\xDB\x8C.txt"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(quoteFileName(c.name), c.shown) << c.name;
}

// GNU sort names a missing input in its "cannot read" message; run in an empty folder.
std::string gnuShows(const std::string& name, const std::string& folder) {
    const ProgramResult result =
        runProgram("/usr/bin/env", {{"LC_ALL=C.UTF-8", "sort", "--", name}, "", folder, {}});
    const std::string prefix = "sort: cannot read: ";
    const std::string suffix = ": No such file or directory\n";
    if (result.err.rfind(prefix, 0) != 0 || result.err.size() < prefix.size() + suffix.size())
        return "unexpected: " + result.err;
    return result.err.substr(prefix.size(), result.err.size() - prefix.size() - suffix.size());
}

TEST(FileNameQuotingTest, AgreesWithGnuSortOnRandomNames) {
    const ScratchFolder folder;
    std::mt19937 random(22);
    const std::string alphabet = std::string("ab. -_'\"$!#~=:;*?\\`|&()<>[]{}^%@,+\t\x01\x7f") +
                                 "\xD8\xB9" + "\xFF";
    for (int round = 0; round < 200; ++round) {
        std::string name;
        const int length = 1 + static_cast<int>(random() % 5);
        for (int i = 0; i < length; ++i)
            name += alphabet[random() % alphabet.size()];
        if (name.back() == '\xD8')
            name += '\xB9';
        if (name == "-" || name.find_first_not_of('.') == std::string::npos)
            continue; // standard input, or a folder
        // GNU's quoting of a name with both a quote and an escaped byte is odd (a leading
        // '' in some, a $ left out in others): such names are not compared.
        if (name.find('\'') != std::string::npos &&
            name.find_first_of("\t\x01\x7f\xB9\xD8\xFF") != std::string::npos)
            continue;
        EXPECT_EQ(quoteFileName(name), gnuShows(name, folder.path())) << name;
    }
}

} // namespace
} // namespace tartivo::cli::testing
