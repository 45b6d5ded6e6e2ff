#pragma once

#include <string>
#include <string_view>

namespace tartivo::cli {

// Replaces the file at target with data so that target holds either its old contents or
// all of data, never a part: data goes to a fresh temporary file in target's folder,
// which is renamed over target only once it is complete. An existing target keeps its
// permission bits (and owner where allowed); a new one gets 0666 less the umask.
// Returns an empty string on success, else the reason for the failure; target is then
// untouched and no temporary file is left behind.
std::string replaceFileAtomically(const std::string& target, std::string_view data);

} // namespace tartivo::cli
