/*
 * Passes file name, line, code and message on to the base class unchanged.
 */
#include "io/IOException.h"

#include <utility>

namespace tartivo {

IOException::IOException(std::string fileName, int32_t line, int32_t errorCode, std::string message)
    : NUVELException(std::move(fileName), line, errorCode, std::move(message)) {}

} // namespace tartivo
