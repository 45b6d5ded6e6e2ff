#pragma once

#include <cstdint>
#include <fstream>
#include <string>

namespace tartivo {

// Read modes. Plain values, because open() stores whatever number it is given.
namespace Mode {
enum : int32_t {
    Unicode = 0, // UTF-16 little-endian after an FF FE mark
    Ascii = 1,   // bytes as they are
};
} // namespace Mode

// Error codes of the IOException a reader throws.
inline constexpr int32_t fileOpenFailed = 16;
inline constexpr int32_t fileReadFailed = 17;

// Reads one file at a time in byte or UTF-16 mode. Failures, and any read that starts
// once the end of the file has been reached, throw IOException (code 16 for open,
// 17 for reads and positioning). A reader that is not open is no error: reads give false.
class FileReader {
public:
    FileReader();
    ~FileReader();
    FileReader(const FileReader&) = delete;
    FileReader& operator=(const FileReader&) = delete;

    static bool fileExists(const char* name);

    bool open(const char* name, int32_t mode);
    void close();
    bool isEOF() const;

    bool readUntil(std::string& out, int32_t maxCount, char delimiter);
    bool readUntil(std::u16string& out, int32_t maxCount, char16_t delimiter);
    bool read(std::u16string& out, int32_t count);
    bool read(char* buffer, int32_t size);
    bool read(char16_t* buffer, int32_t count);
    bool readAt(char* buffer, int32_t position, int32_t size);

    bool stepBack(int32_t count);
    bool stepBackUnits(int32_t count);
    bool seek(int32_t position);
    int32_t fileSize();

private:
    std::ifstream stream;
    bool isOpen = false;
    int32_t mode = Mode::Ascii;
};

} // namespace tartivo
