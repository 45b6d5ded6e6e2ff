#include "cli/FileContents.h"

#include "cli/FileDescriptorIO.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tartivo::cli {

FileContents::~FileContents() {
    release();
}

void FileContents::release() {
    if (mapping != nullptr)
        munmap(mapping, mappedSize);
    mapping = nullptr;
    mappedSize = 0;
    buffer.clear();
    buffer.shrink_to_fit();
}

std::string_view FileContents::bytes() const {
    if (mapping != nullptr)
        return {static_cast<const char*>(mapping), mappedSize};
    return buffer;
}

int FileContents::load(const std::string& name) {
    release();
    if (name == "-")
        return readAll(STDIN_FILENO, buffer);
    const int fd = ::open(name.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return errno;
    struct stat info {};
    int error = 0;
    if (fstat(fd, &info) != 0) {
        error = errno;
    } else if (S_ISREG(info.st_mode) && info.st_size > 0) {
        const auto size = static_cast<std::size_t>(info.st_size);
        void* map = mmap(nullptr, size, PROT_READ, MAP_PRIVATE | MAP_POPULATE, fd, 0);
        if (map == MAP_FAILED) {
            error = readAll(fd, buffer); // some file systems cannot map; read instead
        } else {
            mapping = map;
            mappedSize = size;
        }
    } else {
        error = readAll(fd, buffer);
    }
    ::close(fd);
    return error;
}

} // namespace tartivo::cli
