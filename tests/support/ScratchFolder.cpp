/*
 * Makes a uniquely named directory under the system's temporary path, reads and writes whole files
 * in it as raw bytes, and deletes the tree on destruction.
 */
#include "ScratchFolder.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <vector>

namespace tartivo::testing {

ScratchFolder::ScratchFolder() {
    const std::string pattern =
        (std::filesystem::temp_directory_path() / "tartivo-test.XXXXXX").string();
    // mkdtemp overwrites the six X's in place, so it needs a writable, null-terminated copy of the
    // pattern.
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    if (mkdtemp(name.data()) == nullptr)
        throw std::runtime_error("mkdtemp failed");
    root = name.data();
}

ScratchFolder::~ScratchFolder() {
    // An error thrown from a destructor would end the process, so remove_all reports through this
    // instead.
    std::error_code ignored;
    std::filesystem::remove_all(root, ignored);
}

std::string ScratchFolder::write(const std::string& name, const std::string& bytes) const {
    const std::string full = path(name);
    std::ofstream out(full, std::ios::binary | std::ios::trunc);
    out << bytes;
    if (!out)
        throw std::runtime_error("cannot write " + full);
    return full;
}

std::string ScratchFolder::read(const std::string& name) const {
    std::ifstream in(path(name), std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot read " + path(name));
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

} // namespace tartivo::testing
