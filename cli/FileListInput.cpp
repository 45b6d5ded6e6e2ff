/*
 * Splits a NUL-separated list, loaded whole through FileContents, into names and then checks them,
 * so the variant holds either usable names or one finished message.
 */
#include "cli/FileListInput.h"

#include "cli/FileContents.h"
#include "cli/FileNameQuoting.h"

#include <cstring>

namespace tartivo::cli {

std::variant<std::vector<std::string>, std::string> readFileList(const std::string& listFile) {
    FileContents contents;
    if (const int error = contents.load(listFile); error != 0) {
        if (contents.wasOpened())
            return "cannot read file names from '" + listFile + "'";
        return "open failed: " + quoteFileName(listFile) + ": " + std::strerror(error);
    }
    const std::string_view list = contents.bytes();
    std::vector<std::string> names;
    for (std::size_t start = 0; start < list.size();) {
        // Without a closing NUL, find gives npos and min makes it the list's end. "a\0" yields
        // only "a", while "a\0\0b" yields an empty second name, refused below as name 2.
        const std::size_t end = std::min(list.find('\0', start), list.size());
        names.emplace_back(list.substr(start, end - start));
        start = end + 1;
    }
    if (names.empty())
        return "no input from '" + listFile + "'";
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (names[i] == "-")
            return std::string("when reading file names from stdin, no file name of '-' allowed");
        if (names[i].empty())
            return quoteFileName(listFile) + ":" + std::to_string(i + 1) +
                   ": invalid zero-length file name";
    }
    return names;
}

} // namespace tartivo::cli
