#pragma once

// Small files written by a test into a directory of its own, removed afterwards.

#include "io/IOException.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>

namespace tartivo::test {

class FixtureDir {
public:
    FixtureDir() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "tartivo-io-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) {
            throw std::system_error(errno, std::generic_category(), "mkdtemp");
        }
        root = pattern;
    }
    ~FixtureDir() {
        std::error_code ignored;
        std::filesystem::remove_all(root, ignored);
    }
    FixtureDir(const FixtureDir&) = delete;
    FixtureDir& operator=(const FixtureDir&) = delete;

    std::string path(std::string_view name) const { return (root / name).string(); }

    // Writes the bytes exactly as given and returns the file's path.
    std::string write(std::string_view name, std::string_view bytes) const {
        const std::string full = path(name);
        std::ofstream out(full, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        if (!out) {
            throw std::runtime_error("cannot write fixture " + full);
        }
        return full;
    }

    const std::filesystem::path& directory() const { return root; }

private:
    std::filesystem::path root;
};

// The bytes of a UTF-16 little-endian file: the FF FE mark (unless left out), then the units.
inline std::string utf16Bytes(std::u16string_view units, bool withMark = true) {
    std::string bytes = withMark ? std::string("\xFF\xFE") : std::string();
    for (const char16_t unit : units) {
        bytes += static_cast<char>(unit & 0xFF);
        bytes += static_cast<char>(unit >> 8);
    }
    return bytes;
}

// Runs the action and hands back the IOException it raised; a test failure when none.
template <typename Action> std::optional<IOException> raisedBy(Action&& action) {
    try {
        action();
    } catch (const IOException& raised) {
        return raised;
    }
    ADD_FAILURE() << "no IOException was raised";
    return std::nullopt;
}

} // namespace tartivo::test
