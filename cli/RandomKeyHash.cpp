/*
 * Computes a 64-bit keyed hash of a byte string, with a 16-byte secret drawn from the random
 * device or read from a file. Each call starts a fresh SipState from the secret, absorbs the text
 * in eight-byte words, then a last word with the tail and the length, and mixes the result. The
 * same secret and text give the same hash on every run.
 */
#include "cli/RandomKeyHash.h"

#include "cli/FileNameQuoting.h"

#include <cerrno>
#include <cstring>
#include <cstdio>
#include <random>

namespace tartivo::cli {

namespace {

// `by` must lie between 1 and 63, since shifting by 64 is undefined.
uint64_t rotated(uint64_t value, int by) {
    return (value << by) | (value >> (64 - by));
}

struct SipState {
    uint64_t v0, v1, v2, v3;

    // The steps cannot be reordered: each uses words that earlier ones have just changed.
    void round() {
        v0 += v1;
        v1 = rotated(v1, 13);
        v1 ^= v0;
        v0 = rotated(v0, 32);
        v2 += v3;
        v3 = rotated(v3, 16);
        v3 ^= v2;
        v0 += v3;
        v3 = rotated(v3, 21);
        v3 ^= v0;
        v2 += v1;
        v1 = rotated(v1, 17);
        v1 ^= v2;
        v2 = rotated(v2, 32);
    }
    void absorb(uint64_t word) {
        v3 ^= word;
        round();
        round();
        v0 ^= word;
    }
};

// Takes at most eight bytes and gives 0 for none. Shifting makes the result independent of the
// machine's byte order: 01 02 gives 0x0201.
uint64_t littleEndian(const unsigned char* bytes, std::size_t count) {
    uint64_t word = 0;
    for (std::size_t i = 0; i < count; ++i)
        word |= uint64_t{bytes[i]} << (8 * i);
    return word;
}

} // namespace

RandomKeyHash RandomKeyHash::fromSystem() {
    std::random_device device;
    std::array<uint64_t, 2> secret{};
    for (uint64_t& half : secret)
        half = (uint64_t{device()} << 32) ^ device();
    return RandomKeyHash(secret);
}

std::variant<RandomKeyHash, std::string> RandomKeyHash::fromFile(const std::string& path) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr)
        return "open failed: " + quoteFileName(path) + ": " + std::strerror(errno);
    unsigned char bytes[16];
    const std::size_t got = std::fread(bytes, 1, sizeof bytes, file);
    // Saved before fclose, which may change errno. It stays 0 when the file is merely too short.
    const int error = std::ferror(file) ? errno : 0;
    std::fclose(file);
    if (got != sizeof bytes)
        return quoteAlways(path) + ": " + (error != 0 ? std::strerror(error) : "end of file");
    return RandomKeyHash({littleEndian(bytes, 8), littleEndian(bytes + 8, 8)});
}

uint64_t RandomKeyHash::operator()(std::string_view text) const {
    SipState state{secret[0] ^ 0x736f6d6570736575ULL, secret[1] ^ 0x646f72616e646f6dULL,
                   secret[0] ^ 0x6c7967656e657261ULL, secret[1] ^ 0x7465646279746573ULL};
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    const std::size_t whole = text.size() - text.size() % 8;
    for (std::size_t at = 0; at < whole; at += 8)
        state.absorb(littleEndian(bytes + at, 8));
    // Absorbed even when no tail is left. The tail has at most seven bytes, so the top byte is
    // free for the length modulo 256: 11 bytes give one whole word, then three bytes with 0x0B on
    // top.
    state.absorb(littleEndian(bytes + whole, text.size() - whole) | (uint64_t{text.size()} << 56));
    state.v2 ^= 0xFF;
    for (int i = 0; i < 4; ++i)
        state.round();
    return state.v0 ^ state.v1 ^ state.v2 ^ state.v3;
}

} // namespace tartivo::cli
