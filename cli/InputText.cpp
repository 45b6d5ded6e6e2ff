#include "cli/InputText.h"

#include "cli/Diagnostics.h"
#include "io/TextDecoding.h"

#include <cstring>
#include <new>
#include <stdexcept>

namespace tartivo::cli {

namespace {

void reportBadText(const std::string& file, const DecodeError& error) {
    reportError(file + ":" + std::to_string(error.line) + ": " + error.reason);
}

// As with sort, a file without a final line end still ends its last line.
void endLastLine(std::u16string& text, std::size_t start) {
    if (text.size() > start && text.back() != u'\n')
        text.push_back(u'\n');
}

} // namespace

bool InputText::read(const std::vector<std::string>& files, bool asUtf16) {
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
        if (!body.empty() && body.back() != '\n')
            joined.push_back('\n');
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
        reportError(file + ": " + std::strerror(error));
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
        if (const auto error = appendDecodedText(contents->bytes(), utf16Text)) {
            reportBadText(file, *error);
            return false;
        }
        endLastLine(utf16Text, start);
        return true;
    }
    if (!checkPutOff) {
        if (const auto error = checkUtf8(text.body)) {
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
    if (const auto error = checkUtf8(keptBodies.front())) {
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
        if (const auto error = appendDecodedText(kept[i]->bytes(), utf16Text)) {
            reportBadText(keptNames[i], *error);
            return false;
        }
        endLastLine(utf16Text, start);
        kept[i].reset();
    }
    kept.clear();
    keptBodies.clear();
    keptNames.clear();
    return true;
}

} // namespace tartivo::cli
