#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace tartivo::cli {

// Output gathered in a buffer of about a MiB and handed to a sink whenever it fills, so
// that a list of any size needs no buffer of its size. The sink returns an empty string,
// or the reason it failed; after a failure nothing more is handed on.
class ChunkedOutput {
public:
    using Sink = std::function<std::string(std::string_view)>;

    explicit ChunkedOutput(Sink sink);

    // Room for at least `bytes` more bytes: write there, then pass the end of what was
    // written to advance().
    char* room(std::size_t bytes);
    void advance(char* end) { used = static_cast<std::size_t>(end - buffer.data()); }

    void append(std::string_view bytes);

    // Hands on the rest; returns an empty string or the first failure.
    std::string finish();

private:
    void handOn();

    Sink sink;
    std::string buffer;
    std::size_t used = 0;
    std::string failure;
};

} // namespace tartivo::cli
