#pragma once

// readUntil behaves alike in byte and in unit mode: each mode's test gives its own table of
// pieces and runs it through the one check below.

#include "FixtureFiles.h"

#include "io/FileReader.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

namespace tartivo::test {

// One call of readUntil: what it returns, what out holds afterwards, the end-of-file flag.
template <typename Text>
struct ReadUntilStep {
    bool delivered;
    Text out;
    bool eof;
};

template <typename Text>
struct ReadUntilCase {
    const char* name;
    std::string bytes; // the whole file, mark included
    int32_t maxCount;
    typename Text::value_type delimiter;
    std::vector<ReadUntilStep<Text>> steps;
};

// Test names show the case, not its bytes.
template <typename Text>
void PrintTo(const ReadUntilCase<Text>& c, std::ostream* os) {
    *os << c.name;
}

// Reads the case's file call by call from `init`; at the end of the file one more call
// raises error 17 and leaves out as it was.
template <typename Text>
void expectPiecesInOrder(const ReadUntilCase<Text>& c, int32_t mode, const Text& init) {
    FixtureDir dir;
    const std::string path = dir.write("f.txt", c.bytes);
    FileReader reader;
    ASSERT_TRUE(reader.open(path.c_str(), mode));
    Text out = init;
    for (std::size_t i = 0; i < c.steps.size(); ++i) {
        SCOPED_TRACE("call " + std::to_string(i + 1));
        const ReadUntilStep<Text>& step = c.steps[i];
        EXPECT_EQ(reader.readUntil(out, c.maxCount, c.delimiter), step.delivered);
        EXPECT_EQ(out, step.out);
        EXPECT_EQ(reader.isEOF(), step.eof);
    }
    if (reader.isEOF()) {
        const auto raised = raisedBy([&] { reader.readUntil(out, c.maxCount, c.delimiter); });
        ASSERT_TRUE(raised.has_value());
        EXPECT_EQ(raised->getErrorCode(), 17);
        EXPECT_EQ(raised->getMessage(), "End of file encountered.");
        EXPECT_EQ(out, c.steps.back().out);
    }
}

} // namespace tartivo::test
