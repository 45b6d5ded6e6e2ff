#include "cli/FileDescriptorIO.h"

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace tartivo::cli {

namespace {

constexpr std::size_t minimumChunk = 64 * 1024;

} // namespace

int readAll(int fd, ReadBuffer& out) {
    out.clear();
    // A regular file is read into a buffer of its size in one go; one more byte tells
    // whether it grew meanwhile.
    struct stat info {};
    std::size_t capacity = minimumChunk;
    if (fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size > 0)
        capacity = static_cast<std::size_t>(info.st_size) + 1;
    out.resize(capacity);
    std::size_t used = 0;
    for (;;) {
        if (used == out.size())
            out.resize(out.size() * 2);
        const ssize_t got = ::read(fd, out.data() + used, out.size() - used);
        if (got < 0) {
            if (errno == EINTR)
                continue;
            const int error = errno;
            out.clear();
            return error;
        }
        if (got == 0)
            break;
        used += static_cast<std::size_t>(got);
    }
    out.resize(used);
    return 0;
}

int writeAll(int fd, std::string_view data) {
    while (!data.empty()) {
        const ssize_t done = ::write(fd, data.data(), data.size());
        if (done < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        data.remove_prefix(static_cast<std::size_t>(done));
    }
    return 0;
}

} // namespace tartivo::cli
