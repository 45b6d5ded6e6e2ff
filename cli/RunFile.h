#pragma once

#include "cli/RunMerge.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tartivo::cli {

// A sorted run on disk: its records in order, each with its compared key, so that merging
// never keys a record again. A record is its key's length, the length of the key's part
// before the tie-break (what -u with keys compares), the line's length, the key, the line.
class RunWriter {
public:
    RunWriter(int fd, std::string path);
    ~RunWriter();
    RunWriter(RunWriter&& other) noexcept;
    RunWriter& operator=(RunWriter&&) = delete;
    // Each returns an empty string, or GNU sort's "write failed: F: reason".
    std::string add(std::string_view key, std::size_t keysLength, std::string_view line);
    std::string finish(); // writes what is buffered and closes the file

private:
    std::string flush();
    int fd;
    std::string path;
    std::string buffer;
};

class RunReader final : public MergeSource {
public:
    RunReader(int fd, std::string path);
    ~RunReader() override;
    RunReader(const RunReader&) = delete;
    RunReader& operator=(const RunReader&) = delete;

    // Moves to the next record: false at the end, or with failure set ("read failed: ...").
    bool next(std::string& failure) override;
    std::string_view key() const override { return {data() + keyAt, keyLength}; }
    std::size_t keysLength() const override { return keysPart; }
    std::string_view line() const override { return {data() + keyAt + keyLength, lineLength}; }
    const std::string& name() const { return path; }

private:
    const char* data() const { return buffer.data(); }
    // Makes `wanted` bytes from `at` available; false at the end of the file.
    bool fill(std::size_t wanted, std::string& failure);

    int fd;
    std::string path;
    std::vector<char> buffer;
    std::size_t at = 0, end = 0;
    std::size_t keyAt = 0, keyLength = 0, keysPart = 0, lineLength = 0;
};

} // namespace tartivo::cli
