#pragma once

#include <cstdint>
#include <string_view>

// Character properties from the Unicode Character Database, looked up in constant time in
// tables that unicode/generate.py builds from the database's files (CharacterData.cpp is
// its output). Every function takes any char32_t: a value above U+10FFFF gets what an
// unassigned code point gets, a surrogate what the database gives surrogates (category Cs,
// nothing else).
namespace tartivo::unicode {

// General category, in the order of the Unicode Standard's table of values.
enum class Category : std::uint8_t {
    Lu, Ll, Lt, Lm, Lo,
    Mn, Mc, Me,
    Nd, Nl, No,
    Pc, Pd, Ps, Pe, Pi, Pf, Po,
    Sm, Sc, Sk, So,
    Zs, Zl, Zp,
    Cc, Cf, Cs, Co, Cn,
};

// Script property (Scripts.txt). Unknown is what the file leaves unlisted. The generator
// refuses a database whose scripts differ from this list, so a newer Unicode version
// means adding its new scripts here first.
enum class Script : std::uint8_t {
    Unknown, Common, Inherited,
    Adlam, Ahom, Anatolian_Hieroglyphs, Arabic, Armenian, Avestan, Balinese, Bamum, Bassa_Vah,
    Batak, Bengali, Bhaiksuki, Bopomofo, Brahmi, Braille, Buginese, Buhid, Canadian_Aboriginal,
    Carian, Caucasian_Albanian, Chakma, Cham, Cherokee, Chorasmian, Coptic, Cuneiform, Cypriot,
    Cypro_Minoan, Cyrillic, Deseret, Devanagari, Dives_Akuru, Dogra, Duployan,
    Egyptian_Hieroglyphs, Elbasan, Elymaic, Ethiopic, Georgian, Glagolitic, Gothic, Grantha,
    Greek, Gujarati, Gunjala_Gondi, Gurmukhi, Han, Hangul, Hanifi_Rohingya, Hanunoo, Hatran,
    Hebrew, Hiragana, Imperial_Aramaic, Inscriptional_Pahlavi, Inscriptional_Parthian,
    Javanese, Kaithi, Kannada, Katakana, Kawi, Kayah_Li, Kharoshthi, Khitan_Small_Script,
    Khmer, Khojki, Khudawadi, Lao, Latin, Lepcha, Limbu, Linear_A, Linear_B, Lisu, Lycian,
    Lydian, Mahajani, Makasar, Malayalam, Mandaic, Manichaean, Marchen, Masaram_Gondi,
    Medefaidrin, Meetei_Mayek, Mende_Kikakui, Meroitic_Cursive, Meroitic_Hieroglyphs, Miao,
    Modi, Mongolian, Mro, Multani, Myanmar, Nabataean, Nag_Mundari, Nandinagari, New_Tai_Lue,
    Newa, Nko, Nushu, Nyiakeng_Puachue_Hmong, Ogham, Ol_Chiki, Old_Hungarian, Old_Italic,
    Old_North_Arabian, Old_Permic, Old_Persian, Old_Sogdian, Old_South_Arabian, Old_Turkic,
    Old_Uyghur, Oriya, Osage, Osmanya, Pahawh_Hmong, Palmyrene, Pau_Cin_Hau, Phags_Pa,
    Phoenician, Psalter_Pahlavi, Rejang, Runic, Samaritan, Saurashtra, Sharada, Shavian,
    Siddham, SignWriting, Sinhala, Sogdian, Sora_Sompeng, Soyombo, Sundanese, Syloti_Nagri,
    Syriac, Tagalog, Tagbanwa, Tai_Le, Tai_Tham, Tai_Viet, Takri, Tamil, Tangsa, Tangut,
    Telugu, Thaana, Thai, Tibetan, Tifinagh, Tirhuta, Toto, Ugaritic, Vai, Vithkuqi, Wancho,
    Warang_Citi, Yezidi, Yi, Zanabazar_Square,
};

// The Unicode version the tables were generated from, e.g. "15.0.0".
std::string_view unicodeVersion();

Category category(char32_t c);
// Canonical combining class; 0 for starters.
std::uint8_t combiningClass(char32_t c);
// Simple case folding (CaseFolding.txt, statuses C and S); c itself when it has none.
char32_t simpleFold(char32_t c);
// 0..9 for a decimal digit (category Nd), -1 for anything else.
int decimalValue(char32_t c);
// The full canonical decomposition of c, as NFD gives it (recursive, marks in canonical
// order, Hangul syllables into their jamo); empty when c does not decompose.
std::u32string_view canonicalDecomposition(char32_t c);
// The full compatibility decomposition of c, as NFKD gives it; empty when c stays itself.
std::u32string_view compatibilityDecomposition(char32_t c);
// Default_Ignorable_Code_Point (DerivedCoreProperties.txt).
bool isDefaultIgnorable(char32_t c);
Script script(char32_t c);

} // namespace tartivo::unicode
