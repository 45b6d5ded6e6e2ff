/*
 * Builds the whole error line in memory before handing it to standard error.
 */
#include "cli/Diagnostics.h"

#include "cli/FileDescriptorIO.h"

#include <string>
#include <unistd.h>

namespace tartivo::cli {

void reportError(std::string_view message) {
    std::string line;
    // The 3 extra bytes are the colon, space and line end.
    line.reserve(programName.size() + message.size() + 3);
    line.append(programName).append(": ").append(message).push_back('\n');
    writeAll(STDERR_FILENO, line);
}

} // namespace tartivo::cli
