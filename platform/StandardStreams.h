#pragma once

namespace tartivo::platform {

// Standard input, output and error pass bytes as they are (no CR LF translation), and a
// console shows the UTF-8 that the programs write.
void useBinaryStandardStreams();

} // namespace tartivo::platform
