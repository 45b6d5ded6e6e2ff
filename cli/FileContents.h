#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace tartivo::cli {

// The whole contents of one input: a regular file is mapped into memory (no copy, read
// ahead in one go), anything else (standard input, a pipe) is read into a buffer.
class FileContents {
public:
    FileContents() = default;
    ~FileContents();
    FileContents(const FileContents&) = delete;
    FileContents& operator=(const FileContents&) = delete;

    // Reads the named file, or standard input for "-", replacing what was held.
    // Returns 0, or the errno of the failed open, map or read.
    int load(const std::string& name);
    void release();

    std::string_view bytes() const;

private:
    void* mapping = nullptr;
    std::size_t mappedSize = 0;
    std::string buffer;
};

} // namespace tartivo::cli
