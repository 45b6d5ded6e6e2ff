#pragma once

#include "cli/AtomicOutput.h"

#include <string>
#include <string_view>

namespace tartivo::cli {

// The -o file. A new file, or a regular file with one name, is replaced atomically (see
// AtomicFile): a failed run leaves it as it was. Anything else is written into as GNU sort
// does, since replacing it would destroy it or cut it off from its readers: a FIFO, a device
// or a socket, a file with other hard links (they keep sharing the result), a path through
// /proc/PID/fd or /dev/fd (an open descriptor of some process), and a file whose folder may
// not be written.
// Each step returns an empty string on success, else the whole message in GNU sort's words
// ("open failed: F: reason", "write failed: F: reason").
class OutputFile {
public:
    OutputFile() = default;
    ~OutputFile();
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    std::string open(const std::string& target);
    std::string write(std::string_view data);
    std::string commit();

    bool writesInPlace() const { return fd >= 0; }

private:
    std::string name;
    AtomicFile atomic;
    int fd = -1; // the target itself, when written in place
};

// Whether -o writes into target rather than replacing it (see OutputFile).
bool writesIntoTarget(const std::string& target);

} // namespace tartivo::cli
