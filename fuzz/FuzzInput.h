#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace tartivo::fuzz {

// Turning the fuzzer's bytes into inputs.

// One scratch file per fuzzing process, rewritten for every input, so a campaign of millions
// of runs creates no more than one file. Removed when the process exits normally.
// Returns its path.
const std::string& writeScratchFile(std::string_view bytes);

// The bytes as they came from the fuzzer.
inline std::string_view asBytes(const uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

// Bytes read as UTF-16 little-endian code units; an odd last byte is dropped.
std::u16string utf16FromBytes(std::string_view bytes);

} // namespace tartivo::fuzz
