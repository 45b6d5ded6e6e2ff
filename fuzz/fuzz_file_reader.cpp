// FileReader driven by a fuzzed script of operations over a fuzzed file, in both modes.
// Input: one byte giving the script's length, the script, then the file's bytes.
// The harness keeps its own idea of whether the reader is open and checks every result
// against what any reader must do: only bytes of the file are delivered, pieces respect their
// delimiter and maximum, failures are IOExceptions with code 16 (open) or 17 (the rest).
#include "FuzzCheck.h"
#include "FuzzInput.h"
#include "io/FileReader.h"
#include "io/IOException.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

namespace {

using tartivo::FileReader;
using tartivo::IOException;

// Reads the script; past its end every value is 0.
class Script {
public:
    explicit Script(std::string_view bytes) : bytes(bytes) {}

    bool done() const { return next >= bytes.size(); }

    uint8_t byte() { return next < bytes.size() ? static_cast<uint8_t>(bytes[next++]) : 0; }

    uint16_t unit() {
        const uint8_t low = byte();
        const uint8_t high = byte();
        return static_cast<uint16_t>(low | high << 8);
    }

    // Mostly small counts, sometimes the extremes that overflow careless arithmetic.
    int32_t number() {
        const uint8_t kind = byte();
        switch (kind >> 6) {
        case 0:
            return static_cast<int8_t>(byte());
        case 1:
            return static_cast<int16_t>(unit());
        case 2:
            return kind & 1 ? std::numeric_limits<int32_t>::max()
                            : std::numeric_limits<int32_t>::min();
        default: {
            const uint32_t low = unit();
            const uint32_t high = unit();
            return static_cast<int32_t>(low | high << 16);
        }
        }
    }

    // A buffer size the harness can afford to allocate; negative and zero sizes stay.
    int32_t bufferSize() { return std::max<int32_t>(-2, std::min<int32_t>(number(), 1 << 16)); }

private:
    std::string_view bytes;
    std::size_t next = 0;
};

class Harness {
public:
    Harness(std::string_view file, const std::string& path)
        : file(file), path(path), units{tartivo::fuzz::utf16FromBytes(file),
                                        tartivo::fuzz::utf16FromBytes(
                                            file.substr(std::min<std::size_t>(1, file.size())))} {}

    void run(Script& script) {
        while (!script.done()) {
            try {
                step(script);
            } catch (const IOException& e) {
                TARTIVO_FUZZ_CHECK(e.getErrorCode() == expectedCode);
                // A closed reader answers reads with false; only a refused buffer raises.
                TARTIVO_FUZZ_CHECK(isOpen || expectedCode == 16 || bufferRefused);
                TARTIVO_FUZZ_CHECK(!e.getMessage().empty());
                TARTIVO_FUZZ_CHECK(e.getFileName() == "filereader");
                if (closesOnRaise)
                    isOpen = false;
            }
        }
        reader.close();
        TARTIVO_FUZZ_CHECK(!reader.isEOF());
    }

private:
    bool startsWithMark() const {
        return file.size() >= 2 && file[0] == '\xFF' && file[1] == '\xFE';
    }

    bool inFile(std::string_view piece) const { return file.find(piece) != std::string_view::npos; }

    bool inUnits(std::u16string_view piece) const {
        return units[0].find(piece) != std::u16string::npos ||
               units[1].find(piece) != std::u16string::npos;
    }

    void openAs(int32_t mode) {
        expectedCode = 16;
        closesOnRaise = true;
        reader.open(path.c_str(), mode);
        TARTIVO_FUZZ_CHECK(mode != tartivo::Mode::Unicode || startsWithMark());
        isOpen = true;
        readerMode = mode;
    }

    // A read that the reader answers without raising: false when closed, and the mode must
    // have been the one the operation needs.
    void expectAnswered(bool result, int32_t neededMode) const {
        if (!isOpen)
            TARTIVO_FUZZ_CHECK(!result);
        else if (neededMode >= 0)
            TARTIVO_FUZZ_CHECK(readerMode == neededMode);
    }

    void step(Script& script) {
        expectedCode = 17;
        closesOnRaise = false;
        bufferRefused = false;
        switch (script.byte() % 18) {
        case 0:
            openAs(tartivo::Mode::Ascii);
            break;
        case 1:
            openAs(tartivo::Mode::Unicode);
            break;
        case 2:
            openAs(script.number());
            break;
        case 3:
            reader.close();
            isOpen = false;
            TARTIVO_FUZZ_CHECK(!reader.isEOF());
            break;
        case 4:
            TARTIVO_FUZZ_CHECK(isOpen || !reader.isEOF());
            break;
        case 5: {
            const int32_t maxCount = script.number();
            const char delimiter = static_cast<char>(script.byte());
            std::string out = "\x01unchanged";
            const bool got = reader.readUntil(out, maxCount, delimiter);
            expectAnswered(got, tartivo::Mode::Ascii);
            if (!got) {
                TARTIVO_FUZZ_CHECK(out == "\x01unchanged");
                break;
            }
            TARTIVO_FUZZ_CHECK(out.size() <= static_cast<std::size_t>(std::max(maxCount, 0)));
            TARTIVO_FUZZ_CHECK(out.find(delimiter) == std::string::npos);
            TARTIVO_FUZZ_CHECK(inFile(out));
            break;
        }
        case 6: {
            const int32_t maxCount = script.number();
            const auto delimiter = static_cast<char16_t>(script.unit());
            std::u16string out = u"\x01unchanged";
            const bool got = reader.readUntil(out, maxCount, delimiter);
            expectAnswered(got, tartivo::Mode::Unicode);
            if (!got) {
                TARTIVO_FUZZ_CHECK(out == u"\x01unchanged");
                break;
            }
            TARTIVO_FUZZ_CHECK(out.size() <= static_cast<std::size_t>(std::max(maxCount, 0)));
            TARTIVO_FUZZ_CHECK(out.find(delimiter) == std::u16string::npos);
            TARTIVO_FUZZ_CHECK(inUnits(out));
            break;
        }
        case 7: {
            const int32_t count = script.number();
            std::u16string out = u"\x01unchanged";
            const bool got = reader.read(out, count);
            expectAnswered(got, tartivo::Mode::Unicode);
            if (!got) {
                TARTIVO_FUZZ_CHECK(out == u"\x01unchanged");
                break;
            }
            TARTIVO_FUZZ_CHECK(out.size() <= static_cast<std::size_t>(std::max(count, 0)));
            TARTIVO_FUZZ_CHECK(inUnits(out));
            break;
        }
        case 8: {
            const bool null = script.byte() & 1;
            const int32_t size = script.bufferSize();
            // Exactly the size asked for, so a write past it is an AddressSanitizer report.
            std::vector<char> buffer(static_cast<std::size_t>(std::max(size, 1)));
            const bool refused = bufferRefused = null || size <= 0;
            const bool got = reader.read(null ? nullptr : buffer.data(), size);
            TARTIVO_FUZZ_CHECK(!refused);
            expectAnswered(got, -1);
            break;
        }
        case 9: {
            const bool null = script.byte() & 1;
            const int32_t count = script.bufferSize();
            std::vector<char16_t> buffer(static_cast<std::size_t>(std::max(count, 1)));
            const bool refused = bufferRefused = null || count <= 0;
            const bool got = reader.read(null ? nullptr : buffer.data(), count);
            TARTIVO_FUZZ_CHECK(!refused);
            expectAnswered(got, -1);
            if (got)
                TARTIVO_FUZZ_CHECK(inUnits(std::u16string_view(buffer.data(), 1)));
            break;
        }
        case 10: {
            const int32_t position = script.number();
            const int32_t size = script.bufferSize();
            std::vector<char> buffer(static_cast<std::size_t>(std::max(size, 1)), '\0');
            bufferRefused = size <= 0;
            const bool got = reader.readAt(size <= 0 ? nullptr : buffer.data(), position, size);
            TARTIVO_FUZZ_CHECK(size > 0);
            expectAnswered(got, -1);
            // In byte mode the read starts at position itself, in UTF-16 mode after the mark.
            const int64_t start = position + int64_t{readerMode == tartivo::Mode::Unicode ? 2 : 0};
            if (got &&
                (readerMode == tartivo::Mode::Ascii || readerMode == tartivo::Mode::Unicode)) {
                TARTIVO_FUZZ_CHECK(start >= 0 && static_cast<std::size_t>(start) < file.size());
                const std::size_t available = std::min(
                    static_cast<std::size_t>(size), file.size() - static_cast<std::size_t>(start));
                TARTIVO_FUZZ_CHECK(std::string_view(buffer.data(), available) ==
                                   file.substr(static_cast<std::size_t>(start), available));
            }
            break;
        }
        case 11: {
            const bool moved = reader.stepBack(script.number());
            TARTIVO_FUZZ_CHECK(moved == isOpen);
            TARTIVO_FUZZ_CHECK(!isOpen || readerMode == tartivo::Mode::Ascii);
            break;
        }
        case 12: {
            const bool moved = reader.stepBackUnits(script.number());
            TARTIVO_FUZZ_CHECK(moved == isOpen);
            TARTIVO_FUZZ_CHECK(!isOpen || readerMode == tartivo::Mode::Unicode);
            break;
        }
        case 13:
            TARTIVO_FUZZ_CHECK(reader.seek(script.number()) == isOpen);
            break;
        case 14: {
            const int32_t size = reader.fileSize();
            if (!isOpen)
                TARTIVO_FUZZ_CHECK(size == 0);
            else
                TARTIVO_FUZZ_CHECK(size == -1 || static_cast<std::size_t>(size) == file.size());
            break;
        }
        case 15: {
            // An invalid name changes nothing, not even an open reader.
            expectedCode = 16;
            const char* name = script.byte() & 1 ? nullptr : "";
            reader.open(name, script.number());
            TARTIVO_FUZZ_CHECK(false);
            break;
        }
        case 16:
            expectedCode = 16;
            closesOnRaise = true;
            reader.open((path + ".missing").c_str(), script.number());
            TARTIVO_FUZZ_CHECK(false);
            break;
        default:
            TARTIVO_FUZZ_CHECK(FileReader::fileExists(path.c_str()));
            TARTIVO_FUZZ_CHECK(!FileReader::fileExists((path + ".missing").c_str()));
            break;
        }
    }

    std::string_view file;
    const std::string& path;
    // The file as code units, from its first byte and from its second: seek and stepBack can
    // leave a UTF-16 reader at an odd byte.
    std::u16string units[2];
    FileReader reader;
    bool isOpen = false;
    int32_t readerMode = tartivo::Mode::Ascii;
    int32_t expectedCode = 17;
    bool closesOnRaise = false;
    bool bufferRefused = false;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    const std::string_view input = tartivo::fuzz::asBytes(data, size);
    if (input.empty())
        return 0;
    const std::size_t scriptLength =
        std::min<std::size_t>(static_cast<uint8_t>(input[0]), input.size() - 1);
    Script script(input.substr(1, scriptLength));
    const std::string_view file = input.substr(1 + scriptLength);

    Harness harness(file, tartivo::fuzz::writeScratchFile(file));
    harness.run(script);
    return 0;
}
