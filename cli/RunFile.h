#pragma once

#include "cli/RunMerge.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tartivo::cli {

// A sorted run on disk: its records in order, each with its compared keys, so that merging
// never keys a record again. A record is the keys' length and the line's (four bytes each),
// the keys, the line.

// Appends a record as a run holds it (std::length_error for keys or a line over 4 GiB).
void appendRunRecord(std::string_view keys, std::string_view line, std::string& out);

class RunWriter {
public:
    RunWriter(int fd, std::string path);
    ~RunWriter();
    RunWriter(RunWriter&& other) noexcept;
    RunWriter& operator=(RunWriter&&) = delete;
    // Each returns an empty string, or GNU sort's "write failed: F: reason".
    std::string add(std::string_view keys, std::string_view line);
    std::string write(std::string_view records); // laid out by appendRunRecord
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
    std::string_view keys() const override { return {buffer.data() + keysAt, keysLength}; }
    std::string_view line() const override {
        return {buffer.data() + keysAt + keysLength, lineLength};
    }
    const std::string& name() const { return path; }

private:
    // Makes `wanted` bytes from `at` available; false at the end of the file.
    bool fill(std::size_t wanted, std::string& failure);

    int fd;
    std::string path;
    std::vector<char> buffer;
    std::size_t at = 0, end = 0;
    std::size_t keysAt = 0, keysLength = 0, lineLength = 0;
};

} // namespace tartivo::cli
