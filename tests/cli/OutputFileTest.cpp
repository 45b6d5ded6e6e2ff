// -o: the result replaces the file only when the whole run succeeds.
#include "FixtureTable.h"
#include "ProgramRun.h"
#include "ScratchFolder.h"

#include <gtest/gtest.h>

#include <ostream>

#include <fcntl.h>
#include <filesystem>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

namespace tartivo::cli::testing {
namespace {

namespace fs = std::filesystem;

// Runs the sort program with -o in a scratch folder, then looks at what the target has become. A
// test writes its inputs, calls sort() and compares contents, permissions, inode or file type with
// what was there before. An ordinary file must end up with the whole result or, after a failed
// run, exactly as it was, with no temporary file beside it. Links, fifos, sockets, devices and
// folders must keep their kind. The table is written before each test, so it counts as one entry
// wherever the folder's entries are counted.
class OutputFileTest : public ::testing::Test {
protected:
    void SetUp() override { folder.write("table.txt", fixtureTable); }

    // The table option goes in front, so a --table given by a test comes after it. File names in
    // the arguments are relative to the scratch folder.
    ProgramResult sort(std::vector<std::string> args) {
        args.insert(args.begin(), {"--table", "table.txt"});
        return runSort({args, "", folder.path(), {}});
    }

    // Counts only the folder's direct entries, table.txt among them; a temporary file left beside
    // the output raises the number.
    std::size_t entryCount() const {
        return static_cast<std::size_t>(
            std::distance(fs::directory_iterator(folder.path()), fs::directory_iterator()));
    }

    // Follows symbolic links, as stat does. The mask drops the file type and keeps the permission,
    // set-id and sticky bits. If stat fails, the zeroed struct gives 0 and the test goes on.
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
    // The mask can only be read by setting it, so it is set to 0 and put back at once. With a mask
    // of 022 the new file must have 0666 & ~022 = 0644.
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
    // a.txt is read and written in one run: opening it for output before it was read to its end
    // would lose its three lines.
    const ProgramResult result = sort({"-o", "a.txt", "a.txt", "b.txt"});
    EXPECT_EQ(result.exitStatus, 0) << result.err;
    EXPECT_EQ(folder.read("a.txt"), alef + "\n" + beh + "\n" + peh + "\n" + teh + "\n");
    EXPECT_EQ(folder.read("b.txt"), peh + "\n");
}

TEST_F(OutputFileTest, KeepsPermissionsOfExistingFile) {
    folder.write("in.txt", unsorted);
    folder.write("out.txt", "old\n");
    // 0640 is not what a new file gets under the common mask 022 (0644), so a replacement that
    // forgot to take over the old mode shows.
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
    // Written in every case, even where something else makes the run fail, so the entry count is
    // the same for all.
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
    // The inode is kept for comparison: a new file renamed over out.txt would have another one,
    // even with equal contents and mode.
    ASSERT_EQ(stat(folder.path("out.txt").c_str(), &before), 0);

    // sort() puts its own --table before these, so MissingTable runs with --table table.txt -o
    // out.txt --table nope.txt bad.txt.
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

// Inputs holding a zero byte are built with an explicit length, since a plain literal would end at
// that byte. In OutputOntoBadInput, out.txt is the output and also the first input.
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
    EXPECT_EQ(result.err, "tartivo-sort: open failed: no/such/out.txt: No such file or directory\n");
    EXPECT_EQ(result.out, "");
}

// What is not a regular file with one name is written into, never replaced.

TEST_F(OutputFileTest, FifoReaderGetsTheResult) {
    folder.write("in.txt", unsorted);
    ASSERT_EQ(mkfifo(folder.path("fifo").c_str(), 0600), 0);
    fs::create_symlink("fifo", folder.path("to-fifo"));
    // O_NONBLOCK lets the reading end open with no writer yet; without it the open would wait for
    // a sort that starts only afterwards.
    for (const char* target : {"fifo", "to-fifo"}) {
        // The reader is there before the writer; the result fits in the pipe's buffer.
        const int reader = ::open(folder.path("fifo").c_str(), O_RDONLY | O_NONBLOCK);
        ASSERT_GE(reader, 0);
        const ProgramResult result = sort({"-o", target, "in.txt"});
        EXPECT_EQ(result.exitStatus, 0) << target << ": " << result.err;
        std::string got(4096, '\0');
        const ssize_t length = ::read(reader, got.data(), got.size());
        ::close(reader);
        // A failed read returns -1, which as a size would take the whole zero-filled buffer; it
        // counts as empty instead.
        EXPECT_EQ(got.substr(0, length > 0 ? static_cast<std::size_t>(length) : 0), sorted) << target;
        EXPECT_TRUE(fs::is_fifo(folder.path("fifo"))) << target;
    }
}

TEST_F(OutputFileTest, HardLinkedFileKeepsSharingTheResult) {
    folder.write("in.txt", unsorted);
    // The old text is longer than the result, so writing over it without cutting the file short
    // would leave a tail.
    folder.write("out.txt", "old contents, longer than the result\n");
    fs::create_hard_link(folder.path("out.txt"), folder.path("other-name.txt"));
    const ProgramResult result = sort({"-o", "out.txt", "in.txt"});
    EXPECT_EQ(result.exitStatus, 0) << result.err;
    EXPECT_EQ(folder.read("out.txt"), sorted);
    EXPECT_EQ(folder.read("other-name.txt"), sorted);
    // Renaming a new file over out.txt would leave this count at 1 and the old text under the
    // other name.
    EXPECT_EQ(fs::hard_link_count(folder.path("out.txt")), 2U);
}

TEST_F(OutputFileTest, LinkToAnOpenDescriptorWritesThroughIt) {
    folder.write("in.txt", unsorted);
    // Links of the folder's own, never the machine's /dev/stdout, which a fault would replace.
    fs::create_symlink("/proc/self/fd/1", folder.path("stdout-link"));
    fs::create_symlink("stdout-link", folder.path("link-to-link"));
    // The shell takes the words after its script as $0 and $1, here the program and the target.
    // /proc/self is resolved by the process that opens it, so the link means sort's own standard
    // output, the pipe to cat.
    for (const char* target : {"stdout-link", "link-to-link"}) {
        // Standard output a pipe, whose /proc link leads to no file name.
        const ProgramResult result = runProgram(
            "/bin/sh", {{"-c", "\"$0\" --table table.txt -o \"$1\" in.txt | cat", sortProgramPath(),
                         target},
                        "",
                        folder.path(),
                        {}});
        EXPECT_EQ(result.exitStatus, 0) << target << ": " << result.err;
        EXPECT_EQ(result.out, sorted) << target;
    }
    EXPECT_TRUE(fs::is_symlink(folder.path("stdout-link")));
}

TEST_F(OutputFileTest, SocketIsNeverReplaced) {
    folder.write("in.txt", unsorted);
    const int server = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(server, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string path = folder.path("socket");
    // Strictly less, because copy() adds no terminator: the last zero of the cleared address has
    // to remain.
    ASSERT_LT(path.size(), sizeof address.sun_path);
    path.copy(address.sun_path, path.size());
    // Binding is what creates the socket's entry in the folder.
    ASSERT_EQ(::bind(server, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    const ProgramResult result = sort({"-o", "socket", "in.txt"});
    ::close(server);
    EXPECT_EQ(result.exitStatus, 2);
    EXPECT_EQ(result.err.rfind("tartivo-sort: open failed: socket: ", 0), 0U) << result.err;
    EXPECT_TRUE(fs::is_socket(path));
}

// Device nodes of the scratch folder's own (made as root only), so that a fault could
// never replace the machine's /dev/null or /dev/full.
struct DeviceCase {
    const char* name;
    unsigned minor; // of the memory devices, major 1
    int exitStatus;
    // {} stands for the target's path; empty when the run should succeed.
    const char* err;
};

TEST_F(OutputFileTest, DeviceNodeIsWrittenIntoNotReplaced) {
    folder.write("in.txt", unsorted);
    const bool root = geteuid() == 0;
    for (const DeviceCase& c :
         {DeviceCase{"null", 3, 0, ""},
          DeviceCase{"full", 7, 2, "write failed: {}: No space left on device\n"}}) {
        std::string target = "/dev/" + std::string(c.name);
        if (root) {
            target = folder.path(c.name);
            ASSERT_EQ(mknod(target.c_str(), S_IFCHR | 0666, makedev(1, c.minor)), 0);
        } else if (c.exitStatus == 0) {
            continue; // only the failure is worth trying on the machine's own device
        }
        const ProgramResult result = sort({"-o", target, "in.txt"});
        EXPECT_EQ(result.exitStatus, c.exitStatus) << c.name << ": " << result.err;
        std::string err = c.err;
        // For /dev/full this gives "tartivo-sort: write failed: /dev/full: No space left on
        // device"; an empty text has no {} and stays empty.
        if (const auto at = err.find("{}"); at != std::string::npos)
            err = "tartivo-sort: " + err.replace(at, 2, target);
        EXPECT_EQ(result.err, err);
        struct stat info {};
        ASSERT_EQ(stat(target.c_str(), &info), 0);
        EXPECT_TRUE(S_ISCHR(info.st_mode)) << c.name;
        // The device number is compared too, so another character device in its place would not
        // pass.
        EXPECT_EQ(info.st_rdev, makedev(1, c.minor)) << c.name;
    }
    // Comes after the loop, so the /dev/full checks have already run when the test is marked as
    // skipped.
    if (!root)
        GTEST_SKIP() << "mknod needs root; only /dev/full was tried";
}

// A writable file in a folder that may not be written is written into, as GNU sort does.
TEST_F(OutputFileTest, FileInReadOnlyFolderIsWrittenInto) {
    if (geteuid() == 0)
        GTEST_SKIP() << "root may write any folder";
    folder.write("in.txt", unsorted);
    fs::create_directory(folder.path("locked"));
    folder.write("locked/out.txt", "old\n");
    // Without write permission no entry can be added to or renamed within the folder, while
    // out.txt itself can still be opened for writing.
    fs::permissions(folder.path("locked"), fs::perms::owner_read | fs::perms::owner_exec);
    const ProgramResult result = sort({"-o", "locked/out.txt", "in.txt"});
    // Given back before the checks, so the folder's contents can be deleted again whatever the
    // outcome.
    fs::permissions(folder.path("locked"), fs::perms::owner_all);
    EXPECT_EQ(result.exitStatus, 0) << result.err;
    EXPECT_EQ(folder.read("locked/out.txt"), sorted);
}

TEST_F(OutputFileTest, OutputOntoFolderFails) {
    folder.write("in.txt", unsorted);
    fs::create_directory(folder.path("sub"));
    const ProgramResult result = sort({"-o", "sub", "in.txt"});
    EXPECT_EQ(result.exitStatus, 2);
    EXPECT_TRUE(fs::is_directory(folder.path("sub")));
    // Nothing may be left inside either, such as a temporary file made in the folder named as
    // output.
    EXPECT_TRUE(fs::is_empty(folder.path("sub")));
}

} // namespace
} // namespace tartivo::cli::testing
