// The -n, -g, -h and -M readers on arbitrary keys: three keys cut from the input (at its
// first two 0xFF bytes) compare antisymmetrically and transitively, their sort keys in the
// same order (also closed as a key among keys, followed by any other key, and turned upside
// down for r), their UTF-16 forms alike; -n's digits are held without leading or trailing
// zeros, and a month is 0 to 12.
#include "FuzzCheck.h"
#include "cli/ComparedKey.h"
#include "cli/GeneralNumericValue.h"
#include "cli/HumanNumericValue.h"
#include "cli/MonthValue.h"
#include "cli/NumericValue.h"
#include "io/TextDecoding.h"
#include "io/Utf8Decoding.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

using namespace tartivo::cli;

namespace {

int sign(int value) {
    return (value > 0) - (value < 0);
}

template <typename Read, typename Compare, typename Key>
void checkOrder(const std::array<std::string_view, 3>& keys, bool wellFormed, Read read,
                Compare compare, Key sortKey) {
    const std::array values{read(keys[0]), read(keys[1]), read(keys[2])};
    std::array<std::string, 3> bytes;
    for (std::size_t i = 0; i < 3; ++i) {
        sortKey(values[i], bytes[i]);
        TARTIVO_FUZZ_CHECK(compare(values[i], values[i]) == 0);
    }
    for (std::size_t i = 0; i < 3; ++i) {
        for (std::size_t j = 0; j < 3; ++j) {
            const int order = sign(compare(values[i], values[j]));
            TARTIVO_FUZZ_CHECK(order == -sign(compare(values[j], values[i])));
            TARTIVO_FUZZ_CHECK(order == sign(bytes[i].compare(bytes[j])));
            // Closed and followed by other keys' bytes (here another key's, as they come),
            // upright and upside down.
            for (const bool reversed : {false, true}) {
                std::string first = bytes[i];
                std::string second = bytes[j];
                tartivo::closeKey(first, 0);
                tartivo::closeKey(second, 0);
                if (reversed) {
                    invertFrom(first, 0);
                    invertFrom(second, 0);
                }
                first.append(keys[j]);
                second.append(keys[i]);
                if (order != 0)
                    TARTIVO_FUZZ_CHECK(sign(first.compare(second)) == (reversed ? -order : order));
            }
            for (std::size_t k = 0; k < 3; ++k)
                if (order <= 0 && sign(compare(values[j], values[k])) <= 0)
                    TARTIVO_FUZZ_CHECK(sign(compare(values[i], values[k])) <= 0);
        }
        if (wellFormed) {
            std::u16string wide;
            tartivo::assignUtf16(keys[i], wide);
            TARTIVO_FUZZ_CHECK(compare(read(std::u16string_view(wide)), values[i]) == 0);
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::size_t first = std::min(input.find('\xFF'), input.size());
    const std::size_t second = std::min(input.find('\xFF', std::min(first + 1, input.size())), input.size());
    const std::array<std::string_view, 3> keys{
        input.substr(0, first), input.substr(std::min(first + 1, input.size()), second - std::min(first + 1, second)),
        input.substr(std::min(second + 1, input.size()))};
    bool wellFormed = true;
    for (const std::string_view key : keys)
        wellFormed = wellFormed && !tartivo::checkUtf8(key);

    checkOrder(keys, wellFormed, [](auto text) { return readNumericValue(text); }, compareNumeric,
               appendNumericSortKey);
    checkOrder(keys, wellFormed, [](auto text) { return readGeneralNumericValue(text); },
               compareGeneralNumeric, appendGeneralNumericSortKey);
    checkOrder(keys, wellFormed, [](auto text) { return readHumanNumericValue(text); },
               compareHumanNumeric, appendHumanNumericSortKey);
    checkOrder(
        keys, wellFormed, [](auto text) { return readMonth(text); },
        [](int a, int b) { return a - b; },
        appendMonthSortKey);

    for (const std::string_view key : keys) {
        const NumericValue value = readNumericValue(key);
        TARTIVO_FUZZ_CHECK(value.integer.find_first_not_of("0123456789") == std::string::npos);
        TARTIVO_FUZZ_CHECK(value.fraction.find_first_not_of("0123456789") == std::string::npos);
        TARTIVO_FUZZ_CHECK(value.integer.empty() || value.integer.front() != '0');
        TARTIVO_FUZZ_CHECK(value.fraction.empty() || value.fraction.back() != '0');
        TARTIVO_FUZZ_CHECK(value.end <= key.size());
        const int month = readMonth(key);
        TARTIVO_FUZZ_CHECK(month >= 0 && month <= 12);
    }
    return 0;
}
