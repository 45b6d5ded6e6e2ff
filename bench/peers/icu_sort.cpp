// The peer that tartivo-sort is measured against: the Unicode Collation Algorithm with
// CLDR's Urdu tailoring, through ICU. Reads UTF-8 lines from a file or standard input,
// keys each with ucol_getSortKey, sorts by key and writes the lines.
#include <unicode/ucol.h>
#include <unicode/ustring.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

namespace {

// Offsets and not pointers, because the key string may move its storage while lines are still
// being added.
struct Line {
    std::size_t keyOffset = 0;
    std::size_t textOffset = 0;
    std::size_t textLength = 0;
};

// No path and "-" both mean standard input. A named file is read in binary mode, so its bytes
// arrive unchanged.
std::string readAll(const char* path) {
    if (path == nullptr || std::strcmp(path, "-") == 0)
        return {std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>()};
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

} // namespace

int main(int argc, char** argv) {
    std::ios::sync_with_stdio(false);
    const std::string text = readAll(argc > 1 ? argv[1] : nullptr);

    UErrorCode status = U_ZERO_ERROR;
    UCollator* collator = ucol_open("ur", &status);
    // U_FAILURE lets warnings pass, such as the one for a locale served by fallback data.
    if (U_FAILURE(status)) {
        std::fprintf(stderr, "icu_sort: ucol_open: %s\n", u_errorName(status));
        return 2;
    }

    std::vector<Line> lines;
    std::string keys; // every key, NUL-terminated, one after the other
    std::vector<UChar> wide;
    std::vector<uint8_t> key(256);
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        // A last line without a newline still counts, and a final newline adds no empty line:
        // "a\nb" and "a\nb\n" both give two lines.
        if (end == std::string::npos)
            end = text.size();
        const auto length = static_cast<int32_t>(end - start);
        // UTF-8 never decodes to more UTF-16 units than it has bytes, so this is always enough,
        // with one unit for the terminator.
        wide.resize(static_cast<std::size_t>(length) + 1);
        int32_t wideLength = 0;
        // ICU calls return at once when the status passed in is already a failure.
        status = U_ZERO_ERROR;
        u_strFromUTF8(wide.data(), static_cast<int32_t>(wide.size()), &wideLength,
                      text.data() + start, length, &status);
        if (U_FAILURE(status)) {
            std::fprintf(stderr, "icu_sort: invalid UTF-8\n");
            return 2;
        }
        auto keyLength = ucol_getSortKey(collator, wide.data(), wideLength, key.data(),
                                         static_cast<int32_t>(key.size()));
        // ucol_getSortKey returns the length the key needs even when the buffer is too short. A
        // key of 300 bytes grows the buffer from 256 to 300 and is made again; later lines keep
        // the larger buffer.
        if (static_cast<std::size_t>(keyLength) > key.size()) {
            key.resize(static_cast<std::size_t>(keyLength));
            keyLength = ucol_getSortKey(collator, wide.data(), wideLength, key.data(),
                                        static_cast<int32_t>(key.size()));
        }
        lines.push_back({keys.size(), start, end - start});
        // keyLength includes the terminating zero, which is what separates one key from the next.
        keys.append(reinterpret_cast<const char*>(key.data()), static_cast<std::size_t>(keyLength));
        start = end + 1;
    }
    ucol_close(collator);

    const char* keyBase = keys.data();
    std::sort(lines.begin(), lines.end(), [keyBase](const Line& a, const Line& b) {
        // A sort key has no zero byte before its terminator, so strcmp sees all of it and gives
        // the collation order. Lines with equal keys may come out in any order, as std::sort is
        // not stable.
        return std::strcmp(keyBase + a.keyOffset, keyBase + b.keyOffset) < 0;
    });

    std::string out;
    // The extra byte is for the newline that a last line may lack in the input.
    out.reserve(text.size() + 1);
    for (const Line& line : lines)
        out.append(text, line.textOffset, line.textLength).push_back('\n');
    std::fwrite(out.data(), 1, out.size(), stdout);
    return 0;
}
