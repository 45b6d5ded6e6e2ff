// An input file that another process rewrites, appends to and truncates while tartivo-sort
// sorts it: each run either sorts some state of the file or says which file it could not
// read, with status 2 and no output; never a crash or a hang.
#include "FixtureTable.h"
#include "ProgramRun.h"
#include "ScratchFolder.h"
#include "tests/support/TextLines.h"

#include "collation/CollationTable.h"
#include "io/Utf8Decoding.h"
#include "sorting/SortRecord.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <fcntl.h>
#include <random>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace tartivo::cli::testing {
namespace {

using tartivo::testing::linesOf;

// Every state of the file is a prefix of one text: whatever the writer is doing, the byte
// at each position is always the same, so a read can only see a prefix of it (cut inside a
// line or a character when it meets a write half done).
class PrefixWriter {
public:
    PrefixWriter(std::string path, std::vector<std::string> lines) : path(std::move(path)) {
        ends.push_back(0);
        for (const std::string& line : lines) {
            text += line + "\n";
            ends.push_back(text.size());
        }
    }

    void run(const std::atomic<bool>& stop) {
        std::mt19937 random(7);
        std::size_t lines = 0; // lines now in the file
        const auto pick = [&] {
            return std::uniform_int_distribution<std::size_t>(0, ends.size() - 1)(random);
        };
        while (!stop.load()) {
            const std::size_t target = pick();
            switch (random() % 3) {
            case 0: { // rewritten in place, in pieces
                const int fd = ::open(path.c_str(), O_WRONLY | O_TRUNC);
                if (fd < 0)
                    return;
                for (std::size_t at = 0; at < target;) {
                    const std::size_t to = std::min(target, at + 500);
                    writeAll(fd, ends[at], ends[to]);
                    at = to;
                }
                ::close(fd);
                lines = target;
                break;
            }
            case 1: { // appended to
                if (target <= lines)
                    break;
                const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND);
                if (fd < 0)
                    return;
                writeAll(fd, ends[lines], ends[target]);
                ::close(fd);
                lines = target;
                break;
            }
            default: // truncated
                if (target < lines && ::truncate(path.c_str(), static_cast<off_t>(ends[target])) == 0)
                    lines = target;
                break;
            }
        }
    }

private:
    void writeAll(int fd, std::size_t from, std::size_t to) const {
        while (from < to) {
            const ssize_t written = ::write(fd, text.data() + from, to - from);
            if (written <= 0)
                return;
            from += static_cast<std::size_t>(written);
        }
    }

    std::string path;
    std::string text;
    std::vector<std::size_t> ends; // ends[k]: bytes in the first k lines
};

TEST(ChangingInputTest, EachRunSortsSomeStateOrNamesTheFile) {
    ScratchFolder folder;
    folder.write("table.txt", fixtureTable);
    const std::string input = folder.write("input.txt", "");
    CollationTable table;
    ASSERT_TRUE(table.load(folder.path("table.txt")));

    const std::string letters[] = {alef, beh, peh, teh, keheh, zabar, zer};
    std::mt19937 random(16);
    std::vector<std::string> master;
    for (int i = 0; i < 4000; ++i) {
        std::string word;
        for (int k = 0, n = static_cast<int>(random() % 8) + 1; k < n; ++k)
            word += letters[random() % std::size(letters)];
        master.push_back(word);
    }

    PrefixWriter writer(input, master);
    std::atomic<bool> stop{false};
    std::thread writing([&] { writer.run(stop); });

    constexpr int runs = 16;
    int sorted = 0;
    int refused = 0;
    for (int run = 0; run < runs; ++run) {
        const ProgramResult result = runSort({"--table", folder.path("table.txt"), input});
        if (result.exitStatus == 2) {
            ++refused;
            EXPECT_NE(result.err.find(input), std::string::npos) << result.err;
            EXPECT_EQ(result.out, "");
            continue;
        }
        ASSERT_EQ(result.exitStatus, 0) << result.err;
        ++sorted;
        // The lines of master[0, n), the last of them perhaps cut short.
        std::vector<std::string> got = linesOf(result.out);
        if (got.empty())
            continue;
        ASSERT_LE(got.size(), master.size());
        std::vector<std::string> whole(master.begin(),
                                       master.begin() + static_cast<std::ptrdiff_t>(got.size() - 1));
        const std::string& last = master[got.size() - 1];
        std::sort(whole.begin(), whole.end());
        std::vector<std::string> rest;
        std::sort(got.begin(), got.end());
        std::set_difference(got.begin(), got.end(), whole.begin(), whole.end(),
                            std::back_inserter(rest));
        ASSERT_EQ(rest.size(), 1U) << "not the lines of a state of the file";
        EXPECT_EQ(last.compare(0, rest.front().size(), rest.front()), 0)
            << "a line that no state of the file holds: " << rest.front();

        const std::vector<std::string> out = linesOf(result.out);
        for (std::size_t i = 1; i < out.size(); ++i) {
            std::u16string before;
            std::u16string after;
            assignUtf16(out[i - 1], before);
            assignUtf16(out[i], after);
            ASSERT_LE(compareSortOrder(table.sortKey(before, 3), before, table.sortKey(after, 3),
                                       after),
                      0)
                << "out of order at line " << i + 1;
        }
    }
    stop = true;
    writing.join();
    EXPECT_EQ(sorted + refused, runs);
}

} // namespace
} // namespace tartivo::cli::testing
