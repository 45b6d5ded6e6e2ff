/*
 * Takes whichever separator comes last: "a\b/c" gives 3.
 */
#include "platform/PathNames.h"

namespace tartivo::platform {

std::size_t lastSeparator(std::string_view path) {
    return path.find_last_of("/\\");
}

} // namespace tartivo::platform
