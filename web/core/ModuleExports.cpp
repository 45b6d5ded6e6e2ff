// What the module's core (tartivo-core.wasm) exports to tartivo.mjs besides making a
// collator (CollatorExports.cpp): its version, sort, keys, bounds, comparison and search.
// Each one catches every failure and reports it through its result and tartivo_last_error().

#include "Guarded.h"
#include "WebCollator.h"

#include "tartivo/Collator.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <emscripten/emscripten.h>

using tartivo::web::guarded;
using tartivo::web::WebCollator;

extern "C" {

// The collator's version, for stored keys: the engine's, the table's checksum, the options.
EMSCRIPTEN_KEEPALIVE const char* tartivo_collator_version(WebCollator* collator) {
    return collator->collator.version().c_str();
}

// Sorts the words of `text`, each one ended by a line feed, and writes into `order` the
// index of each word in sorted order. Returns the number of words; `order` is written only
// when that is `capacity`. -1 on failure.
EMSCRIPTEN_KEEPALIVE int32_t tartivo_sort(WebCollator* collator, const char16_t* text,
                                          std::size_t length, uint32_t* order,
                                          std::size_t capacity) {
    return guarded<int32_t>(-1, [&]() -> int32_t {
        const std::u16string_view units(text, length);
        std::vector<std::u16string_view> words;
        words.reserve(capacity);
        std::size_t start = 0;
        for (std::size_t end = units.find(u'\n'); end != std::u16string_view::npos;
             end = units.find(u'\n', start)) {
            words.push_back(units.substr(start, end - start));
            start = end + 1;
        }
        if (words.size() != capacity || start != units.size())
            return static_cast<int32_t>(words.size() + (start != units.size() ? 1 : 0));
        const std::vector<std::size_t> positions = collator->collator.order(words);
        for (std::size_t k = 0; k < capacity; ++k)
            order[k] = static_cast<uint32_t>(positions[k]);
        return static_cast<int32_t>(capacity);
    });
}

// The sort key of one word, kept in the collator until its next call; its length, or -1.
EMSCRIPTEN_KEEPALIVE int32_t tartivo_key(WebCollator* collator, const char16_t* word,
                                         std::size_t length) {
    return guarded<int32_t>(-1, [&]() -> int32_t {
        collator->key = collator->collator.key(std::u16string_view(word, length));
        return static_cast<int32_t>(collator->key.size());
    });
}

EMSCRIPTEN_KEEPALIVE const char* tartivo_key_bytes(WebCollator* collator) {
    return collator->key.data();
}

// The bounds of the keys of the words that start with `prefix` at `strength` (1 to 5): the
// lower key followed by the upper, kept as tartivo_key keeps a key. Returns the length of
// both, or -1; the lower key's goes to *lowerLength.
EMSCRIPTEN_KEEPALIVE int32_t tartivo_bounds(WebCollator* collator, const char16_t* prefix,
                                            std::size_t length, int32_t strength,
                                            uint32_t* lowerLength) {
    return guarded<int32_t>(-1, [&]() -> int32_t {
        const tartivo::KeyBounds bounds = collator->collator.bounds(
            std::u16string_view(prefix, length), static_cast<tartivo::Strength>(strength));
        collator->key = bounds.lower + bounds.upper;
        *lowerLength = static_cast<uint32_t>(bounds.lower.size());
        return static_cast<int32_t>(collator->key.size());
    });
}

// The order of two words at the collator's strength: -1, 0 or 1; -2 on failure.
EMSCRIPTEN_KEEPALIVE int32_t tartivo_compare(WebCollator* collator, const char16_t* first,
                                             std::size_t firstLength, const char16_t* second,
                                             std::size_t secondLength) {
    return guarded<int32_t>(-2, [&]() -> int32_t {
        const int order = collator->collator.compare(std::u16string_view(first, firstLength),
                                                     std::u16string_view(second, secondLength));
        return order < 0 ? -1 : (order > 0 ? 1 : 0);
    });
}

// The matches of pattern in text at the collator's strength (all of them, or only the
// first), kept in the collator as start and end pairs until its next call; their number,
// or -1 on failure.
EMSCRIPTEN_KEEPALIVE int32_t tartivo_find(WebCollator* collator, const char16_t* text,
                                          std::size_t length, const char16_t* pattern,
                                          std::size_t patternLength, int32_t wholeWord,
                                          int32_t ignoreCase, int32_t all) {
    return guarded<int32_t>(-1, [&]() -> int32_t {
        tartivo::SearchOptions options;
        options.wholeWord = wholeWord != 0;
        options.ignoreCase = ignoreCase != 0;
        const std::u16string_view units(text, length);
        const std::u16string_view wanted(pattern, patternLength);
        std::vector<tartivo::Match> found;
        if (all != 0) {
            found = collator->collator.findAll(units, wanted, options);
        } else if (const auto first = collator->collator.find(units, wanted, options)) {
            found.push_back(*first);
        }
        collator->matches.clear();
        for (const tartivo::Match& match : found) {
            collator->matches.push_back(static_cast<uint32_t>(match.start));
            collator->matches.push_back(static_cast<uint32_t>(match.end));
        }
        return static_cast<int32_t>(found.size());
    });
}

EMSCRIPTEN_KEEPALIVE const uint32_t* tartivo_matches(WebCollator* collator) {
    return collator->matches.data();
}

} // extern "C"
