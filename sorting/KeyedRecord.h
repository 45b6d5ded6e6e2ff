#pragma once

#include <cstdint>

namespace tartivo {

// A record of a text (text.substr(offset, length)) and its compared key, keyLength bytes
// at key; while the records are sorted, prefix holds eight of the key's bytes as a
// big-endian number (zero past its end). tie is the caller's, for settling ties.
struct KeyedRecord {
    uint64_t prefix;
    uint64_t tie;
    const char* key;
    uint64_t offset;
    uint32_t keyLength;
    uint32_t length;
};

} // namespace tartivo
