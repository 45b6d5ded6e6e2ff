#include "cli/RunFile.h"

#include "cli/FileDescriptorIO.h"

#include <cerrno>
#include <cstring>
#include <limits>
#include <stdexcept>
#include <unistd.h>

namespace tartivo::cli {

namespace {

constexpr std::size_t headerBytes = 2 * sizeof(uint32_t);
constexpr std::size_t writeChunk = std::size_t{1} << 20;
// Reads of 256 KB: a merge has up to a batch of runs open, within the buffer.
constexpr std::size_t readChunk = std::size_t{1} << 18;

template <typename Value> void put(std::string& out, Value value) {
    char bytes[sizeof value];
    std::memcpy(bytes, &value, sizeof value);
    out.append(bytes, sizeof value);
}

template <typename Value> Value get(const char* at) {
    Value value;
    std::memcpy(&value, at, sizeof value);
    return value;
}

} // namespace

void appendRunRecord(std::string_view keys, std::string_view line, std::string& out) {
    constexpr std::size_t most = std::numeric_limits<uint32_t>::max();
    if (keys.size() > most || line.size() > most)
        throw std::length_error("record over 4 GiB");
    put(out, static_cast<uint32_t>(keys.size()));
    put(out, static_cast<uint32_t>(line.size()));
    out += keys;
    out += line;
}

RunWriter::RunWriter(int fd, std::string path) : fd(fd), path(std::move(path)) {
    buffer.reserve(writeChunk + 4096);
}

RunWriter::~RunWriter() {
    if (fd >= 0)
        ::close(fd);
}

RunWriter::RunWriter(RunWriter&& other) noexcept
    : fd(other.fd), path(std::move(other.path)), buffer(std::move(other.buffer)) {
    other.fd = -1;
}

std::string RunWriter::add(std::string_view keys, std::string_view line) {
    appendRunRecord(keys, line, buffer);
    return buffer.size() >= writeChunk ? flush() : std::string();
}

std::string RunWriter::write(std::string_view records) {
    if (std::string failure = flush(); !failure.empty())
        return failure;
    const int error = writeAll(fd, records);
    return error == 0 ? std::string() : "write failed: " + path + ": " + std::strerror(error);
}

std::string RunWriter::flush() {
    const int error = writeAll(fd, buffer);
    buffer.clear();
    return error == 0 ? std::string() : "write failed: " + path + ": " + std::strerror(error);
}

std::string RunWriter::finish() {
    std::string failure = flush();
    if (::close(fd) != 0 && failure.empty())
        failure = "write failed: " + path + ": " + std::strerror(errno);
    fd = -1;
    return failure;
}

RunReader::RunReader(int fd, std::string path)
    : fd(fd), path(std::move(path)), buffer(readChunk) {}

RunReader::~RunReader() {
    if (fd >= 0)
        ::close(fd);
}

bool RunReader::fill(std::size_t wanted, std::string& failure) {
    if (end - at >= wanted)
        return true;
    std::memmove(buffer.data(), buffer.data() + at, end - at);
    end -= at;
    at = 0;
    if (buffer.size() < wanted)
        buffer.resize(std::max(wanted, 2 * buffer.size()));
    while (end < wanted) {
        const ssize_t got = ::read(fd, buffer.data() + end, buffer.size() - end);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            failure = "read failed: " + path + ": " + std::strerror(errno);
            return false;
        }
        if (got == 0)
            return false;
        end += static_cast<std::size_t>(got);
    }
    return true;
}

bool RunReader::next(std::string& failure) {
    at = keysAt + keysLength + lineLength;
    if (!fill(headerBytes, failure))
        return false;
    keysLength = get<uint32_t>(buffer.data() + at);
    lineLength = get<uint32_t>(buffer.data() + at + sizeof(uint32_t));
    at += headerBytes;
    if (!fill(keysLength + lineLength, failure)) {
        if (failure.empty())
            failure = "read failed: " + path + ": the file ends inside a record";
        return false;
    }
    keysAt = at;
    return true;
}

} // namespace tartivo::cli
