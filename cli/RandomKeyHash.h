#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace tartivo::cli {

// The hash that orders -R's keys: SipHash-2-4 under a 128-bit secret, so that an order
// cannot be foreseen without the secret, and equal keys hash alike and stand together.
class RandomKeyHash {
public:
    RandomKeyHash() = default;
    explicit RandomKeyHash(const std::array<uint64_t, 2>& secret) : secret(secret) {}

    // A secret from the system's random device.
    static RandomKeyHash fromSystem();
    // The secret from the first 16 bytes of a file, as --random-source names it; on failure
    // GNU sort's message, such as "open failed: F: No such file or directory".
    static std::variant<RandomKeyHash, std::string> fromFile(const std::string& path);

    uint64_t operator()(std::string_view bytes) const;

private:
    std::array<uint64_t, 2> secret{};
};

} // namespace tartivo::cli
