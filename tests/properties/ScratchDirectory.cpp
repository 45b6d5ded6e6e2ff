/*
 * Keeps one uniquely named directory for the lifetime of an object: the constructor sets the path
 * that writing and removal then use.
 */
#include "ScratchDirectory.h"

#include <fstream>
#include <stdexcept>
#include <stdlib.h>

namespace tartivo::testing {

ScratchDirectory::ScratchDirectory() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "tartivo-properties-XXXXXX").string();
    // mkdtemp replaces the X's in the buffer itself, so pattern holds the real name only
    // afterwards.
    if (mkdtemp(pattern.data()) == nullptr)
        throw std::runtime_error("cannot create a scratch directory from " + pattern);
    path = pattern;
}

ScratchDirectory::~ScratchDirectory() {
    std::error_code ignored;
    // The error_code overload reports failure without throwing out of the destructor.
    std::filesystem::remove_all(path, ignored);
}

std::string ScratchDirectory::write(const std::string& name, std::string_view bytes) const {
    const std::filesystem::path file = path / name;
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Closing flushes, so the check below also sees late write errors.
    out.close();
    if (!out)
        throw std::runtime_error("cannot write " + file.string());
    return file.string();
}

} // namespace tartivo::testing
