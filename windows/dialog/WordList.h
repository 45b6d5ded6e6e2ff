#pragma once

#include <tartivo/Collator.h>

#include <string>
#include <string_view>
#include <vector>

// The dialog's work apart from its windows: a word file read in, the input text sorted, the
// list saved. Windows' wide strings hold the same UTF-16 code units as std::u16string.

// The text of a word file (UTF-8 with or without a byte-order mark, or UTF-16 with one) with
// its line ends as LF. `problem` is empty when the file was taken, else a message in Urdu that
// names the file and says why not.
struct WordFileText {
    std::u16string text;
    std::wstring problem;
};
WordFileText readWordFile(const std::wstring& path);

// The words of the input text in Urdu order: one a line, CR LF and LF both ending a line.
// With dropRepeats, each distinct word once.
std::vector<std::u16string> sortInputText(std::wstring_view text, const tartivo::Collator& collator,
                                          bool dropRepeats);

// The words as UTF-8, one a line, replacing the file at path only once all of them are written.
// Returns an empty string, or a message in Urdu that names the file and says why not.
std::wstring saveWordFile(const std::wstring& path, const std::vector<std::u16string>& words);

// The words one a line with CR LF, as the clipboard's text.
std::wstring linesForClipboard(const std::vector<std::u16string>& words);

std::u16string_view asUtf16(std::wstring_view text);
std::wstring_view asWide(std::u16string_view text);
