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
    // A copy of key, here for as long as the store lives.
    const char* keep(std::string_view key) {
        if (next == nullptr || key.size() > left) {
            const std::size_t size = std::max(blockSize, key.size());
            blocks.push_back(std::make_unique<char[]>(size));
            next = blocks.back().get();
            left = size;
        }
        char* const kept = next;
        if (!key.empty())
            std::memcpy(kept, key.data(), key.size());
        next += key.size();
        left -= key.size();
        return kept;
    }

private:
    static constexpr std::size_t blockSize = std::size_t{1} << 16;
    std::vector<std::unique_ptr<char[]>> blocks;
    char* next = nullptr;
    std::size_t left = 0;
};

} // namespace tartivo::cli
