#pragma once

#include <cstdint>
#include <string>

namespace tartivo {

// Where an error was raised, its code and its message. Deliberately not derived from
// std::exception: handlers catch the concrete kinds by reference.
class NUVELException {
public:
    NUVELException(std::string fileName, int32_t line, int32_t errorCode, std::string message);

    void setFileName(std::string fileName);
    void setLine(int32_t line);
    void setErrorCode(int32_t errorCode);
    void setMessage(std::string message);

    std::string getFileName() const;
    int32_t getLine() const;
    int32_t getErrorCode() const;
    std::string getMessage() const;
    // "Error Code (0x<code>) in <file> (<line>): <message>"
    std::string getDescription() const;

private:
    std::string fileName;
    int32_t line = 0;
    int32_t errorCode = 0;
    std::string message;
};

} // namespace tartivo
