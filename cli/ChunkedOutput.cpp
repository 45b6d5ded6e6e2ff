#include "cli/ChunkedOutput.h"

#include <cstring>
#include <utility>

namespace tartivo::cli {

namespace {

// Large enough that the writes cost little, small enough to stay in the cache.
constexpr std::size_t chunkSize = std::size_t{1} << 20;

} // namespace

ChunkedOutput::ChunkedOutput(Sink sink) : sink(std::move(sink)) {
    buffer.resize(chunkSize);
}

void ChunkedOutput::handOn() {
    if (failure.empty() && used > 0)
        failure = sink(std::string_view(buffer.data(), used));
    used = 0;
}

char* ChunkedOutput::room(std::size_t bytes) {
    if (buffer.size() - used < bytes) {
        handOn();
        if (buffer.size() < bytes)
            buffer.resize(bytes); // one line longer than a chunk
    }
    return buffer.data() + used;
}

void ChunkedOutput::append(std::string_view bytes) {
    if (bytes.empty())
        return;
    char* at = room(bytes.size());
    std::memcpy(at, bytes.data(), bytes.size());
    advance(at + bytes.size());
}

std::string ChunkedOutput::finish() {
    handOn();
    return failure;
}

} // namespace tartivo::cli
