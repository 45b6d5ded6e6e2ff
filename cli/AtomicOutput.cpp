#include "cli/AtomicOutput.h"

#include "cli/FileDescriptorIO.h"

#include <cerrno>
#include <climits>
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

std::string folderOf(const std::string& path) {
    const auto slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    if (slash == 0)
        return "/";
    return path.substr(0, slash);
}

std::string baseNameOf(const std::string& path) {
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

mode_t newFileMode() {
    const mode_t mask = umask(0);
    umask(mask);
    return static_cast<mode_t>(0666 & ~mask);
}

std::string reasonFor(const char* step, int error) {
    return std::string(step) + ": " + std::strerror(error);
}

} // namespace

std::string replaceFileAtomically(const std::string& target, std::string_view data) {
    const std::string path = resolveLink(target);
    struct stat existing {};
    const bool exists = stat(path.c_str(), &existing) == 0;
    if (exists && S_ISDIR(existing.st_mode))
        return std::strerror(EISDIR);
    // Replacing goes through the folder; a file that may not be written stays so.
    if (exists && access(path.c_str(), W_OK) != 0)
        return std::strerror(errno);

    std::string pattern = folderOf(path) + "/." + baseNameOf(path) + ".XXXXXX";
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    const int fd = mkstemp(name.data());
    if (fd < 0)
        return reasonFor("cannot create temporary file", errno);

    std::string failure;
    if (exists) {
        if (fchown(fd, existing.st_uid, existing.st_gid) != 0) {
            // Not permitted for other users' files; the permission bits still carry over.
        }
        if (fchmod(fd, existing.st_mode & 07777) != 0)
            failure = reasonFor("cannot set permissions", errno);
    } else if (fchmod(fd, newFileMode()) != 0) {
        failure = reasonFor("cannot set permissions", errno);
    }
    if (failure.empty()) {
        if (const int error = writeAll(fd, data); error != 0)
            failure = reasonFor("write error", error);
    }
    // The data must be on disk before the rename makes it the file's only contents.
    if (failure.empty() && fsync(fd) != 0)
        failure = reasonFor("write error", errno);
    if (::close(fd) != 0 && failure.empty())
        failure = reasonFor("write error", errno);
    if (failure.empty() && std::rename(name.data(), path.c_str()) != 0)
        failure = reasonFor("cannot replace file", errno);
    if (!failure.empty())
        ::unlink(name.data());
    return failure;
}

} // namespace tartivo::cli
