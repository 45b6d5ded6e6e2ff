/*
 * Holds the details of an error and formats them as one line of text. The constructor fills the
 * fields through the same setters that callers can use later, so getDescription, which builds its
 * text anew on each call, shows the values of that moment. The getters return copies, which stay
 * valid after the exception is gone.
 */
#include "io/NUVELException.h"

#include <cstdio>
#include <cstring>
#include <utility>

namespace tartivo {

NUVELException::NUVELException(std::string fileName, int32_t line, int32_t errorCode,
                               std::string message) {
    setFileName(std::move(fileName));
    setLine(line);
    setErrorCode(errorCode);
    setMessage(std::move(message));
}

void NUVELException::setFileName(std::string fileName) {
    this->fileName = std::move(fileName);
}

void NUVELException::setLine(int32_t line) {
    this->line = line;
}

void NUVELException::setErrorCode(int32_t errorCode) {
    this->errorCode = errorCode;
}

void NUVELException::setMessage(std::string message) {
    this->message = std::move(message);
}

std::string NUVELException::getFileName() const {
    return fileName;
}

int32_t NUVELException::getLine() const {
    return line;
}

int32_t NUVELException::getErrorCode() const {
    return errorCode;
}

std::string NUVELException::getMessage() const {
    return message;
}

std::string NUVELException::getDescription() const {
    // 20 bytes hold any 32-bit value in hex or signed decimal, terminator included.
    char tmpInt[20];
    std::string description = "Error Code (0x";
    std::memset(tmpInt, 0, sizeof tmpInt);
    // A negative code shows as its 32-bit two's complement.
    std::snprintf(tmpInt, sizeof tmpInt, "%x", static_cast<unsigned int>(errorCode));
    description += tmpInt;
    description += ") in ";
    description += fileName;
    description += " (";
    // The hex digits are already copied into the description, so the buffer can be used again.
    std::memset(tmpInt, 0, sizeof tmpInt);
    std::snprintf(tmpInt, sizeof tmpInt, "%d", static_cast<int>(line));
    description += tmpInt;
    description += "): ";
    description += message;
    return description;
}

} // namespace tartivo
