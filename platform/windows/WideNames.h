#pragma once

#include <string>
#include <string_view>

namespace tartivo::platform {

// File names between the programs' UTF-8 and the UTF-16 of the Win32 wide calls.
std::wstring wideName(std::string_view utf8);
std::string utf8Name(std::wstring_view wide);

} // namespace tartivo::platform
