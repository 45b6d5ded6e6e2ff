/*
 * Loads one whole input at a time, dropping the previous contents before reading.
 */
#include "cli/FileContents.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace tartivo::cli {

void FileContents::release() {
    buffer.clear();
    buffer.shrink_to_fit();
}

int FileContents::load(const std::string& name) {
    release();
    opened = name == "-";
    if (opened)
        return readAll(STDIN_FILENO, buffer);
    const int fd = ::open(name.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return errno;
    // Set before reading, so a failed read can be told from a failed open.
    opened = true;
    const int error = readAll(fd, buffer);
    ::close(fd);
    return error;
}

} // namespace tartivo::cli
