#include "KeyInvariants.h"

#include "FuzzCheck.h"
#include "collation/CollationTable.h"
#include "sorting/SortRecord.h"
#include "sorting/sortWordList.h"

#include <algorithm>
#include <string>
#include <vector>

namespace tartivo::fuzz {

namespace {

bool isPrefix(const std::string& prefix, const std::string& whole) {
    return whole.compare(0, prefix.size(), prefix) == 0 && prefix.size() <= whole.size();
}

int sign(int value) {
    return (value > 0) - (value < 0);
}

// The words of a text the way the sorting command cuts them: every LF ends a word, and a
// text that does not end with LF has one more word after its last LF. (A first LF is a break
// like any other, so a leading blank line stays a word of its own.)
std::vector<std::u16string> cutWords(std::u16string_view text) {
    std::vector<std::u16string> words;
    std::size_t start = 0;
    for (std::size_t brk = text.find(u'\n'); brk != std::u16string_view::npos;
         brk = text.find(u'\n', start)) {
        words.emplace_back(text.substr(start, brk - start));
        start = brk + 1;
    }
    if (start < text.size())
        words.emplace_back(text.substr(start));
    return words;
}

} // namespace

void checkWordKeys(CollationTable& table, std::u16string_view word) {
    const std::u16string w(word);
    const std::string key = table.sortKey(w, 3);
    TARTIVO_FUZZ_CHECK(table.sortKey(w, 3) == key);
    // A unit may stand for a ligature of up to 18 letters, each of at most ten key bytes.
    TARTIVO_FUZZ_CHECK(key.size() <= 180 * w.size());

    const std::string key1 = table.sortKey(w, 1);
    const std::string key2 = table.sortKey(w, 2);
    TARTIVO_FUZZ_CHECK(isPrefix(key1, key2));
    TARTIVO_FUZZ_CHECK(isPrefix(key2, key));
    TARTIVO_FUZZ_CHECK(table.sortKey(w, 0).empty());
    TARTIVO_FUZZ_CHECK(table.sortKey(w, -1).empty());

    // The short forms of the key that the sort compares first.
    const auto bytesAt = [&key](std::size_t from) {
        uint64_t number = 0;
        for (std::size_t i = from; i < from + 8; ++i)
            number = number << 8 | (i < key.size() ? static_cast<unsigned char>(key[i]) : 0U);
        return number;
    };
    TARTIVO_FUZZ_CHECK(table.sortKeyPrefix(word, 3) == bytesAt(0));
    TARTIVO_FUZZ_CHECK(table.sortKeyPiece(word, 3, 8) == bytesAt(8));
    TARTIVO_FUZZ_CHECK(table.sortKeyPiece(word, 3, 16) == bytesAt(16));
    const CollationTable::KeyHead head = table.sortKeyHead(word, 3);
    TARTIVO_FUZZ_CHECK(head.first == bytesAt(0) && head.next == bytesAt(8));

    std::string appended = "prefix";
    table.appendSortKey(word, 3, appended);
    TARTIVO_FUZZ_CHECK(appended == "prefix" + key);

    // Against a word that differs only by a trailing unit the table cannot know.
    const std::u16string longer = w + u'x';
    const std::string longerKey = table.sortKey(longer, 3);
    // With equal keys the shorter word comes first; the longer one may compare as equal or
    // as later.
    const int keyOrder = sign(compareSortOrder(key, u"", longerKey, u""));
    TARTIVO_FUZZ_CHECK(sign(table.compareWords(w, longer, 3)) == (keyOrder == 0 ? -1 : keyOrder));
    const int reversed = sign(table.compareWords(longer, w, 3));
    TARTIVO_FUZZ_CHECK(keyOrder == 0 ? reversed >= 0 : reversed == -keyOrder);
}

void checkLineKeys(CollationTable& table, std::u16string_view text) {
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find(u'\n', start);
        if (end == std::u16string_view::npos)
            end = text.size();
        checkWordKeys(table, text.substr(start, end - start));
        start = end + 1;
    }
}

void checkSortedText(CollationTable& table, std::u16string_view text) {
    const std::vector<std::u16string> sorted = sortWordList(std::u16string(text), table);

    std::vector<std::u16string> expectedWords = cutWords(text);
    std::vector<std::u16string> gotWords = sorted;
    std::sort(expectedWords.begin(), expectedWords.end());
    std::sort(gotWords.begin(), gotWords.end());
    TARTIVO_FUZZ_CHECK(gotWords == expectedWords);

    std::vector<std::string> keys;
    keys.reserve(sorted.size());
    for (const std::u16string& word : sorted)
        keys.push_back(table.sortKey(word, 3));
    for (std::size_t i = 1; i < sorted.size(); ++i)
        TARTIVO_FUZZ_CHECK(compareSortOrder(keys[i - 1], sorted[i - 1], keys[i], sorted[i]) <= 0);

    const std::vector<WordSpan> spans = sortWordSpans(text, table);
    TARTIVO_FUZZ_CHECK(spans.size() == sorted.size());
    for (std::size_t i = 0; i < spans.size(); ++i) {
        TARTIVO_FUZZ_CHECK(spans[i].offset <= text.size());
        TARTIVO_FUZZ_CHECK(spans[i].length <= text.size() - spans[i].offset);
        TARTIVO_FUZZ_CHECK(text.substr(spans[i].offset, spans[i].length) == sorted[i]);
    }
}

} // namespace tartivo::fuzz
