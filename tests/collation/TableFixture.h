#pragma once

#include "collation/CollationTable.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <string>
#include <string_view>
#include <system_error>

namespace tartivo::fixture {

// A private temporary directory holding one file with the given bytes; removed with it.
class TempFile {
public:
    explicit TempFile(std::string_view bytes) {
        std::string pattern = (std::filesystem::temp_directory_path() / "tartivo-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr)
            throw std::filesystem::filesystem_error(
                "mkdtemp", std::error_code(errno, std::generic_category()));
        directory = pattern;
        filePath = (directory / "UrduCollationTable.txt").string();
        std::ofstream out(filePath, std::ios::binary);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    ~TempFile() {
        std::error_code ignored;
        std::filesystem::remove_all(directory, ignored);
    }
    TempFile(const TempFile&) = delete;
    TempFile& operator=(const TempFile&) = delete;

    const std::string& path() const { return filePath; }

private:
    std::filesystem::path directory;
    std::string filePath;
};

// The lines joined with the given line end after each one, the last included.
inline std::string lines(std::initializer_list<std::string_view> texts,
                         std::string_view lineEnd = "\r\n") {
    std::string joined;
    for (std::string_view text : texts) {
        joined += text;
        joined += lineEnd;
    }
    return joined;
}

// Loads table from a file holding bytes; returns what load returned.
inline bool loadBytes(CollationTable& table, std::string_view bytes) {
    const TempFile file(bytes);
    return table.load(file.path());
}

// A table loaded from bytes that must load.
inline CollationTable loadedTable(std::string_view bytes) {
    CollationTable table;
    EXPECT_TRUE(loadBytes(table, bytes));
    return table;
}

} // namespace tartivo::fixture
