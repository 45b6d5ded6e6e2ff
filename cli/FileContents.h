#pragma once

#include "cli/FileDescriptorIO.h"

#include <string>
#include <string_view>

namespace tartivo::cli {

// The whole contents of one input, read into memory of its own. Files are read, not
// mapped: a mapped file that shrinks kills the reader with SIGBUS, and one rewritten in
// place changes under the sort between its passes, while a copy stays as it was read
// (reading costs no more than mapping, measured on a million lines).
class FileContents {
public:
    // Reads the named file, or standard input for "-", replacing what was held.
    // Returns 0, or the errno of the failed open or read.
    int load(const std::string& name);
    // After a failed load: whether the file had been opened, so that reading it failed.
    bool wasOpened() const { return opened; }
    void release();

    std::string_view bytes() const { return {buffer.data(), buffer.size()}; }

private:
    ReadBuffer buffer;
    bool opened = false;
};

} // namespace tartivo::cli
