#pragma once

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>

namespace tartivo::cli {

// A growing buffer of output bytes that is written into directly: ask for room, write
// there, then say where the writing ended. Kept from piece to piece for its capacity.
class OutputBuffer {
public:
    // Room for at least `bytes` more bytes.
    char* room(std::size_t bytes) {
        if (storage.size() - used < bytes)
            storage.resize(std::max({2 * storage.size(), used + bytes, firstSize}));
        return storage.data() + used;
    }
    void advance(const char* end) { used = static_cast<std::size_t>(end - storage.data()); }

    std::string_view bytes() const { return {storage.data(), used}; }
    void clear() { used = 0; }

private:
    // Large enough for a piece of output, so that it is seldom grown: growing copies what
    // was written and takes fresh pages.
    static constexpr std::size_t firstSize = std::size_t{1} << 18;

    std::string storage;
    std::size_t used = 0;
};

} // namespace tartivo::cli
