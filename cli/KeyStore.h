#pragma once

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <memory>
#include <string_view>
#include <vector>

namespace tartivo::cli {

// Keeps keys built during a sort in place until it ends: blocks that never move, so that
// records can point into them while more keys are added.
class KeyStore {
public:
    // A copy of key, here until the store is cleared or dropped.
    const char* keep(std::string_view key) {
        while (next == nullptr || key.size() > left) {
            // The next block, kept from before a clear, or a new one.
            const std::size_t following = next == nullptr ? 0 : current + 1;
            if (following >= blocks.size() || blocks[following].size < key.size()) {
                const std::size_t size = std::max(blockSize, key.size());
                // Not zeroed: every byte is written before it is read.
                blocks.insert(blocks.begin() + static_cast<std::ptrdiff_t>(following),
                              Block{std::unique_ptr<char[]>(new char[size]), size});
            }
            current = following;
            next = blocks[current].bytes.get();
            left = blocks[current].size;
        }
        char* const kept = next;
        if (!key.empty())
            std::memcpy(kept, key.data(), key.size());
        next += key.size();
        left -= key.size();
        return kept;
    }

    // Lets go of every key, keeping the blocks for the next ones: a sort of piece after piece
    // of a large input would otherwise ask the system for fresh pages each time.
    void clear() {
        current = 0;
        next = blocks.empty() ? nullptr : blocks.front().bytes.get();
        left = blocks.empty() ? 0 : blocks.front().size;
    }

    // The bytes of all its blocks.
    std::size_t capacity() const {
        std::size_t bytes = 0;
        for (const Block& block : blocks)
            bytes += block.size;
        return bytes;
    }

private:
    struct Block {
        std::unique_ptr<char[]> bytes;
        std::size_t size;
    };
    static constexpr std::size_t blockSize = std::size_t{1} << 16;
    std::vector<Block> blocks;
    std::size_t current = 0;
    char* next = nullptr;
    std::size_t left = 0;
};

} // namespace tartivo::cli
