#include "io/FileReader.h"

#include "io/IOException.h"

#include <ios>
#include <limits>
#include <string>
#include <utility>

namespace tartivo {

namespace {

constexpr int32_t openFailed = fileOpenFailed;
constexpr int32_t readFailed = fileReadFailed;

// Every raise names this source and the line it was called from.
[[noreturn]] void raise(int32_t line, int32_t code, std::string message) {
    throw IOException("filereader", line, code, std::move(message));
}

// One code unit, little-endian whatever the host. False when fewer than two bytes could
// be read, so a lone trailing byte is never delivered.
bool readUnit(std::ifstream& stream, char16_t& unit) {
    char bytes[2] = {0, 0};
    stream.read(bytes, 2);
    if (stream.gcount() != 2) {
        return false;
    }
    const auto low = static_cast<unsigned char>(bytes[0]);
    const auto high = static_cast<unsigned char>(bytes[1]);
    unit = static_cast<char16_t>(low | (high << 8));
    return true;
}

// Collects up to maxCount units, stopping at the delimiter (consumed, not kept; none when
// null), at the end of the file or on a failed stream. Only a piece of at least one unit
// replaces out.
template <typename Unit, typename ReadOne>
bool collectPiece(std::basic_string<Unit>& out, int32_t maxCount, const Unit* delimiter,
                  ReadOne readOne) {
    std::basic_string<Unit> piece;
    for (int32_t count = 0; count < maxCount; ++count) {
        Unit unit{};
        if (!readOne(unit) || (delimiter != nullptr && unit == *delimiter)) {
            break;
        }
        piece += unit;
    }
    if (piece.empty()) {
        return false;
    }
    out = std::move(piece);
    return true;
}

// A target before the start of the file marks the stream failed instead of being handed
// to the platform, so the outcome does not depend on how the library treats it.
void moveTo(std::ifstream& stream, std::streamoff target) {
    if (target < 0) {
        stream.setstate(std::ios::failbit);
        return;
    }
    stream.seekg(target, std::ios::beg);
}

void moveBy(std::ifstream& stream, std::streamoff delta) {
    const std::streamoff here = stream.tellg();
    if (here < 0) {
        stream.setstate(std::ios::failbit);
        return;
    }
    moveTo(stream, here + delta);
}

// Positions count from the first byte after the mark in UTF-16 mode. A stream with any
// flag set is left alone: seekg would otherwise quietly drop the end-of-file flag.
void moveToPosition(std::ifstream& stream, int32_t mode, int32_t position) {
    if (!stream.good()) {
        return;
    }
    if (mode == Mode::Unicode) {
        moveTo(stream, static_cast<std::streamoff>(position) + 2);
    } else if (mode == Mode::Ascii) {
        moveTo(stream, static_cast<std::streamoff>(position));
    }
}

} // namespace

FileReader::FileReader() = default;

FileReader::~FileReader() {
    close();
}

bool FileReader::fileExists(const char* name) {
    if (name == nullptr) {
        return false;
    }
    std::ifstream probe(name, std::ios::in | std::ios::binary);
    const bool opened = probe.is_open();
    probe.close();
    return opened;
}

bool FileReader::open(const char* name, int32_t requestedMode) {
    if (name == nullptr || name[0] == '\0') {
        raise(__LINE__, openFailed, "Invalid file name specified.");
    }
    close();
    stream.open(name, std::ios::in | std::ios::binary);
    if (!stream.is_open()) {
        stream.clear();
        raise(__LINE__, openFailed, std::string("Could not open file: ") + name + ".");
    }
    mode = requestedMode;
    if (mode == Mode::Unicode) {
        char mark[2] = {0, 0};
        stream.read(mark, 2);
        const bool marked = stream.gcount() == 2 && static_cast<unsigned char>(mark[0]) == 0xFF &&
                            static_cast<unsigned char>(mark[1]) == 0xFE;
        if (!marked) {
            stream.close();
            stream.clear();
            raise(__LINE__, openFailed, "File is not Unicode based.");
        }
    }
    isOpen = true;
    return true;
}

void FileReader::close() {
    if (!isOpen) {
        return;
    }
    stream.close();
    stream.clear();
    isOpen = false;
}

bool FileReader::isEOF() const {
    return isOpen && stream.eof();
}

bool FileReader::readUntil(std::string& out, int32_t maxCount, char delimiter) {
    if (!isOpen) {
        return false;
    }
    if (stream.eof()) {
        raise(__LINE__, readFailed, "End of file encountered.");
    }
    if (mode != Mode::Ascii) {
        raise(__LINE__, readFailed, "File not openned as ASCII initially.");
    }
    return collectPiece(out, maxCount, &delimiter,
                        [this](char& byte) { return static_cast<bool>(stream.get(byte)); });
}

bool FileReader::readUntil(std::u16string& out, int32_t maxCount, char16_t delimiter) {
    if (!isOpen) {
        return false;
    }
    if (stream.eof()) {
        raise(__LINE__, readFailed, "End of file encountered.");
    }
    if (mode != Mode::Unicode) {
        raise(__LINE__, readFailed, "File not openned as UNICODE initially.");
    }
    return collectPiece(out, maxCount, &delimiter,
                        [this](char16_t& unit) { return readUnit(stream, unit); });
}

bool FileReader::read(std::u16string& out, int32_t count) {
    if (!isOpen) {
        return false;
    }
    if (stream.eof()) {
        raise(__LINE__, readFailed, "End of file encountered.");
    }
    if (mode != Mode::Unicode) {
        raise(__LINE__, readFailed, "File not openned as Unicode initially.");
    }
    return collectPiece<char16_t>(out, count, nullptr,
                                  [this](char16_t& unit) { return readUnit(stream, unit); });
}

bool FileReader::read(char* buffer, int32_t size) {
    if (buffer == nullptr || size <= 0) {
        raise(__LINE__, readFailed, "Null buffer or zero size specified.");
    }
    if (!isOpen) {
        return false;
    }
    if (stream.eof()) {
        raise(__LINE__, readFailed, "End of file encountered.");
    }
    stream.read(buffer, size);
    return stream.gcount() > 0;
}

bool FileReader::read(char16_t* buffer, int32_t count) {
    if (buffer == nullptr || count <= 0) {
        raise(__LINE__, readFailed, "Null buffer or zero size specified.");
    }
    if (!isOpen) {
        return false;
    }
    if (stream.eof()) {
        raise(__LINE__, readFailed, "End of file encountered.");
    }
    buffer[0] = 0;
    int32_t stored = 0;
    while (stored < count) {
        char16_t unit = 0;
        if (!readUnit(stream, unit)) {
            break;
        }
        buffer[stored] = unit;
        ++stored;
    }
    return stored > 0;
}

bool FileReader::readAt(char* buffer, int32_t position, int32_t size) {
    if (buffer == nullptr || size <= 0) {
        raise(__LINE__, readFailed, "Null buffer or zero size specified.");
    }
    if (!isOpen) {
        return false;
    }
    // Checked before the flags are cleared, so readAt cannot leave the end of the file.
    if (stream.eof()) {
        raise(__LINE__, readFailed, "End of file encountered.");
    }
    stream.clear();
    moveToPosition(stream, mode, position);
    stream.read(buffer, size);
    return stream.gcount() > 0;
}

bool FileReader::stepBack(int32_t count) {
    if (!isOpen) {
        return false;
    }
    if (mode != Mode::Ascii) {
        raise(__LINE__, readFailed, "File not openned as ASCII initially.");
    }
    stream.clear();
    moveBy(stream, -static_cast<std::streamoff>(count));
    return true;
}

bool FileReader::stepBackUnits(int32_t count) {
    if (!isOpen) {
        return false;
    }
    if (mode != Mode::Unicode) {
        raise(__LINE__, readFailed, "File not openned as Unicode initially.");
    }
    stream.clear();
    moveBy(stream, -2 * static_cast<std::streamoff>(count));
    return true;
}

bool FileReader::seek(int32_t position) {
    if (!isOpen) {
        return false;
    }
    moveToPosition(stream, mode, position);
    return true;
}

int32_t FileReader::fileSize() {
    if (!isOpen) {
        return 0;
    }
    if (!stream.good()) {
        return -1;
    }
    const std::streamoff here = stream.tellg();
    if (here < 0) {
        return -1;
    }
    stream.seekg(0, std::ios::end);
    const std::streamoff end = stream.tellg();
    stream.seekg(here, std::ios::beg);
    if (end < 0) {
        return -1;
    }
    // Sizes are 32-bit; a larger file reports the largest size that fits.
    constexpr auto largest = std::numeric_limits<int32_t>::max();
    return end > largest ? largest : static_cast<int32_t>(end);
}

} // namespace tartivo
