#pragma once

#include <string_view>

namespace tartivo {
class CollationTable;
}

namespace tartivo::fuzz {

// Checks what must hold for any word against any table: keys are repeatable, fewer levels
// give a prefix of the full key, the appending form agrees with sortKey, no key outgrows
// what a unit's longest decomposition writes, and compareWords agrees with the keys.
void checkWordKeys(CollationTable& table, std::u16string_view word);

// checkWordKeys for every LF-separated line of text.
void checkLineKeys(CollationTable& table, std::u16string_view text);

// Checks sortWordList and sortWordSpans on a whole text: the result is the text's words
// (cut at LF as the sorter cuts them), each exactly once, in record order.
void checkSortedText(CollationTable& table, std::u16string_view text);

} // namespace tartivo::fuzz
