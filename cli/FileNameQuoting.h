#pragma once

#include <string>
#include <string_view>

namespace tartivo::cli {

// A file name as GNU tools show it in messages: as it is when a shell would read it back
// unchanged, else quoted for the shell ('my file', "it's", 'a'$'\t''b'). Non-ASCII UTF-8
// stays as it is; bytes that are not UTF-8 are written as octal escapes.
std::string quoteFileName(std::string_view name);
// The same, quoted even when a shell would not need it ('words.txt'), as GNU's quoteaf.
std::string quoteAlways(std::string_view name);

} // namespace tartivo::cli
