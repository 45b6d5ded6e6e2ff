/*
 * Searches from the end: "a/b/c" gives 3, "c" gives npos.
 */
#include "platform/PathNames.h"

namespace tartivo::platform {

std::size_t lastSeparator(std::string_view path) {
    return path.rfind('/');
}

} // namespace tartivo::platform
