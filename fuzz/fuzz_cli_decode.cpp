// The command line's input decoding (UTF-8, UTF-8 with a mark, UTF-16 LE/BE with a mark) on
// arbitrary bytes. Accepted text must be well-formed UTF-16 that survives a round trip
// through the encoder; refused text must leave the output as it was. UTF-8 is refused alike
// by the check without conversion and by the sort's own decoder.
#include "FuzzCheck.h"
#include "FuzzInput.h"
#include "io/TextDecoding.h"
#include "cli/TextEncoding.h"
#include "collation/CollationTable.h"
#include "sorting/sortWordList.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace {

bool isWellFormed(std::u16string_view text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t unit = text[i];
        if (unit == 0)
            return false;
        if (unit >= 0xD800 && unit <= 0xDBFF) {
            if (i + 1 == text.size() || text[i + 1] < 0xDC00 || text[i + 1] > 0xDFFF)
                return false;
            ++i;
        } else if (unit >= 0xDC00 && unit <= 0xDFFF) {
            return false;
        }
    }
    return true;
}

std::string encode(std::u16string_view text) {
    std::string bytes(tartivo::cli::utf8Length(text), '\0');
    char* end = tartivo::cli::writeUtf8(text, bytes.data());
    TARTIVO_FUZZ_CHECK(end == bytes.data() + bytes.size());
    return bytes;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    const std::string_view bytes = tartivo::fuzz::asBytes(data, size);
    const std::u16string before = u"kept\n";
    std::u16string out = before;

    const auto error = tartivo::appendDecodedText(bytes, out);

    // UTF-8 text is also checked without conversion, and by the sort as it keys the lines:
    // all three refuse the same texts, the first two on the same line.
    const tartivo::MarkedText marked = tartivo::splitMark(bytes);
    if (marked.form == tartivo::TextForm::utf8) {
        const auto checked = tartivo::checkUtf8(marked.body);
        TARTIVO_FUZZ_CHECK(checked.has_value() == error.has_value());
        if (checked && error) {
            TARTIVO_FUZZ_CHECK(checked->reason == error->reason);
            TARTIVO_FUZZ_CHECK(checked->line == error->line);
        }
        static tartivo::CollationTable table; // no lists: the order does not matter here
        bool wellFormed = false;
        const tartivo::WordOrder order = tartivo::sortWords(marked.body, table, 3, &wellFormed);
        TARTIVO_FUZZ_CHECK(wellFormed == !error.has_value());
        for (std::size_t i = 0; i < order.size(); ++i)
            TARTIVO_FUZZ_CHECK(order[i].offset + order[i].length <= marked.body.size());
    }

    if (error) {
        TARTIVO_FUZZ_CHECK(out == before);
        TARTIVO_FUZZ_CHECK(!error->reason.empty());
        TARTIVO_FUZZ_CHECK(error->line >= 1);
        TARTIVO_FUZZ_CHECK(error->line <= 1 + static_cast<std::size_t>(
                                                  std::count(bytes.begin(), bytes.end(), '\n')));
        return 0;
    }

    TARTIVO_FUZZ_CHECK(out.starts_with(before));
    const std::u16string_view decoded = std::u16string_view(out).substr(before.size());
    TARTIVO_FUZZ_CHECK(isWellFormed(decoded));

    // Behind a mark, so that a text that itself starts with U+FEFF keeps it.
    const std::string utf8 = encode(decoded);
    std::u16string again;
    TARTIVO_FUZZ_CHECK(!tartivo::appendDecodedText("\xEF\xBB\xBF" + utf8, again));
    TARTIVO_FUZZ_CHECK(again == decoded);

    // UTF-8 input decodes one to one: encoding gives back its bytes, less a leading mark.
    const bool utf16 = bytes.starts_with("\xFF\xFE") || bytes.starts_with("\xFE\xFF");
    if (!utf16) {
        std::string_view body = bytes;
        if (body.starts_with("\xEF\xBB\xBF"))
            body.remove_prefix(3);
        TARTIVO_FUZZ_CHECK(utf8 == body);
    }
    return 0;
}
