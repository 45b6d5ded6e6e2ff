#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tartivo {

class CollationTable;

// A word of a text, by position: text.substr(offset, length).
struct WordSpan {
    std::size_t offset = 0;
    std::size_t length = 0;
};

// Cuts text at every LF (a CR before it stays in its word), keys every word once with
// `levels` levels and returns the words in record order.
std::vector<std::u16string> sortWordList(std::u16string text, CollationTable& table,
                                         int32_t levels = 3);

// The same sort without copying words: positions into text, in sorted order.
std::vector<WordSpan> sortWordSpans(std::u16string_view text, CollationTable& table,
                                    int32_t levels = 3);

} // namespace tartivo
