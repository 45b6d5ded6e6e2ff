#include "io/TextDecoding.h"

#include "io/Utf8Decoding.h"
#include "sorting/HugePageAdvice.h"
#include "sorting/runBoth.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace tartivo {

namespace {

constexpr std::string_view utf8Mark = "\xEF\xBB\xBF";
constexpr std::string_view utf16LittleMark = "\xFF\xFE";
constexpr std::string_view utf16BigMark = "\xFE\xFF";

template <typename Unit> std::size_t lineAt(const Unit* begin, const Unit* position) {
    return 1 + static_cast<std::size_t>(std::count(begin, position, Unit('\n')));
}

// UTF-16 units that valid UTF-8 decodes to: one per sequence, two for the four-byte
// sequences outside the Basic Multilingual Plane. Invalid bytes only ever count more
// units than a decoder writes before it stops at them.
std::size_t utf16LengthOf(const unsigned char* begin, const unsigned char* end) {
    std::size_t units = 0;
    for (const unsigned char* p = begin; p != end; ++p)
        units +=
            static_cast<std::size_t>((*p & 0xC0) != 0x80) + static_cast<std::size_t>(*p >= 0xF0);
    return units;
}

// Walks UTF-8 bytes from p until p reaches `until` or passes it (a sequence may run on up
// to `end`), handing each code point to `emit`. Stops at the first sequence that is not
// valid UTF-8 or the first NUL, and returns why it stopped there (null when it did not).
template <typename Emit>
const char* walkUtf8(const unsigned char*& p, const unsigned char* until, const unsigned char* end,
                     Emit emit) {
    while (p < until) {
        const Utf8Sequence sequence = decodeUtf8(p, static_cast<std::size_t>(end - p));
        if (sequence.length == 0)
            return "invalid UTF-8";
        if (sequence.code == 0)
            return "NUL character in text";
        emit(sequence.code);
        p += sequence.length;
    }
    return nullptr;
}

std::optional<DecodeError> appendUtf8(std::string_view bytes, std::u16string& out) {
    const auto* begin = reinterpret_cast<const unsigned char*>(bytes.data());
    const auto* end = begin + bytes.size();
    const std::size_t start = out.size();
    const std::size_t count = utf16LengthOf(begin, end);
    out.reserve(start + count + 1); // room for a final line end without a copy
    adviseHugePages(out.data(), out.capacity() * sizeof(char16_t));
    out.resize(start + count);
    char16_t* target = out.data() + start;
    const unsigned char* p = begin;
    const char* reason =
        walkUtf8(p, end, end, [&target](char32_t code) { target = writeUtf16(code, target); });
    if (reason != nullptr) {
        out.resize(start);
        return DecodeError{reason, lineAt(begin, p)};
    }
    return std::nullopt;
}

// Below this many bytes a second thread costs more than it saves.
constexpr std::size_t parallelCheckFrom = std::size_t{1} << 20;

#if defined(__SSE2__)
// Bytes lo..hi of a block, as a bit mask.
unsigned bytesWithin(__m128i block, unsigned char lo, unsigned char hi) {
    const __m128i shifted = _mm_sub_epi8(block, _mm_set1_epi8(static_cast<char>(lo)));
    const __m128i inRange =
        _mm_cmpeq_epi8(_mm_min_epu8(shifted, _mm_set1_epi8(static_cast<char>(hi - lo))), shifted);
    return static_cast<unsigned>(_mm_movemask_epi8(inRange));
}

// How many of the 16 bytes at p are certainly good text: 16 (or 15, when the last byte
// starts a sequence) if they hold nothing but ASCII other than NUL and two-byte sequences,
// as Urdu text does; else 0, and the careful check takes over.
std::size_t plainBlock(const unsigned char* p) {
    const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    const unsigned ascii = bytesWithin(block, 0x01, 0x7F);
    const unsigned leads = bytesWithin(block, 0xC2, 0xDF);
    const unsigned continuations = bytesWithin(block, 0x80, 0xBF);
    if ((ascii | leads | continuations) != 0xFFFF || continuations != ((leads << 1) & 0xFFFF))
        return 0;
    return (leads & 0x8000) != 0 ? 15 : 16;
}
#else
std::size_t plainBlock(const unsigned char* /*p*/) {
    return 0;
}
#endif

// Checks bytes p..end, which start a sequence; on trouble p is left at the bad sequence
// and the reason returned.
const char* checkUtf8Bytes(const unsigned char*& p, const unsigned char* end) {
    constexpr std::size_t blockSize = 16;
    while (p != end) {
        if (static_cast<std::size_t>(end - p) >= blockSize) {
            if (const std::size_t good = plainBlock(p); good != 0) {
                p += good;
                continue;
            }
        }
        // A block of other text: its sequences one by one.
        const unsigned char* const blockEnd =
            p + std::min(blockSize, static_cast<std::size_t>(end - p));
        if (const char* reason = walkUtf8(p, blockEnd, end, [](char32_t) {}))
            return reason;
    }
    return nullptr;
}

bool isHighSurrogate(char16_t unit) {
    return unit >= 0xD800 && unit <= 0xDBFF;
}
bool isLowSurrogate(char16_t unit) {
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

std::optional<DecodeError> appendUtf16(std::string_view bytes, bool bigEndian,
                                       std::u16string& out) {
    const std::size_t start = out.size();
    const std::size_t count = bytes.size() / 2;
    out.reserve(start + count + 1);
    adviseHugePages(out.data(), out.capacity() * sizeof(char16_t));
    out.resize(start + count);
    char16_t* units = out.data() + start;
    std::memcpy(units, bytes.data(), count * 2);
    if (bigEndian != (std::endian::native == std::endian::big)) {
        for (std::size_t i = 0; i < count; ++i)
            units[i] = static_cast<char16_t>((units[i] >> 8) | (units[i] << 8));
    }
    std::optional<DecodeError> error;
    for (std::size_t i = 0; i < count && !error; ++i) {
        const char16_t unit = units[i];
        if (unit == 0)
            error = DecodeError{"NUL character in text", lineAt(units, units + i)};
        else if (isHighSurrogate(unit) && i + 1 < count && isLowSurrogate(units[i + 1]))
            ++i;
        else if (isHighSurrogate(unit) || isLowSurrogate(unit))
            error = DecodeError{"unpaired UTF-16 surrogate", lineAt(units, units + i)};
    }
    if (!error && bytes.size() % 2 != 0)
        error = DecodeError{"UTF-16 text ends in half a code unit", lineAt(units, units + count)};
    if (error)
        out.resize(start);
    return error;
}

} // namespace

MarkedText splitMark(std::string_view bytes) {
    if (bytes.starts_with(utf16LittleMark))
        return {TextForm::utf16LittleEndian, bytes.substr(utf16LittleMark.size())};
    if (bytes.starts_with(utf16BigMark))
        return {TextForm::utf16BigEndian, bytes.substr(utf16BigMark.size())};
    if (bytes.starts_with(utf8Mark))
        bytes.remove_prefix(utf8Mark.size());
    return {TextForm::utf8, bytes};
}

// Hand-written rather than utfcpp's find_invalid and utf8to16: validating and converting
// in one pass measured about twice as fast on a million-line Urdu word list.
std::optional<DecodeError> appendDecodedText(std::string_view bytes, std::u16string& out) {
    const MarkedText text = splitMark(bytes);
    if (text.form == TextForm::utf8)
        return appendUtf8(text.body, out);
    return appendUtf16(text.body, text.form == TextForm::utf16BigEndian, out);
}

std::optional<DecodeError> checkUtf8(std::string_view bytes) {
    const auto* begin = reinterpret_cast<const unsigned char*>(bytes.data());
    const auto* end = begin + bytes.size();
    // Two halves on two threads, the second from just past a line end: a sequence never
    // spans an LF, so the halves are checked as the whole would be. The first half's trouble
    // comes first.
    const unsigned char* cut = end;
    if (bytes.size() >= parallelCheckFrom) {
        const void* lineEnd = std::memchr(begin + bytes.size() / 2, '\n', bytes.size() / 2);
        cut = lineEnd == nullptr ? end : static_cast<const unsigned char*>(lineEnd) + 1;
    }
    const unsigned char* firstStop = begin;
    const unsigned char* secondStop = cut;
    const char* firstReason = nullptr;
    const char* secondReason = nullptr;
    if (cut == end) {
        firstReason = checkUtf8Bytes(firstStop, end);
    } else {
        runBoth([&] { firstReason = checkUtf8Bytes(firstStop, cut); },
                [&] { secondReason = checkUtf8Bytes(secondStop, end); });
    }
    if (firstReason != nullptr)
        return DecodeError{firstReason, lineAt(begin, firstStop)};
    if (secondReason != nullptr)
        return DecodeError{secondReason, lineAt(begin, secondStop)};
    return std::nullopt;
}

} // namespace tartivo
