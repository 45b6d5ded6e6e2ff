#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace tartivo::testing {

// A fresh directory under the system's temporary directory, removed with everything in it
// when the object goes.
class ScratchDirectory {
public:
    ScratchDirectory();
    ~ScratchDirectory();
    ScratchDirectory(const ScratchDirectory&) = delete;
    ScratchDirectory& operator=(const ScratchDirectory&) = delete;

    // Writes bytes, exactly as given, to a file of that name in the directory; returns its path.
    std::string write(const std::string& name, std::string_view bytes) const;

private:
    std::filesystem::path path;
};

} // namespace tartivo::testing
