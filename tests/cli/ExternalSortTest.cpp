// An input larger than the buffer (-S) is sorted in runs kept in temporary files, then
// merged: its output must be the sort in memory's, ties included, under every option that
// changes the order, and no temporary file may stay behind. -m merges sorted inputs.
#include "FixtureTable.h"
#include "ProgramRun.h"
#include "RandomLines.h"
#include "ScratchFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <random>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

// Sorts the same lines in two ways and requires the same bytes: a plain run gives the reference,
// and a run with a tiny -S, or a merge of parts sorted beforehand, has to match it. Temporary
// files are sent by -T to a folder that the test owns, so counting its entries afterwards shows
// whether any were left. Other tests cover bad text, a missing temporary folder, an interrupt and
// a merge that writes over its own input. The interrupt test starts the program itself with
// posix_spawn, which is what environ is declared for.
extern char** environ;

namespace tartivo::cli::testing {
namespace {

// Counts the entries directly inside the folder, whatever their kind, without descending into
// subfolders. While a child process is still working there, the number is only a snapshot.
std::size_t filesIn(const std::string& folder) {
    return static_cast<std::size_t>(std::distance(std::filesystem::directory_iterator(folder),
                                                  std::filesystem::directory_iterator()));
}

// The lines cut into `count` inputs, one after another.
std::vector<std::string> writeInputs(const ScratchFolder& folder, const std::vector<std::string>& lines,
                                     std::size_t count, char terminator, bool finalTerminator) {
    std::vector<std::string> files;
    // The added 1 makes the pieces large enough to cover all lines after the division rounds down:
    // 2500 lines in 3 inputs give 834 each, so the files hold 834, 834 and 832.
    const std::size_t each = lines.size() / count + 1;
    for (std::size_t i = 0; i < count; ++i) {
        std::string text;
        for (std::size_t k = i * each; k < std::min(lines.size(), (i + 1) * each); ++k)
            text += lines[k] + terminator;
        // Only the last input may lose its final terminator. A text that is just one terminator
        // keeps it, because it stands for one empty line and removing it would leave a file with
        // no line at all.
        if (i + 1 == count && !finalTerminator && !text.empty() && text.size() > 1)
            text.pop_back();
        files.push_back(folder.write("in" + std::to_string(i) + ".txt", text));
    }
    return files;
}

TEST(ExternalSortTest, RunsOnDiskGiveTheSortInMemory) {
    const ScratchFolder folder;
    const std::string table = folder.write("table.txt", fixtureTable);
    const std::string temporary = folder.path("tmp");
    std::filesystem::create_directory(temporary);
    const std::vector<std::vector<std::string>> optionSets = {
        {}, {"-r"}, {"-u"}, {"-k2"}, {"-s", "-k1.2"}, {"-u", "-k2"}, {"-r", "-k2,2", "-k1,1r"},
        {"-z"}, {"-t", " ", "-k2,2", "-s"}, {"-l1", "-u"}, {"-l2", "-r", "-s"}, {"-d", "-k1.3b"},
    };
    // The fixed seed gives the same lines on every run, so a failing round can be repeated.
    std::mt19937 random(20261216);
    for (std::size_t round = 0; round < 3 * optionSets.size(); ++round) {
        const std::vector<std::string>& chosen = optionSets[round % optionSets.size()];
        const bool zero = std::find(chosen.begin(), chosen.end(), "-z") != chosen.end();
        const std::vector<std::string> lines = randomLines(random, 2500);
        // With 12 option sets, a set gets the same number of inputs and the same kind of file
        // ending in all three passes, since 12 divides by both 3 and 2. Adding or removing a set
        // changes these pairings.
        const std::size_t inputs = 1 + round % 3;
        const std::vector<std::string> files =
            writeInputs(folder, lines, inputs, zero ? '\0' : '\n', round % 2 == 0);
        std::vector<std::string> inMemory{"--table", table};
        inMemory.insert(inMemory.end(), chosen.begin(), chosen.end());
        // Copied before the file names are added, so both commands share the table and the options
        // under test, and later get the same files in the same order. Ties that depend on input
        // order can then be compared.
        std::vector<std::string> onDisk = inMemory;
        // A tiny buffer and merges of three runs at a time: many runs, merged in rounds; in
        // the last pass over the options, pieces of a few hundred records, whose equal keys
        // the run's own sort settles.
        const bool largerPieces = round >= 2 * optionSets.size();
        onDisk.insert(onDisk.end(), {"-S", largerPieces ? "48K" : "1K", "-T", temporary,
                                     "--batch-size=3"});
        inMemory.insert(inMemory.end(), files.begin(), files.end());
        onDisk.insert(onDisk.end(), files.begin(), files.end());
        SCOPED_TRACE(::testing::PrintToString(onDisk));

        const ProgramResult expected = runSort(inMemory);
        // Both runs must succeed before their outputs are compared; otherwise two failures with
        // empty output would count as equal.
        ASSERT_EQ(expected.exitStatus, 0) << expected.err;
        const ProgramResult got = runSort(onDisk);
        ASSERT_EQ(got.exitStatus, 0) << got.err;
        EXPECT_EQ(got.out, expected.out);
        EXPECT_EQ(filesIn(temporary), 0U);
    }
}

TEST(ExternalSortTest, BadTextIsReportedWithItsLineAcrossRuns) {
    const ScratchFolder folder;
    std::string text;
    for (int i = 0; i < 500; ++i)
        text += "word" + std::to_string(i) + "\n";
    text += "bad \xFF byte\n";
    const std::string file = folder.write("in.txt", text);
    const ProgramResult inMemory = runSort({file});
    const ProgramResult onDisk = runSort({"-S", "1K", "-T", folder.path(), file});
    EXPECT_EQ(inMemory.exitStatus, 2);
    EXPECT_EQ(onDisk.exitStatus, 2);
    EXPECT_EQ(onDisk.err, inMemory.err);
    EXPECT_NE(onDisk.err.find(":501: "), std::string::npos) << onDisk.err;
    // The scratch folder is itself the temporary folder here, so the one entry allowed to remain
    // is in.txt.
    EXPECT_EQ(filesIn(folder.path()), 1U);
}

TEST(ExternalSortTest, NoTemporaryFolderLeavesTheOutputAsItWas) {
    const ScratchFolder folder;
    std::string text;
    // 7919 shares no factor with 2000, so each number from 0 to 1999 appears once in scrambled
    // order: 0, 1919, 1838 and so on. The text is 8890 bytes, which the 1K buffer cannot hold.
    for (int i = 0; i < 2000; ++i)
        text += std::to_string(i * 7919 % 2000) + "\n";
    const std::string file = folder.write("in.txt", text);
    const std::string output = folder.write("out.txt", "kept\n");
    const std::string missing = folder.path("no-such-folder");
    const ProgramResult run = runSort({"-S", "1K", "-T", missing, "-o", output, file});
    EXPECT_EQ(run.exitStatus, 2);
    EXPECT_EQ(run.err, "tartivo-sort: cannot create temporary file in '" + missing +
                           "': No such file or directory\n");
    EXPECT_EQ(folder.read("out.txt"), "kept\n");
}

TEST(ExternalSortTest, InterruptRemovesTheTemporaryFiles) {
    const ScratchFolder folder;
    std::string text;
    std::mt19937 random(7);
    // Each line is at most 20 bytes, nearly 8 MB in all against a 64K buffer, so that the sort is
    // still busy when the signal arrives.
    for (int i = 0; i < 400000; ++i)
        text += std::to_string(random()) + " کتاب\n";
    const std::string file = folder.write("in.txt", text);
    const std::string temporary = folder.path("tmp");
    std::filesystem::create_directory(temporary);

    const std::string program = sortProgramPath();
    std::vector<std::string> args{program, "-S", "64K", "-T", temporary, "-o", "/dev/null", file};
    // argv points into the strings of args, so args must not change or go away before the spawn.
    // The list has to end with a null pointer.
    std::vector<char*> argv;
    for (std::string& arg : args)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    pid_t child = 0;
    ASSERT_EQ(posix_spawn(&child, program.c_str(), nullptr, nullptr, argv.data(), environ), 0);
    // Interrupted once its first runs are on disk.
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    // Two files show that runs are being written. The deadline keeps the test from waiting forever
    // if they never appear, and the ASSERT after the loop tells the two outcomes apart.
    while (filesIn(temporary) < 2 && std::chrono::steady_clock::now() < giveUp)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    ASSERT_GE(filesIn(temporary), 2U);
    kill(child, SIGINT);
    int status = 0;
    // Waiting comes before the last count, since the child may still be removing files until it
    // has ended.
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // The program must end by the signal itself and not with an ordinary exit status, so that its
    // parent can tell it was interrupted.
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGINT) << status;
    EXPECT_EQ(filesIn(temporary), 0U);
}

TEST(ExternalSortTest, MergeOfSortedInputsIsTheSortOfThemAll) {
    const ScratchFolder folder;
    const std::string table = folder.write("table.txt", fixtureTable);
    std::mt19937 random(1216);
    const std::vector<std::vector<std::string>> optionSets = {
        {}, {"-r"}, {"-u"}, {"-k2"}, {"-s", "-k1.2"}, {"-u", "-k2"}, {"-l1"}};
    for (std::size_t set = 0; set < optionSets.size(); ++set) {
        const std::vector<std::string>& chosen = optionSets[set];
        // Past a batch of inputs, each is keyed as the merge reads it, else ahead of it; a
        // small buffer makes blocks of a few records, many to each input.
        const std::size_t partCount = set % 2 == 0 ? 3 : 20;
        // Sets 2 and 5 keep the default buffer, one with 3 inputs and the other with 20, so both
        // input counts are tried with and without small blocks.
        const bool smallBlocks = set % 3 != 2;
        SCOPED_TRACE(::testing::PrintToString(chosen) + " " + std::to_string(partCount) +
                     (smallBlocks ? " inputs, small blocks" : " inputs"));
        const std::vector<std::string> lines = randomLines(random, 3000);
        std::vector<std::string> sortArgs{"--table", table};
        sortArgs.insert(sortArgs.end(), chosen.begin(), chosen.end());
        // The merge of the inputs sorted is the sort of them all, the earlier input first
        // among equals (-s, and the one that -u keeps).
        std::vector<std::vector<std::string>> parts(partCount);
        for (const std::string& line : lines)
            parts[random() % partCount].push_back(line);
        std::vector<std::string> whole = sortArgs;
        std::vector<std::string> mergeArgs = sortArgs;
        mergeArgs.push_back("-m");
        if (smallBlocks)
            mergeArgs.insert(mergeArgs.end(), {"-S", "1K"});
        std::string standardInput;
        for (std::size_t p = 0; p < partCount; ++p) {
            const std::string name = "part" + std::to_string(p) + ".txt";
            // The raw- prefix keeps the unsorted part apart from the sorted one written below.
            // Both commands list the parts in the same order, which ties under -s and -u depend
            // on.
            whole.push_back(folder.write("raw-" + name, joinLines(parts[p], true)));
            std::vector<std::string> partArgs = sortArgs;
            partArgs.push_back(whole.back());
            const ProgramResult sortedPart = runSort(partArgs);
            ASSERT_EQ(sortedPart.exitStatus, 0);
            // One of them standard input.
            if (p == 1) {
                standardInput = sortedPart.out;
                // Standard input stands second, not first or last, so equal lines show whether it
                // keeps its place among the named files.
                mergeArgs.push_back("-");
            } else {
                mergeArgs.push_back(folder.write(name, sortedPart.out));
            }
        }
        const ProgramResult expected = runSort(whole);
        ASSERT_EQ(expected.exitStatus, 0) << expected.err;
        const ProgramResult merged = runSort(mergeArgs, standardInput);
        ASSERT_EQ(merged.exitStatus, 0) << merged.err;
        EXPECT_EQ(merged.out, expected.out);
    }
}

TEST(ExternalSortTest, MergeMayWriteIntoOneOfItsInputs) {
    const ScratchFolder folder;
    std::string first, second;
    // Even numbers go to the first text and odd ones to the second, so the merge has to switch
    // inputs at every line. Starting at 100000 keeps all numbers six digits long, which makes
    // their text order the same as their numeric order.
    for (int i = 0; i < 20000; ++i)
        (i % 2 == 0 ? first : second) += "line" + std::to_string(100000 + i) + "\n";
    std::string expected;
    for (int i = 0; i < 20000; ++i)
        expected += "line" + std::to_string(100000 + i) + "\n";
    const std::string temporary = folder.path("tmp");
    std::filesystem::create_directory(temporary);
    for (const bool linked : {false, true}) {
        SCOPED_TRACE(linked ? "a file with a second name, written in place" : "a file replaced");
        const std::string a = folder.write("a.txt", first);
        const std::string b = folder.write("b.txt", second);
        std::filesystem::remove(folder.path("a-link.txt"));
        if (linked)
            std::filesystem::create_hard_link(a, folder.path("a-link.txt"));
        // The file a is both an input and the output, so its lines must be read or copied before
        // it is overwritten.
        const ProgramResult merged = runSort({"-m", "-T", temporary, "-o", a, a, b});
        ASSERT_EQ(merged.exitStatus, 0) << merged.err;
        EXPECT_EQ(folder.read("a.txt"), expected);
        EXPECT_EQ(filesIn(temporary), 0U);
    }
    // Named three times and written in place (it keeps its second name): each name is read
    // from a copy of its own, and every copy is removed.
    const std::string a = folder.write("a.txt", expected);
    // The hard link made in the loop's last pass still exists, so this is again the case written
    // in place. Each line comes once from each of the three names, hence three copies in a row.
    const ProgramResult merged = runSort({"-m", "-T", temporary, "-o", a, a, a, a});
    ASSERT_EQ(merged.exitStatus, 0) << merged.err;
    std::string tripled;
    for (int i = 0; i < 20000; ++i) {
        const std::string line = "line" + std::to_string(100000 + i) + "\n";
        tripled += line + line + line;
    }
    EXPECT_EQ(folder.read("a.txt"), tripled);
    EXPECT_EQ(filesIn(temporary), 0U);
}

} // namespace
} // namespace tartivo::cli::testing
