/*
 * Writes new contents to a temporary file beside the target and renames it into place. The calls
 * run open(), write() as often as needed, then commit(), and they share fd and temporaryPath.
 * discard() closes and unlinks whatever those two still hold, so failed steps, a repeated open()
 * and the destructor all clean up through it.
 */
#include "cli/AtomicOutput.h"

#include "cli/FileDescriptorIO.h"
#include "platform/FileReplacement.h"
#include "platform/PathNames.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace tartivo::cli {

namespace {

// A symbolic link stays a link: its final target is the file that is replaced.
std::string resolveLink(const std::string& target) {
    struct stat info {};
    if (lstat(target.c_str(), &info) != 0 || !S_ISLNK(info.st_mode))
        return target;
    char resolved[PATH_MAX];
    if (realpath(target.c_str(), resolved) == nullptr)
        return target;
    return resolved;
}

// "out/a.txt" gives "out", "/a.txt" gives "/" and "a.txt" gives ".".
std::string folderOf(const std::string& path) {
    const auto slash = platform::lastSeparator(path);
    if (slash == std::string::npos)
        return ".";
    if (slash == 0)
        return "/";
    return path.substr(0, slash);
}

std::string baseNameOf(const std::string& path) {
    const auto slash = platform::lastSeparator(path);
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// umask() reports the mask only by setting another, so the second call puts it back. A mask of 022
// gives 0644.
mode_t newFileMode() {
    const mode_t mask = umask(0);
    umask(mask);
    return static_cast<mode_t>(0666 & ~mask);
}

std::string reasonFor(const char* step, int error) {
    return std::string(step) + ": " + std::strerror(error);
}

} // namespace

AtomicFile::~AtomicFile() {
    discard();
}

void AtomicFile::discard() {
    if (fd >= 0)
        ::close(fd);
    if (!temporaryPath.empty())
        ::unlink(temporaryPath.c_str());
    fd = -1;
    temporaryPath.clear();
}

std::string AtomicFile::open(const std::string& target) {
    discard();
    path = resolveLink(target);
    struct stat existing {};
    const bool exists = stat(path.c_str(), &existing) == 0;
    if (exists && S_ISDIR(existing.st_mode))
        return std::strerror(EISDIR);
    // Replacing goes through the folder; a file that may not be written stays so.
    if (exists && access(path.c_str(), W_OK) != 0)
        return std::strerror(errno);

    // For "out/a.txt" this is "out/.a.txt.XXXXXX". Sharing the folder keeps the rename within one
    // file system, and mkstemp() fills in the X's in place, hence the writable copy.
    const std::string pattern = folderOf(path) + "/." + baseNameOf(path) + ".XXXXXX";
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    fd = mkstemp(name.data());
    if (fd < 0)
        return std::strerror(errno);
    temporaryPath = name.data();

    if (exists) {
        // The owner comes before the mode, since changing it can clear the set-user-ID and
        // set-group-ID bits.
        if (fchown(fd, existing.st_uid, existing.st_gid) != 0) {
            // Not permitted for other users' files; the permission bits still carry over.
        }
        if (fchmod(fd, existing.st_mode & 07777) != 0) {
            // Saved first, because the calls in discard() may overwrite errno.
            const int error = errno;
            discard();
            return reasonFor("cannot set permissions", error);
        }
    } else if (fchmod(fd, newFileMode()) != 0) {
        const int error = errno;
        discard();
        return reasonFor("cannot set permissions", error);
    }
    return {};
}

std::string AtomicFile::write(std::string_view data) {
    if (const int error = writeAll(fd, data); error != 0) {
        discard();
        return std::strerror(error);
    }
    return {};
}

std::string AtomicFile::commit() {
    std::string failure;
    // The data must be on disk before the rename makes it the file's only contents.
    if (fsync(fd) != 0)
        failure = std::strerror(errno);
    // Some file systems report a write error only on close; an earlier fsync() error takes
    // precedence.
    if (::close(fd) != 0 && failure.empty())
        failure = std::strerror(errno);
    // Keeps discard() from closing the same descriptor number twice.
    fd = -1;
    if (failure.empty()) {
        if (const int error = platform::replaceFile(temporaryPath, path); error != 0)
            failure = reasonFor("cannot replace file", error);
    }
    if (failure.empty())
        temporaryPath.clear(); // it is the target now
    // Does nothing after a successful rename, as both members are already reset; otherwise it
    // removes the temporary file.
    discard();
    return failure;
}

} // namespace tartivo::cli
