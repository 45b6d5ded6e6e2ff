// A word ends where its letters end: what follows a final letter (a CR, a space, a TAB,
// U+200C) never makes it medial, so line ends, fields and the whole line agree.
#include "ProgramRun.h"

#include <gtest/gtest.h>

#include <string>

namespace tartivo::cli::testing {
namespace {

const std::string beh = "\u0628";
const std::string yehHamza = "\u0626";
const std::string bi = beh + "\u06CC";       // بی
const std::string bHamza = beh + yehHamza;   // بئ
const std::string kaf = "\u06A9";
const std::string alef = "\u0627";

TEST(WordEndTest, CrLfAndLfLinesSortAlike) {
    const ProgramResult lf = runSort({}, bHamza + "\n" + bi + "\n");
    const ProgramResult crlf = runSort({}, bHamza + "\r\n" + bi + "\r\n");
    ASSERT_EQ(lf.exitStatus, 0) << lf.err;
    ASSERT_EQ(crlf.exitStatus, 0) << crlf.err;
    EXPECT_EQ(lf.out, bi + "\n" + bHamza + "\n");
    EXPECT_EQ(crlf.out, bi + "\r\n" + bHamza + "\r\n");
}

TEST(WordEndTest, AWordComesBeforeItsExtensions) {
    for (const std::string& after : {std::string(" "), std::string("\t"), std::string("\u200C")}) {
        const std::string extended = bHamza + after + kaf;
        const std::string input = bHamza + alef + "\n" + extended + "\n" + bHamza + "\n";
        const ProgramResult whole = runSort({}, input);
        ASSERT_EQ(whole.exitStatus, 0) << whole.err;
        // بئا keys its medial hamza as ء and may come first; بئ never after بئ ک.
        const std::size_t word = ("\n" + whole.out).find("\n" + bHamza + "\n");
        const std::size_t longer = ("\n" + whole.out).find("\n" + extended + "\n");
        ASSERT_NE(word, std::string::npos) << whole.out;
        EXPECT_LT(word, longer) << whole.out;
    }
}

TEST(WordEndTest, WholeLineAndFirstFieldKeyTheFirstWordAlike) {
    const std::string input = bHamza + " " + kaf + "\n" + bi + " " + kaf + "\n";
    const ProgramResult whole = runSort({}, input);
    const ProgramResult field = runSort({"-k1,1"}, input);
    ASSERT_EQ(whole.exitStatus, 0) << whole.err;
    ASSERT_EQ(field.exitStatus, 0) << field.err;
    EXPECT_EQ(whole.out, field.out);
    EXPECT_EQ(whole.out, bi + " " + kaf + "\n" + bHamza + " " + kaf + "\n");
}

} // namespace
} // namespace tartivo::cli::testing
