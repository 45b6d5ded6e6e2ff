#include "FuzzInput.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace tartivo::fuzz {

namespace {

// Memory-backed when the machine has /dev/shm: rewriting a file on disk for every input
// costs more than the code under test.
std::filesystem::path scratchDirectory() {
    std::error_code error;
    if (std::getenv("TMPDIR") == nullptr && std::filesystem::is_directory("/dev/shm", error) &&
        access("/dev/shm", W_OK) == 0)
        return "/dev/shm";
    return std::filesystem::temp_directory_path();
}

std::string makeScratchPath() {
    std::string pattern = (scratchDirectory() / "tartivo-fuzz-XXXXXX").string();
    const int fd = mkstemp(pattern.data());
    if (fd < 0) {
        std::perror("tartivo fuzz: mkstemp");
        std::abort();
    }
    ::close(fd);
    return pattern;
}

// Held by a never-destroyed object, so the exit handler still finds it after the static
// destructors have run.
const std::string& scratchPath() {
    static const std::string* const path = [] {
        const auto* made = new std::string(makeScratchPath());
        std::atexit([] { std::remove(scratchPath().c_str()); });
        return made;
    }();
    return *path;
}

} // namespace

const std::string& writeScratchFile(std::string_view bytes) {
    const std::string& path = scratchPath();
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.close();
    if (!out) {
        std::fprintf(stderr, "tartivo fuzz: cannot write %s\n", path.c_str());
        std::abort();
    }
    return path;
}

std::u16string utf16FromBytes(std::string_view bytes) {
    std::u16string units;
    units.reserve(bytes.size() / 2);
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2)
        units.push_back(static_cast<char16_t>(static_cast<uint8_t>(bytes[i]) |
                                              static_cast<uint8_t>(bytes[i + 1]) << 8));
    return units;
}

} // namespace tartivo::fuzz
