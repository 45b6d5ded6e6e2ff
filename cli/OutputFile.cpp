/*
 * Writes the output file in one of two ways, chosen when it is opened: through AtomicFile, or
 * straight into the target through a descriptor of its own. The descriptor carries that choice,
 * since write and commit take the atomic way whenever fd is negative. The calls go open, write as
 * often as needed, then commit, and a caller must stop at the first non-empty message: a failed
 * in-place open also leaves fd at -1.
 */
#include "cli/OutputFile.h"

#include "cli/FileDescriptorIO.h"
#include "cli/FileNameQuoting.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tartivo::cli {

namespace {

bool startsWith(std::string_view text, std::string_view prefix) {
    return text.substr(0, prefix.size()) == prefix;
}

std::string absolute(const std::string& path) {
    if (startsWith(path, "/"))
        return path;
    char folder[PATH_MAX];
    if (getcwd(folder, sizeof folder) == nullptr)
        return path;
    return std::string(folder) + "/" + path;
}

// A bare name gives ".", "/out" gives "/", and "/a/out" gives "/a".
std::string folderOf(const std::string& path) {
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
}

// A link into /proc/PID/fd or /dev/fd names a descriptor of some process (/dev/stdout is
// one): its target may be a pipe or a file that only that descriptor still reaches.
bool reachesDescriptorLink(const std::string& target) {
    std::string path = absolute(target);
    // Links are followed one at a time because resolving the whole path at once would step past
    // the descriptor name being looked for. If /dev/stdout links to /proc/self/fd/1, the first hop
    // reads the link and the second matches. The bound ends a cycle of links.
    for (int hop = 0; hop < 40; ++hop) {
        if (startsWith(path, "/proc/") || startsWith(path, "/dev/fd/"))
            return true;
        char text[PATH_MAX];
        const ssize_t length = readlink(path.c_str(), text, sizeof text - 1);
        // readlink fails on anything that is not a link, or does not exist, so the chain ends
        // here.
        if (length < 0)
            return false;
        // readlink writes no terminating NUL; the length it returns is the only end.
        const std::string next(text, static_cast<std::size_t>(length));
        // A relative link counts from the folder that holds it: /a/b pointing to c leads to /a/c.
        path = startsWith(next, "/") ? next : folderOf(path) + "/" + next;
    }
    return false;
}

std::string failed(const char* step, const std::string& name, int error) {
    return std::string(step) + " failed: " + quoteFileName(name) + ": " + std::strerror(error);
}

} // namespace

bool writesIntoTarget(const std::string& target) {
    if (reachesDescriptorLink(target))
        return true;
    struct stat info {};
    if (stat(target.c_str(), &info) != 0)
        return false; // a new file
    if (!S_ISREG(info.st_mode) || info.st_nlink > 1)
        return true;
    char resolved[PATH_MAX];
    // With a symbolic link, the folder that matters is the one holding the real file, not the
    // link.
    const std::string path = realpath(target.c_str(), resolved) ? resolved : target;
    return access(folderOf(path).c_str(), W_OK | X_OK) != 0;
}

OutputFile::~OutputFile() {
    if (fd >= 0)
        ::close(fd);
}

std::string OutputFile::open(const std::string& target) {
    name = target;
    if (!writesIntoTarget(target)) {
        const std::string failure = atomic.open(target);
        return failure.empty() ? failure : "open failed: " + quoteFileName(name) + ": " + failure;
    }
    // Never created here: a target that vanished since it was looked at is not made anew
    // as a regular file in place of what it was.
    do
        fd = ::open(target.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC | O_NOCTTY);
    while (fd < 0 && errno == EINTR);
    return fd < 0 ? failed("open", name, errno) : std::string();
}

std::string OutputFile::write(std::string_view data) {
    if (fd < 0) {
        const std::string failure = atomic.write(data);
        return failure.empty() ? failure : "write failed: " + quoteFileName(name) + ": " + failure;
    }
    if (const int error = writeAll(fd, data); error != 0)
        return failed("write", name, error);
    return {};
}

std::string OutputFile::commit() {
    if (fd < 0) {
        const std::string failure = atomic.commit();
        return failure.empty() ? failure : "write failed: " + quoteFileName(name) + ": " + failure;
    }
    const int closed = ::close(fd);
    // Reset even when close failed, so that the destructor does not close a number that may by
    // then belong to another file.
    fd = -1;
    return closed != 0 ? failed("close", name, errno) : std::string();
}

} // namespace tartivo::cli
