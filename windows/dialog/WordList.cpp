/*
 * Moves word lists between files, the input box's text and the clipboard. Text stays UTF-16
 * throughout: readWordFile yields one string, sortInputText splits and sorts such a string, and
 * saveWordFile or linesForClipboard turns the sorted words into output. The functions share no
 * state, and the two that touch files report failure as an Urdu message, empty on success.
 */
#include "WordList.h"

#include "cli/AtomicOutput.h"
#include "cli/FileContents.h"
#include "cli/TextEncoding.h"
#include "io/WordFileText.h"
#include "platform/windows/WideNames.h"

#include <algorithm>
#include <cstring>

namespace {

// A name or reason inside an Urdu sentence, kept from reordering its neighbours.
std::wstring isolated(std::wstring_view text) {
    // U+2068 takes its direction from the text's own first strong letter; U+2069 has to close it.
    return L"\u2068" + std::wstring(text) + L"\u2069";
}

std::wstring wideText(const std::string& utf8) {
    return tartivo::platform::wideName(utf8);
}

std::wstring cannotOpen(const std::wstring& path, const std::wstring& reason) {
    return L"فائل " + isolated(path) + L" نہیں کھولی جا سکی۔\n" + reason;
}

} // namespace

std::u16string_view asUtf16(std::wstring_view text) {
    // The cast needs both types to be equally wide, so a wider wchar_t stops the build. The view
    // borrows the caller's characters.
    static_assert(sizeof(wchar_t) == sizeof(char16_t));
    return {reinterpret_cast<const char16_t*>(text.data()), text.size()};
}

std::wstring_view asWide(std::u16string_view text) {
    return {reinterpret_cast<const wchar_t*>(text.data()), text.size()};
}

WordFileText readWordFile(const std::wstring& path) {
    tartivo::cli::FileContents contents;
    // A nonzero result is an errno value, hence ENOENT and strerror below.
    if (const int error = contents.load(tartivo::platform::utf8Name(path)); error != 0) {
        if (error == ENOENT)
            return {{}, cannotOpen(path, L"یہ فائل موجود نہیں۔")};
        return {{}, cannotOpen(path, L"یہ پڑھی نہیں جا سکی (" + isolated(wideText(std::strerror(error))) + L")۔")};
    }
    WordFileText result;
    if (const auto error = tartivo::decodeWordFile(contents.bytes(), result.text)) {
        result.problem = cannotOpen(path, L"سطر " + std::to_wstring(error->line) +
                                              L" پر متن درست UTF-8 یا UTF-16 نہیں (" +
                                              isolated(wideText(error->reason)) + L")۔");
    }
    return result;
}

std::vector<std::u16string> sortInputText(std::wstring_view text, const tartivo::Collator& collator,
                                          bool dropRepeats) {
    // An edit control ends its lines with CR LF; a word file's text has LF alone.
    std::vector<std::u16string> words;
    const std::u16string_view units = asUtf16(text);
    for (std::size_t start = 0; start < units.size();) {
        // Without a final LF, find gives npos and min cuts it to the text's end. "a\r\n\r\nb"
        // gives "a", an empty word and "b".
        std::size_t end = std::min(units.find(u'\n', start), units.size());
        // Taken before end steps back over the CR; otherwise the next line would start at the LF
        // and add an empty word.
        const std::size_t next = end + 1;
        if (end > start && units[end - 1] == u'\r' && end < units.size())
            --end;
        words.emplace_back(units.substr(start, end - start));
        start = next;
    }
    collator.sort(words);
    // Equal words are neighbours once sorted.
    if (dropRepeats)
        words.erase(std::unique(words.begin(), words.end()), words.end());
    return words;
}

std::wstring saveWordFile(const std::wstring& path, const std::vector<std::u16string>& words) {
    tartivo::cli::AtomicFile file;
    std::string failure = file.open(tartivo::platform::utf8Name(path));
    // Written a piece at a time, not one call per word.
    std::string piece;
    for (std::size_t i = 0; failure.empty() && i < words.size(); ++i) {
        piece += tartivo::cli::toUtf8(words[i]);
        piece += '\n';
        // Flushes at 65536 bytes and after the last word, so no remainder is left.
        if (piece.size() >= (std::size_t{1} << 16) || i + 1 == words.size()) {
            failure = file.write(piece);
            piece.clear();
        }
    }
    // An empty list reaches this with nothing written and is still committed.
    if (failure.empty())
        failure = file.commit();
    if (failure.empty())
        return {};
    return L"فہرست فائل " + isolated(path) + L" میں محفوظ نہیں ہو سکی (" + isolated(wideText(failure)) +
           L")۔";
}

std::wstring linesForClipboard(const std::vector<std::u16string>& words) {
    std::wstring text;
    for (const std::u16string& word : words) {
        text += asWide(word);
        text += L"\r\n";
    }
    return text;
}
