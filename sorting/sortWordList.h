#pragma once

#include "sorting/WordOrder.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tartivo {

class CollationData;

// Cuts text at every LF (a CR before it stays in its word), keys every word once with
// `levels` levels and returns the words in record order.
std::vector<std::u16string> sortWordList(std::u16string text, const CollationData& data,
                                         int32_t levels = 3);

// The same sort without copying words: positions into text, in sorted order.
std::vector<WordSpan> sortWordSpans(std::u16string_view text, const CollationData& data,
                                    int32_t levels = 3);
WordOrder sortWords(std::u16string_view text, const CollationData& data, int32_t levels = 3);

// The same sort of UTF-8 text, positions in bytes: each word is keyed and ordered by its
// UTF-16 form, so the words come out as sortWordList puts the same text. A byte that is
// not part of valid UTF-8 counts as U+FFFD. With `wellFormed`, tells whether the text was
// all valid UTF-8 without NUL characters, found out on the way at no extra cost.
WordOrder sortWords(std::string_view utf8Text, const CollationData& data, int32_t levels = 3,
                    bool* wellFormed = nullptr);

// The same sort of a list of words, each one whole (an LF in a word is part of it); the
// offsets are indexes into the list, the lengths those of the words.
WordOrder sortWords(std::span<const std::u16string_view> words, const CollationData& data,
                    int32_t levels = 3);
WordOrder sortWords(std::span<const std::string_view> utf8Words, const CollationData& data,
                    int32_t levels = 3);

} // namespace tartivo
