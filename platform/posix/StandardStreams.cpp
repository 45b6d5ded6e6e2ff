#include "platform/StandardStreams.h"

namespace tartivo::platform {

void useBinaryStandardStreams() {
    // POSIX streams are bytes already.
}

} // namespace tartivo::platform
