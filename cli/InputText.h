#pragma once

#include "cli/FileContents.h"
#include "io/TextDecoding.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tartivo::cli {

// All inputs, one after the other, as one text. When every input is UTF-8 (the usual
// case) the text is their bytes as they are, a single file's straight as it was read;
// otherwise all of it is converted to UTF-16. Each input's last record ends there even
// without a final terminator (LF, or NUL with -z, which is then no fault in the text and
// by which a fault's place is counted).
// Whether UTF-8 text is acceptable, its records ended by `terminator`: with NUL, each record
// is checked by itself, and a fault's line is its record's number.
std::optional<DecodeError> checkRecords(std::string_view text, char terminator);

class InputText {
public:
    // Reads and checks the inputs in order; the first trouble is reported on standard
    // error and ends the reading with false. `asUtf16` asks for UTF-16 in any case.
    // A single UTF-8 input is not checked here: the sort sees every byte of it anyway and
    // tells whether it was well formed, or checkDeferred looks closer.
    bool read(const std::vector<std::string>& files, bool asUtf16, char terminator = '\n');

    // Checks the input whose check was put off, reporting its first trouble on standard
    // error; false when there was some.
    bool checkDeferred();

    bool isUtf16() const { return utf16Mode; }
    std::string_view utf8() const { return utf8Text; }
    std::u16string_view utf16() const { return utf16Text; }

private:
    bool readOne(const std::string& file);
    bool convertKept();
    // Converts one input's text record by record when NUL ends records.
    std::optional<DecodeError> append(std::string_view bytes);

    char terminator = '\n';

    std::vector<std::unique_ptr<FileContents>> kept; // UTF-8 inputs, checked
    std::vector<std::string_view> keptBodies;
    std::vector<std::string> keptNames;
    bool checkPutOff = false;
    std::string joined;
    std::string_view utf8Text;
    std::u16string utf16Text;
    bool utf16Mode = false;
};

} // namespace tartivo::cli
