#pragma once

#include <algorithm>
#include <string>
#include <vector>

namespace tartivo::testing {

// The lines of text as the sort cuts them: at every LF, a last line without one included.
template <typename Text> std::vector<Text> linesOf(const Text& text) {
    std::vector<Text> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

} // namespace tartivo::testing
