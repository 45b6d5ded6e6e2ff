#include "cli/InputText.h"

#include "cli/Diagnostics.h"
#include "cli/FileNameQuoting.h"
#include "io/TextDecoding.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <stdexcept>

namespace tartivo::cli {

namespace {

void reportBadText(const std::string& file, const DecodeError& error) {
    reportError(file + ":" + std::to_string(error.line) + ": " + error.reason);
}

// As with sort, a file without a final record end still ends its last record.
void endLastRecord(std::u16string& text, std::size_t start, char terminator) {
    if (text.size() > start && text.back() != static_cast<char16_t>(terminator))
        text.push_back(static_cast<char16_t>(terminator));
}

// Calls visit(record, number) for each NUL-ended record of text, from 1, until one
// returns an error, which is returned with that record's number as its line.
template <typename Unit, typename Visit>
std::optional<DecodeError> eachRecord(std::basic_string_view<Unit> text, Visit visit) {
    std::size_t number = 1;
    for (std::size_t start = 0; start < text.size(); ++number) {
        const std::size_t end = std::min(text.find(Unit(0), start), text.size());
        if (auto error = visit(text.substr(start, end - start), end < text.size())) {
            error->line = number;
            return error;
        }
        start = end + 1;
    }
    return std::nullopt;
}

} // namespace

std::optional<DecodeError> checkRecords(std::string_view text, char terminator) {
    if (terminator == '\n')
        return checkUtf8(text);
    return eachRecord(text, [](std::string_view record, bool) { return checkUtf8(record); });
}

// With NUL-ended records each record is decoded by itself, behind a byte-order mark of
// its text's form, so that its own first bytes are never taken for one.
std::optional<DecodeError> InputText::append(std::string_view bytes) {
    if (terminator == '\n')
        return appendDecodedText(bytes, utf16Text);
    const MarkedText text = splitMark(bytes);
    const bool wide = text.form != TextForm::utf8;
    const std::string_view mark = wide ? bytes.substr(0, 2) : std::string_view("\xEF\xBB\xBF");
    std::string piece;
    const auto decode = [&](auto record, bool ended) {
        piece.assign(mark);
        piece.append(reinterpret_cast<const char*>(record.data()), sizeof(record[0]) * record.size());
        auto error = appendDecodedText(piece, utf16Text);
        if (!error && ended)
            utf16Text.push_back(u'\0');
        return error;
    };
    if (!wide)
        return eachRecord(text.body, decode);
    const std::u16string_view units(reinterpret_cast<const char16_t*>(text.body.data()),
                                    text.body.size() / 2);
    auto error = eachRecord(units, decode);
    if (!error && text.body.size() % 2 != 0)
        error = DecodeError{"UTF-16 text ends in half a code unit",
                            1 + static_cast<std::size_t>(std::count(units.begin(), units.end(), u'\0'))};
    return error;
}

bool InputText::read(const std::vector<std::string>& files, bool asUtf16, char recordEnd) {
    terminator = recordEnd;
    utf16Mode = asUtf16;
    checkPutOff = files.size() == 1;
    for (const std::string& file : files) {
        try {
            if (!readOne(file))
                return false;
        } catch (const std::bad_alloc&) {
            reportError(file + ": not enough memory to read it");
            return false;
        } catch (const std::length_error&) {
            reportError(file + ": not enough memory to read it");
            return false;
        }
    }
    if (utf16Mode)
        return true;
    if (keptBodies.size() == 1) {
        utf8Text = keptBodies.front();
        return true;
    }
    std::size_t size = 0;
    for (const std::string_view body : keptBodies)
        size += body.size() + 1;
    joined.reserve(size);
    for (const std::string_view body : keptBodies) {
        joined.append(body);
        if (!body.empty() && body.back() != terminator)
            joined.push_back(terminator);
    }
    kept.clear(); // the copies are in joined now
    keptBodies.clear();
    keptNames.clear();
    utf8Text = joined;
    return true;
}

bool InputText::readOne(const std::string& file) {
    auto contents = std::make_unique<FileContents>();
    if (const int error = contents->load(file); error != 0) {
        // GNU sort's words: an input that cannot be opened "cannot read", one that fails
        // while it is read "read failed".
        reportError(std::string(contents->wasOpened() ? "read failed: " : "cannot read: ") +
                    quoteFileName(file) + ": " + std::strerror(error));
        return false;
    }
    const MarkedText text = splitMark(contents->bytes());
    if (text.form != TextForm::utf8 && !utf16Mode) {
        utf16Mode = true;
        if (!convertKept())
            return false;
    }
    if (utf16Mode) {
        const std::size_t start = utf16Text.size();
        if (const auto error = append(contents->bytes())) {
            reportBadText(file, *error);
            return false;
        }
        endLastRecord(utf16Text, start, terminator);
        return true;
    }
    if (!checkPutOff) {
        if (const auto error = checkRecords(text.body, terminator)) {
            reportBadText(file, *error);
            return false;
        }
    }
    keptBodies.push_back(text.body);
    keptNames.push_back(file);
    kept.push_back(std::move(contents));
    return true;
}

bool InputText::checkDeferred() {
    if (!checkPutOff || utf16Mode || keptBodies.empty())
        return true;
    checkPutOff = false;
    if (const auto error = checkRecords(keptBodies.front(), terminator)) {
        reportBadText(keptNames.front(), *error);
        return false;
    }
    return true;
}

// The UTF-8 inputs read before the first UTF-16 one, converted after all.
bool InputText::convertKept() {
    for (std::size_t i = 0; i < kept.size(); ++i) {
        const std::size_t start = utf16Text.size();
        // Checked already, so this cannot fail; were it to, it would not pass unnoticed.
        if (const auto error = append(kept[i]->bytes())) {
            reportBadText(keptNames[i], *error);
            return false;
        }
        endLastRecord(utf16Text, start, terminator);
        kept[i].reset();
    }
    kept.clear();
    keptBodies.clear();
    keptNames.clear();
    return true;
}

} // namespace tartivo::cli
