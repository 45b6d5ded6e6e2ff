#include "collation/IdenticalLevel.h"

namespace tartivo {

void closeKey(std::string& out, std::size_t from) {
    std::size_t low = from;
    while (low < out.size() && static_cast<unsigned char>(out[low]) > 1)
        ++low;
    if (low < out.size()) {
        std::string escaped;
        for (std::size_t i = low; i < out.size(); ++i) {
            const auto byte = static_cast<unsigned char>(out[i]);
            if (byte <= 1) {
                escaped.push_back('\x01');
                escaped.push_back(static_cast<char>(byte + 1));
            } else {
                escaped.push_back(static_cast<char>(byte));
            }
        }
        out.resize(low);
        out += escaped;
    }
    out.push_back('\0');
}

void closeWithIdenticalLevel(std::u16string_view word, std::string& out, std::size_t keyStart) {
    closeKey(out, keyStart);
    appendIdenticalLevel(word, out);
}

void appendIdenticalLevel(std::u16string_view word, std::string& out) {
    appendBigEndian(word.size(), out);
    for (const char16_t unit : word) {
        out.push_back(static_cast<char>(unit >> 8));
        out.push_back(static_cast<char>(unit & 0xFF));
    }
}

int compareIdenticalLevel(std::u16string_view a, std::u16string_view b) {
    if (a.size() != b.size())
        return a.size() < b.size() ? -1 : 1;
    const int byUnits = a.compare(b);
    return byUnits < 0 ? -1 : (byUnits > 0 ? 1 : 0);
}

int compareSortOrder(std::string_view keyA, std::u16string_view wordA, std::string_view keyB,
                     std::u16string_view wordB) {
    // char_traits<char> compares as unsigned bytes, a proper prefix first.
    const int byKey = keyA.compare(keyB);
    if (byKey != 0)
        return byKey < 0 ? -1 : 1;
    return compareIdenticalLevel(wordA, wordB);
}

} // namespace tartivo
