// -o: the result replaces the file only when the whole run succeeds.
#include "FixtureTable.h"
#include "ProgramRun.h"
#include "ScratchFolder.h"

#include <gtest/gtest.h>

#include <ostream>

#include <filesystem>
#include <sys/stat.h>

namespace tartivo::cli::testing {
namespace {

namespace fs = std::filesystem;

class OutputFileTest : public ::testing::Test {
protected:
    void SetUp() override { folder.write("table.txt", fixtureTable); }

    ProgramResult sort(std::vector<std::string> args) {
        args.insert(args.begin(), {"--table", "table.txt"});
        return runSort({args, "", folder.path(), {}});
    }

    std::size_t entryCount() const {
        return static_cast<std::size_t>(
            std::distance(fs::directory_iterator(folder.path()), fs::directory_iterator()));
    }

    mode_t permissionsOf(const std::string& name) const {
        struct stat info {};
        EXPECT_EQ(stat(folder.path(name).c_str(), &info), 0);
        return info.st_mode & 07777;
    }

    ScratchFolder folder;
    const std::string unsorted = teh + "\n" + alef + "\n" + beh + "\n";
    const std::string sorted = alef + "\n" + beh + "\n" + teh + "\n";
};

TEST_F(OutputFileTest, WritesNewFileAndNothingToStandardOutput) {
    folder.write("in.txt", unsorted);
    const ProgramResult result = sort({"-o", "out.txt", "in.txt"});
    EXPECT_EQ(result.exitStatus, 0) << result.err;
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(folder.read("out.txt"), sorted);
    const mode_t mask = umask(0);
    umask(mask);
    EXPECT_EQ(permissionsOf("out.txt"), 0666 & ~mask);
    EXPECT_EQ(entryCount(), 3U); // table, input, output: no temporary file left
}

TEST_F(OutputFileTest, LongOptionWithEqualsSign) {
    folder.write("in.txt", unsorted);
    const ProgramResult result = sort({"--output=out.txt", "in.txt"});
    EXPECT_EQ(result.exitStatus, 0) << result.err;
    EXPECT_EQ(folder.read("out.txt"), sorted);
}

TEST_F(OutputFileTest, OutputMayBeAnInput) {
    folder.write("a.txt", unsorted);
    folder.write("b.txt", peh + "\n");
    const ProgramResult result = sort({"-o", "a.txt", "a.txt", "b.txt"});
    EXPECT_EQ(result.exitStatus, 0) << result.err;
    EXPECT_EQ(folder.read("a.txt"), alef + "\n" + beh + "\n" + peh + "\n" + teh + "\n");
    EXPECT_EQ(folder.read("b.txt"), peh + "\n");
}

TEST_F(OutputFileTest, KeepsPermissionsOfExistingFile) {
    folder.write("in.txt", unsorted);
    folder.write("out.txt", "old\n");
    ASSERT_EQ(chmod(folder.path("out.txt").c_str(), 0640), 0);
    ASSERT_EQ(sort({"-o", "out.txt", "in.txt"}).exitStatus, 0);
    EXPECT_EQ(folder.read("out.txt"), sorted);
    EXPECT_EQ(permissionsOf("out.txt"), 0640U);
}

TEST_F(OutputFileTest, SymbolicLinkStaysALink) {
    folder.write("in.txt", unsorted);
    folder.write("real.txt", "old\n");
    fs::create_symlink("real.txt", folder.path("link.txt"));
    ASSERT_EQ(sort({"-o", "link.txt", "in.txt"}).exitStatus, 0);
    EXPECT_TRUE(fs::is_symlink(folder.path("link.txt")));
    EXPECT_EQ(folder.read("real.txt"), sorted);
}

struct FailedRun {
    std::string name;
    std::vector<std::string> args; // -o out.txt is added
    std::string badInput;          // written to bad.txt
};

// Test names say which case it is; the default would dump the bytes.
void PrintTo(const FailedRun& c, std::ostream* os) {
    *os << c.name;
}

class FailedRunTest : public OutputFileTest, public ::testing::WithParamInterface<FailedRun> {};

TEST_P(FailedRunTest, LeavesOutputUntouched) {
    folder.write("bad.txt", GetParam().badInput);
    folder.write("out.txt", "keep me\n");
    ASSERT_EQ(chmod(folder.path("out.txt").c_str(), 0604), 0);
    struct stat before {};
    ASSERT_EQ(stat(folder.path("out.txt").c_str(), &before), 0);

    std::vector<std::string> args{"-o", "out.txt"};
    args.insert(args.end(), GetParam().args.begin(), GetParam().args.end());
    const ProgramResult result = sort(args);

    EXPECT_EQ(result.exitStatus, 2);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(folder.read("out.txt"), "keep me\n");
    struct stat after {};
    ASSERT_EQ(stat(folder.path("out.txt").c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(permissionsOf("out.txt"), 0604U);
    EXPECT_EQ(entryCount(), 3U); // table, bad.txt, out.txt
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FailedRunTest,
    ::testing::Values(FailedRun{"InvalidUtf8", {"bad.txt"}, "\xC3\n"},
                      FailedRun{"NulByte", {"bad.txt"}, std::string("a\0b\n", 4)},
                      FailedRun{"MissingInput", {"bad.txt", "missing.txt"}, "a\n"},
                      FailedRun{"MissingTable", {"--table", "nope.txt", "bad.txt"}, "a\n"},
                      FailedRun{"OutputOntoBadInput",
                                {"out.txt", "bad.txt"},
                                std::string("\xFF\xFE\x00\xDC", 4)}),
    [](const auto& info) { return info.param.name; });

TEST_F(OutputFileTest, OutputIntoMissingFolderFails) {
    folder.write("in.txt", unsorted);
    const ProgramResult result = sort({"-o", "no/such/out.txt", "in.txt"});
    EXPECT_EQ(result.exitStatus, 2);
    EXPECT_EQ(result.err.rfind("tartivo-sort: no/such/out.txt: ", 0), 0U) << result.err;
    EXPECT_EQ(result.out, "");
}

TEST_F(OutputFileTest, OutputOntoFolderFails) {
    folder.write("in.txt", unsorted);
    fs::create_directory(folder.path("sub"));
    const ProgramResult result = sort({"-o", "sub", "in.txt"});
    EXPECT_EQ(result.exitStatus, 2);
    EXPECT_TRUE(fs::is_directory(folder.path("sub")));
    EXPECT_TRUE(fs::is_empty(folder.path("sub")));
}

} // namespace
} // namespace tartivo::cli::testing
