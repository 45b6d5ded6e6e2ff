#pragma once

#include "io/NUVELException.h"

namespace tartivo {

// Every failure of the file reader, including a read that starts at the end of the file.
class IOException : public NUVELException {
public:
    IOException(std::string fileName, int32_t line, int32_t errorCode, std::string message);
};

} // namespace tartivo
