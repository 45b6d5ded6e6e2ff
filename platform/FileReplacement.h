#pragma once

#include <string>

namespace tartivo::platform {

// Puts the file `from` in the place of `to`, replacing any file there in one step (Windows'
// rename refuses to replace). Returns 0, or an errno value saying why not.
int replaceFile(const std::string& from, const std::string& to);

} // namespace tartivo::platform
