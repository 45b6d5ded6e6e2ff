#include "cli/FileDescriptorIO.h"

#include "sorting/runBoth.h"

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace tartivo::cli {

namespace {

constexpr std::size_t minimumChunk = 64 * 1024;
// A file at least this large is read in two halves at once: most of a read's time goes to
// the kernel's first touch of fresh pages, which two threads share.
constexpr std::size_t twoPartsFrom = std::size_t{8} << 20;

// Reads size bytes at offset into out; false on an error or an early end.
bool readExactly(int fd, char* out, std::size_t size, off_t offset) {
    while (size > 0) {
        const ssize_t got = ::pread(fd, out, size, offset);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return false;
        out += got;
        size -= static_cast<std::size_t>(got);
        offset += got;
    }
    return true;
}

// The first `size` bytes of a regular file, in two halves on two threads, and the file's
// position moved past them. False when the file shrank or a read failed: the caller then
// reads it from its start, as if this had not been tried.
bool readTwoHalves(int fd, ReadBuffer& out, std::size_t size) {
    const std::size_t half = size / 2;
    bool firstDone = false;
    bool secondDone = false;
    runBoth([&] { firstDone = readExactly(fd, out.data(), half, 0); },
            [&] {
                secondDone = readExactly(fd, out.data() + half, size - half,
                                         static_cast<off_t>(half));
            });
    return firstDone && secondDone && ::lseek(fd, static_cast<off_t>(size), SEEK_SET) >= 0;
}

} // namespace

int readAll(int fd, ReadBuffer& out) {
    out.clear();
    // A regular file is read into a buffer of its size in one go; one more byte tells
    // whether it grew meanwhile.
    struct stat info {};
    std::size_t capacity = minimumChunk;
    const bool regular = fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size > 0;
    if (regular)
        capacity = static_cast<std::size_t>(info.st_size) + 1;
    out.resize(capacity);
    std::size_t used = 0;
    // Only from the start of the file (standard input may have been read from before); the
    // halves leave the file's position alone unless both were read whole.
    if (regular && capacity - 1 >= twoPartsFrom && ::lseek(fd, 0, SEEK_CUR) == 0 &&
        readTwoHalves(fd, out, capacity - 1))
        used = capacity - 1;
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
