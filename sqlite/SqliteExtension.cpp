// The SQLite extension tartivo_sqlite: collations urdu (three levels), urdu2 and urdu1
// (fewer levels, for tolerant matching), urdu_numeric (digit runs by value), the function urdu_key(text) -> BLOB and
// urdu_version(). Load it with `.load tartivo_sqlite` or sqlite3_load_extension.
#include "tartivo/Collator.h"

#include <sqlite3ext.h>

#include <array>
#include <exception>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

SQLITE_EXTENSION_INIT1

namespace {

using tartivo::Collator;

// The collators of the shipped table, loaded once per process and shared by every
// connection (a Collator is safe to use from many threads).
struct Collators {
    std::unique_ptr<Collator> byLevels[3]; // levels 1, 2, 3
    std::unique_ptr<Collator> numeric;
    std::string failure;
};

const Collators& sharedCollators() {
    static Collators collators;
    static std::once_flag loaded;
    std::call_once(loaded, [] {
        try {
            const std::string path = Collator::shippedTablePath();
            for (int levels = 1; levels <= 3; ++levels)
                collators.byLevels[levels - 1] =
                    std::make_unique<Collator>(path, tartivo::CollatorOptions{levels});
            collators.numeric =
                std::make_unique<Collator>(path, tartivo::CollatorOptions{3, true, false});
        } catch (const std::exception& error) {
            collators.failure = std::string("tartivo_sqlite: ") + error.what() +
                                " (set TARTIVO_TABLE to the table's path)";
        }
    });
    return collators;
}

std::string_view bytesOf(int size, const void* data) {
    return {static_cast<const char*>(data), static_cast<std::size_t>(size)};
}

// A collation cannot report a failure, and no exception may cross SQLite's C frames: when
// memory runs out the texts compare as bytes, which is still a consistent answer.
template <typename Compare>
int compareOrBytes(int sizeA, const void* a, int sizeB, const void* b, Compare compare) noexcept {
    try {
        return compare(bytesOf(sizeA, a), bytesOf(sizeB, b));
    } catch (...) {
        return bytesOf(sizeA, a).compare(bytesOf(sizeB, b));
    }
}

// The whole order (key, then length, then code units): only equal texts compare equal,
// as tartivo-sort orders them.
int compareFully(void* collator, int sizeA, const void* a, int sizeB, const void* b) {
    return compareOrBytes(sizeA, a, sizeB, b, [collator](std::string_view x, std::string_view y) {
        return static_cast<const Collator*>(collator)->compare(x, y);
    });
}

// By keys alone: texts alike at the collator's levels compare equal.
int compareByKeys(void* collator, int sizeA, const void* a, int sizeB, const void* b) {
    return compareOrBytes(sizeA, a, sizeB, b, [collator](std::string_view x, std::string_view y) {
        return static_cast<const Collator*>(collator)->compareKeys(x, y);
    });
}

// urdu_key(text [, levels]): levels 1 to 3, three when left out.
void urduKey(sqlite3_context* context, int count, sqlite3_value** arguments) {
    if (sqlite3_value_type(arguments[0]) == SQLITE_NULL) {
        sqlite3_result_null(context);
        return;
    }
    const auto& collators = *static_cast<const Collators*>(sqlite3_user_data(context));
    const sqlite3_int64 levels = count > 1 ? sqlite3_value_int64(arguments[1]) : 3;
    if (levels < 1 || levels > 3) {
        sqlite3_result_error(context, "urdu_key: levels must be 1, 2 or 3", -1);
        return;
    }
    const Collator* collator = collators.byLevels[levels - 1].get();
    const auto* text = sqlite3_value_text(arguments[0]);
    if (text == nullptr) {
        sqlite3_result_error_nomem(context);
        return;
    }
    try {
        const std::string key = collator->key(
            bytesOf(sqlite3_value_bytes(arguments[0]), text));
        sqlite3_result_blob64(context, key.data(), key.size(), SQLITE_TRANSIENT);
    } catch (const std::bad_alloc&) {
        sqlite3_result_error_nomem(context);
    }
}

void urduVersion(sqlite3_context* context, int, sqlite3_value**) {
    const auto& collators = *static_cast<const Collators*>(sqlite3_user_data(context));
    sqlite3_result_text(context, collators.byLevels[2]->version().c_str(), -1, SQLITE_TRANSIENT);
}

int registerAll(sqlite3* db, const Collators& collators) {
    const struct {
        const char* name;
        const Collator* collator;
        int (*compare)(void*, int, const void*, int, const void*);
    } collations[] = {
        {"urdu", collators.byLevels[2].get(), compareFully},
        {"urdu2", collators.byLevels[1].get(), compareByKeys},
        {"urdu1", collators.byLevels[0].get(), compareByKeys},
        {"urdu_numeric", collators.numeric.get(), compareFully},
    };
    for (const auto& collation : collations) {
        const int status =
            sqlite3_create_collation_v2(db, collation.name, SQLITE_UTF8,
                                        const_cast<Collator*>(collation.collator),
                                        collation.compare, nullptr);
        if (status != SQLITE_OK)
            return status;
    }
    const int flags = SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS;
    void* shared = const_cast<Collators*>(&collators);
    const struct {
        const char* name;
        int arguments;
        void (*function)(sqlite3_context*, int, sqlite3_value**);
    } functions[] = {
        {"urdu_key", 1, urduKey},
        {"urdu_key", 2, urduKey},
        {"urdu_version", 0, urduVersion},
    };
    for (const auto& function : functions) {
        const int status = sqlite3_create_function_v2(db, function.name, function.arguments, flags,
                                                      shared, function.function, nullptr,
                                                      nullptr, nullptr);
        if (status != SQLITE_OK)
            return status;
    }
    return SQLITE_OK;
}

} // namespace

extern "C" __attribute__((visibility("default"))) int
sqlite3_tartivosqlite_init(sqlite3* db, char** errorMessage,
                           const sqlite3_api_routines* api) {
    SQLITE_EXTENSION_INIT2(api);
    const Collators& collators = sharedCollators();
    if (!collators.failure.empty()) {
        if (errorMessage != nullptr)
            *errorMessage = sqlite3_mprintf("%s", collators.failure.c_str());
        return SQLITE_ERROR;
    }
    return registerAll(db, collators);
}
