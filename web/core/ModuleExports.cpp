// The functions the WebAssembly module exports to tartivo.mjs. Each one catches every
// failure and reports it through its result and tartivo_last_error(), so that bad input or
// a full heap gives the caller an Error and leaves the module usable.

#include "ShippedTable.h"
#include "WordStartRanks.h"

#include "collation/CollationTable.h"
#include "collation/KeyOptions.h"
#include "collation/TableValidity.h"
#include "sorting/SortRecord.h"
#include "sorting/sortWordList.h"

#include <cstdint>
#include <exception>
#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include <emscripten/emscripten.h>

namespace {

using tartivo::CollationTable;

struct Collator {
    CollationTable table;
    int32_t levels = 3;
    std::string key;
    std::string otherKey;
    tartivo::web::WordStartRanks starts;
};

std::string lastError;

bool loadTable(CollationTable& table, std::string_view bytes) {
    if (!table.loadBytes(bytes)) {
        lastError = "not a valid collation table";
        return false;
    }
    if (!tartivo::weighsSomeLetter(table)) {
        lastError = "not a valid collation table: it has no letter entries";
        return false;
    }
    return true;
}

template <typename Result, typename Work> Result guarded(Result failure, Work&& work) {
    try {
        return work();
    } catch (const std::bad_alloc&) {
        lastError = "out of memory";
    } catch (const std::exception& error) {
        lastError = error.what();
    } catch (...) {
        lastError = "unexpected failure";
    }
    return failure;
}

} // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE const char* tartivo_last_error() {
    return lastError.c_str();
}

// A collator over the given table bytes, or over the shipped table when `bytes` is null;
// null when the table is not a table. With `numeric`, digit runs compare by value.
EMSCRIPTEN_KEEPALIVE Collator* tartivo_collator_new(const char* bytes, std::size_t size,
                                                    int32_t levels, int32_t numeric) {
    return guarded<Collator*>(nullptr, [&]() -> Collator* {
        auto collator = std::make_unique<Collator>();
        collator->levels = levels;
        const std::string_view table =
            bytes == nullptr ? tartivo::web::shippedTable() : std::string_view(bytes, size);
        if (!loadTable(collator->table, table))
            return nullptr;
        tartivo::KeyOptions options;
        options.numeric = numeric != 0;
        collator->table.setKeyOptions(options);
        return collator.release();
    });
}

EMSCRIPTEN_KEEPALIVE void tartivo_collator_delete(Collator* collator) {
    delete collator;
}

// Sorts the words of `text`, each one ended by a line feed, and writes into `order` the
// index of each word in sorted order. Returns the number of words; `order` is written only
// when that is `capacity`. -1 on failure.
EMSCRIPTEN_KEEPALIVE int32_t tartivo_sort(Collator* collator, const char16_t* text,
                                          std::size_t length, uint32_t* order,
                                          std::size_t capacity) {
    return guarded<int32_t>(-1, [&]() -> int32_t {
        const std::u16string_view units(text, length);
        const tartivo::WordOrder sorted =
            tartivo::sortWords(units, collator->table, collator->levels);
        if (sorted.size() != capacity)
            return static_cast<int32_t>(sorted.size());
        collator->starts.index(units);
        for (std::size_t k = 0; k < capacity; ++k)
            order[k] = collator->starts.rankOf(sorted[k].offset);
        return static_cast<int32_t>(capacity);
    });
}

// The sort key of one word, kept in the collator until its next call; its length, or -1.
EMSCRIPTEN_KEEPALIVE int32_t tartivo_key(Collator* collator, const char16_t* word,
                                         std::size_t length) {
    return guarded<int32_t>(-1, [&]() -> int32_t {
        collator->key.clear();
        collator->table.appendSortKey(std::u16string_view(word, length), collator->levels,
                                      collator->key);
        return static_cast<int32_t>(collator->key.size());
    });
}

EMSCRIPTEN_KEEPALIVE const char* tartivo_key_bytes(Collator* collator) {
    return collator->key.data();
}

// The sort's order of two words: -1, 0 or 1; -2 on failure.
EMSCRIPTEN_KEEPALIVE int32_t tartivo_compare(Collator* collator, const char16_t* first,
                                             std::size_t firstLength, const char16_t* second,
                                             std::size_t secondLength) {
    return guarded<int32_t>(-2, [&]() -> int32_t {
        const std::u16string_view a(first, firstLength);
        const std::u16string_view b(second, secondLength);
        collator->key.clear();
        collator->otherKey.clear();
        collator->table.appendSortKey(a, collator->levels, collator->key);
        collator->table.appendSortKey(b, collator->levels, collator->otherKey);
        return tartivo::compareSortOrder(collator->key, a, collator->otherKey, b);
    });
}

} // extern "C"
