// A closed key: bytes 0 and 1 escaped wherever they stand, one 0 at its end, so that a key
// sorts before every longer key it begins. The scan for them goes sixteen bytes at a time.
#include "collation/IdenticalLevel.h"

#include <gtest/gtest.h>

#include <string>

namespace tartivo {
namespace {

std::string closed(const std::string& key, const std::string& before = "") {
    std::string out = before + key;
    closeKey(out, before.size());
    return out;
}

TEST(ClosedKeyTest, LowBytesAreEscapedWhereverTheyStand) {
    const std::string plain(40, 'a');
    struct Case {
        std::size_t at;
        char byte;
    };
    // First, last and the edges of the sixteen-byte blocks.
    for (const Case c : {Case{0, '\0'}, Case{1, '\x01'}, Case{15, '\0'}, Case{16, '\x01'},
                         Case{17, '\0'}, Case{31, '\x01'}, Case{32, '\0'}, Case{39, '\x01'}}) {
        SCOPED_TRACE(c.at);
        std::string key = plain;
        key[c.at] = c.byte;
        const std::string expected = plain.substr(0, c.at) + '\x01' +
                                     static_cast<char>(c.byte + 1) + plain.substr(c.at + 1) +
                                     '\0';
        EXPECT_EQ(closed(key), expected);
    }
    EXPECT_EQ(closed(plain), plain + '\0');
    EXPECT_EQ(closed(""), std::string(1, '\0'));
    EXPECT_EQ(closed(std::string("\x02\xff", 2)), std::string("\x02\xff\0", 3));
    EXPECT_EQ(closed(std::string(20, '\0')), [] {
        std::string escaped;
        for (int i = 0; i < 20; ++i)
            escaped += "\x01\x01";
        return escaped + '\0';
    }());
}

TEST(ClosedKeyTest, BytesBeforeTheKeyAreLeftAlone) {
    const std::string before(18, '\0');
    EXPECT_EQ(closed(std::string(20, 'k') + '\x01', before),
              before + std::string(20, 'k') + "\x01\x02" + '\0');
}

} // namespace
} // namespace tartivo
