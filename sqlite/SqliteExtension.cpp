// The SQLite extension tartivo_sqlite: collations urdu (identical strength), urdu2 and urdu1
// (secondary and primary, for tolerant matching), urdu_numeric (digit runs by value), the
// functions urdu_key(text [, options]) -> BLOB, urdu_prefix_lower and urdu_prefix_upper
// (prefix [, options]) -> BLOB, urdu_version(), the searches urdu_instr(text, pattern
// [, strength]) and urdu_match(text, pattern [, strength]), and tartivo_load_collation(name, table [,
// options]), which adds a collation of another table to the connection. Load it with
// `.load tartivo_sqlite` or sqlite3_load_extension.
#include "OptionsText.h"
#include "tartivo/Collator.h"

#include <sqlite3ext.h>

#include <algorithm>
#include <cstring>
#include <exception>
#include <memory>
#include <mutex>
#include <new>
#include <optional>
#include <string>
#include <string_view>

SQLITE_EXTENSION_INIT1

namespace {

using tartivo::Collator;
using tartivo::CollatorOptions;
using tartivo::Strength;

CollatorOptions atStrength(Strength strength, bool numeric = false) {
    CollatorOptions options;
    options.strength = strength;
    options.numeric = numeric;
    return options;
}

// The collators of the shipped table, shared by every connection of the process.
struct Collators {
    std::shared_ptr<const Collator> keys;    // tertiary: urdu_key's default
    std::shared_ptr<const Collator> urdu;    // identical: only equal texts are equal
    std::shared_ptr<const Collator> urdu2;   // secondary
    std::shared_ptr<const Collator> urdu1;   // primary
    std::shared_ptr<const Collator> numeric; // identical, digit runs by value
};

// Loaded by the first connection whose load succeeds. A failure is not kept: the next
// connection tries again, once the table is in place or TARTIVO_TABLE names it.
std::shared_ptr<const Collators> sharedCollators(std::string& failure) {
    static std::mutex mutex;
    static std::shared_ptr<const Collators> loaded;
    const std::lock_guard lock(mutex);
    if (loaded)
        return loaded;
    try {
        const std::string path = Collator::shippedTablePath();
        auto collators = std::make_shared<Collators>();
        collators->keys = std::make_shared<const Collator>(path);
        const auto same = [&](CollatorOptions options) {
            return std::make_shared<const Collator>(collators->keys->withOptions(options));
        };
        collators->urdu = same(atStrength(Strength::identical));
        collators->urdu2 = same(atStrength(Strength::secondary));
        collators->urdu1 = same(atStrength(Strength::primary));
        collators->numeric = same(atStrength(Strength::identical, true));
        loaded = std::move(collators);
    } catch (const std::exception& error) {
        failure = std::string("tartivo_sqlite: ") + error.what() +
                  " (set TARTIVO_TABLE to the table's path)";
    }
    return loaded;
}

// One collation of one connection: its collator, and the connection, whose statements are
// interrupted when a comparison fails.
struct Collation {
    std::shared_ptr<const Collator> collator;
    sqlite3* db;
};

std::string_view bytesOf(int size, const void* data) {
    return {static_cast<const char*>(data), static_cast<std::size_t>(size)};
}

// A collation cannot report a failure, and no exception may cross SQLite's C frames. A sort
// or an index built partly in one order and partly in another would be silently wrong, so a
// comparison that fails (out of memory) interrupts the connection's statements: the one
// running fails with SQLITE_INTERRUPT and its changes are rolled back. Until it stops, the
// texts compare as bytes.
template <typename Compare>
int compareOrInterrupt(void* context, int sizeA, const void* a, int sizeB, const void* b,
                       Compare compare) noexcept {
    const auto& collation = *static_cast<const Collation*>(context);
    try {
        return compare(*collation.collator, bytesOf(sizeA, a), bytesOf(sizeB, b));
    } catch (...) {
        sqlite3_interrupt(collation.db);
        return bytesOf(sizeA, a).compare(bytesOf(sizeB, b));
    }
}

// The collator's order: at the identical strength only equal texts compare equal, as
// tartivo-sort orders them; below it, texts alike at that strength.
int compareTexts(void* context, int sizeA, const void* a, int sizeB, const void* b) {
    return compareOrInterrupt(context, sizeA, a, sizeB, b,
                              [](const Collator& collator, std::string_view x,
                                 std::string_view y) { return collator.compare(x, y); });
}

int registerCollation(sqlite3* db, const char* name, std::shared_ptr<const Collator> collator) {
    auto* const collation = new Collation{std::move(collator), db};
    const int status = sqlite3_create_collation_v2(
        db, name, SQLITE_UTF8, collation, compareTexts,
        [](void* context) { delete static_cast<Collation*>(context); });
    // Unlike every other registration, a failed one leaves its data to the caller.
    if (status != SQLITE_OK)
        delete collation;
    return status;
}

const Collators& collatorsOf(sqlite3_context* context) {
    return **static_cast<const std::shared_ptr<const Collators>*>(sqlite3_user_data(context));
}

// The text of an argument that must be a string without NUL characters, or null.
const char* plainText(sqlite3_value* argument);

using CollatorHolder = std::shared_ptr<const Collator>;

// The collator of a function's options argument (an options text, or the older levels 1
// to 3), over the shipped table's default tertiary collator. An argument is nearly always
// a constant, whose collator SQLite keeps for the statement once it is made (`fresh`).
// Null, with the error reported, when the options are not options.
CollatorHolder collatorOfOptions(sqlite3_context* context, int count, sqlite3_value** arguments,
                                 const char* function, bool& fresh) {
    const Collators& collators = collatorsOf(context);
    fresh = false;
    if (count < 2 || sqlite3_value_type(arguments[1]) == SQLITE_NULL)
        return collators.keys;
    if (const auto* kept = static_cast<const CollatorHolder*>(sqlite3_get_auxdata(context, 1)))
        return *kept;
    CollatorOptions options;
    if (sqlite3_value_type(arguments[1]) == SQLITE_INTEGER) {
        const sqlite3_int64 levels = sqlite3_value_int64(arguments[1]);
        if (levels < 1 || levels > 3) {
            sqlite3_result_error(context, (std::string(function) + ": levels must be 1, 2 or 3").c_str(), -1);
            return nullptr;
        }
        options.levels = static_cast<int>(levels);
    } else {
        const char* text = plainText(arguments[1]);
        std::string error;
        const std::optional<CollatorOptions> read =
            text == nullptr ? std::nullopt : tartivo::sqlite::optionsFromText(text, error);
        if (!read) {
            sqlite3_result_error(context, (std::string(function) + ": " +
                                           (error.empty() ? "options must be a text" : error))
                                              .c_str(), -1);
            return nullptr;
        }
        options = *read;
    }
    fresh = true;
    return std::make_shared<const Collator>(collators.keys->withOptions(options));
}

// urdu_key(text [, options]) and the bounds of a prefix: a BLOB from the text's UTF-8 bytes.
template <typename Make>
void keyFunction(sqlite3_context* context, int count, sqlite3_value** arguments,
                 const char* function, Make make) {
    if (sqlite3_value_type(arguments[0]) == SQLITE_NULL) {
        sqlite3_result_null(context);
        return;
    }
    try {
        bool fresh = false;
        const CollatorHolder collator = collatorOfOptions(context, count, arguments, function, fresh);
        if (collator == nullptr)
            return;
        const auto* text = sqlite3_value_text(arguments[0]);
        if (text == nullptr) {
            sqlite3_result_error_nomem(context);
            return;
        }
        const std::string key = make(*collator, bytesOf(sqlite3_value_bytes(arguments[0]), text));
        sqlite3_result_blob64(context, key.data(), key.size(), SQLITE_TRANSIENT);
        // Last: SQLite may free what it is given at once.
        if (fresh)
            sqlite3_set_auxdata(context, 1, new CollatorHolder(collator),
                                [](void* held) { delete static_cast<CollatorHolder*>(held); });
    } catch (const std::bad_alloc&) {
        sqlite3_result_error_nomem(context);
    } catch (const std::exception& error) {
        sqlite3_result_error(context, (std::string(function) + ": " + error.what()).c_str(), -1);
    }
}

void urduKey(sqlite3_context* context, int count, sqlite3_value** arguments) {
    keyFunction(context, count, arguments, "urdu_key",
                [](const Collator& collator, std::string_view text) { return collator.key(text); });
}

// The keys between which urdu_key(w, options) lies for every w that starts with the prefix
// at the options' strength.
void urduPrefixLower(sqlite3_context* context, int count, sqlite3_value** arguments) {
    keyFunction(context, count, arguments, "urdu_prefix_lower",
                [](const Collator& collator, std::string_view prefix) {
                    return collator.bounds(prefix, collator.strength()).lower;
                });
}

void urduPrefixUpper(sqlite3_context* context, int count, sqlite3_value** arguments) {
    keyFunction(context, count, arguments, "urdu_prefix_upper",
                [](const Collator& collator, std::string_view prefix) {
                    return collator.bounds(prefix, collator.strength()).upper;
                });
}

void urduVersion(sqlite3_context* context, int, sqlite3_value**) {
    sqlite3_result_text(context, collatorsOf(context).urdu->version().c_str(), -1,
                        SQLITE_TRANSIENT);
}

// A pattern kept ready between the rows of one statement (SQLite's auxiliary data of the
// pattern argument), with what it was made for.
struct ReadySearch {
    std::string pattern;
    int strength;
    Collator::Searcher searcher;
};

// urdu_instr(text, pattern [, strength]) and urdu_match: strength 'primary' (the default),
// 'secondary' or 'tertiary', or 1 to 3. Sets the match, or returns false with the result set
// (NULL for a NULL argument, or an error).
bool searchRow(sqlite3_context* context, int count, sqlite3_value** arguments, const char* name,
               std::optional<tartivo::Match>& found, std::string_view& text) {
    if (sqlite3_value_type(arguments[0]) == SQLITE_NULL || sqlite3_value_type(arguments[1]) == SQLITE_NULL) {
        sqlite3_result_null(context);
        return false;
    }
    int strength = 1;
    if (count > 2) {
        const auto* word = reinterpret_cast<const char*>(sqlite3_value_text(arguments[2]));
        const std::string_view chosen = word != nullptr ? word : "";
        if (sqlite3_value_type(arguments[2]) == SQLITE_INTEGER)
            strength = static_cast<int>(std::clamp<sqlite3_int64>(sqlite3_value_int64(arguments[2]), 0, 4));
        else
            strength = chosen == "primary" ? 1 : chosen == "secondary" ? 2 : chosen == "tertiary" ? 3 : 0;
        if (strength < 1 || strength > 3) {
            sqlite3_result_error(context, (std::string(name) + ": strength must be 'primary', "
                                           "'secondary' or 'tertiary' (or 1 to 3)").c_str(), -1);
            return false;
        }
    }
    const auto* textBytes = sqlite3_value_text(arguments[0]);
    const auto* patternBytes = sqlite3_value_text(arguments[1]);
    if (textBytes == nullptr || patternBytes == nullptr) {
        sqlite3_result_error_nomem(context);
        return false;
    }
    text = bytesOf(sqlite3_value_bytes(arguments[0]), textBytes);
    const std::string_view pattern = bytesOf(sqlite3_value_bytes(arguments[1]), patternBytes);
    try {
        auto* ready = static_cast<ReadySearch*>(sqlite3_get_auxdata(context, 1));
        if (ready == nullptr || ready->pattern != pattern || ready->strength != strength) {
            const Collators& collators = collatorsOf(context);
            const Collator& collator =
                strength == 1 ? *collators.urdu1 : strength == 2 ? *collators.urdu2 : *collators.keys;
            ready = new ReadySearch{std::string(pattern), strength, Collator::Searcher(collator, pattern)};
            sqlite3_set_auxdata(context, 1, ready, [](void* held) { delete static_cast<ReadySearch*>(held); });
            // SQLite may have dropped it at once (out of memory): ask again.
            ready = static_cast<ReadySearch*>(sqlite3_get_auxdata(context, 1));
            if (ready == nullptr) {
                Collator::Searcher once(collator, pattern);
                found = once.find(text);
                return true;
            }
        }
        found = ready->searcher.find(text);
        return true;
    } catch (const std::bad_alloc&) {
        sqlite3_result_error_nomem(context);
    } catch (const std::exception& error) {
        sqlite3_result_error(context, (std::string(name) + ": " + error.what()).c_str(), -1);
    }
    return false;
}

// urdu_instr: like instr, the 1-based character position of the first match, 0 for none.
void urduInstr(sqlite3_context* context, int count, sqlite3_value** arguments) {
    std::optional<tartivo::Match> found;
    std::string_view text;
    if (!searchRow(context, count, arguments, "urdu_instr", found, text))
        return;
    sqlite3_int64 characters = 0;
    if (found) {
        for (std::size_t i = 0; i < found->start; ++i)
            characters += (static_cast<unsigned char>(text[i]) & 0xC0) != 0x80 ? 1 : 0;
        ++characters;
    }
    sqlite3_result_int64(context, characters);
}

// urdu_match: 1 when the pattern is found, 0 when not.
void urduMatch(sqlite3_context* context, int count, sqlite3_value** arguments) {
    std::optional<tartivo::Match> found;
    std::string_view text;
    if (searchRow(context, count, arguments, "urdu_match", found, text))
        sqlite3_result_int(context, found ? 1 : 0);
}

// The text of an argument that must be a string without NUL characters, or null.
const char* plainText(sqlite3_value* argument) {
    if (sqlite3_value_type(argument) != SQLITE_TEXT)
        return nullptr;
    const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(argument));
    if (text == nullptr || std::strlen(text) != static_cast<std::size_t>(sqlite3_value_bytes(argument)))
        return nullptr;
    return text;
}

void fail(sqlite3_context* context, const std::string& message) {
    sqlite3_result_error(context, ("tartivo_load_collation: " + message).c_str(), -1);
}

// tartivo_load_collation(name, table_path [, options]): adds to this connection the
// collation `name`, in the order of the table at table_path; returns its version.
void loadCollation(sqlite3_context* context, int count, sqlite3_value** arguments) {
    const char* name = plainText(arguments[0]);
    const char* path = plainText(arguments[1]);
    if (name == nullptr || *name == '\0')
        return fail(context, "the collation's name must be a non-empty text");
    if (path == nullptr || *path == '\0')
        return fail(context, "the table's path must be a non-empty text without NUL characters");
    std::string error;
    // A collation's default is the whole order, as urdu's.
    const CollatorOptions defaults = atStrength(Strength::identical);
    std::optional<CollatorOptions> options = defaults;
    if (count > 2 && sqlite3_value_type(arguments[2]) != SQLITE_NULL) {
        const char* text = plainText(arguments[2]);
        options = text == nullptr ? std::nullopt
                                  : tartivo::sqlite::optionsFromText(text, error, defaults);
        if (!options)
            return fail(context, error.empty() ? "options must be a text" : error);
    }
    try {
        auto collator = std::make_shared<const Collator>(path, *options);
        const std::string version = collator->version();
        sqlite3* const db = sqlite3_context_db_handle(context);
        if (registerCollation(db, name, std::move(collator)) != SQLITE_OK)
            return fail(context, std::string(name) + ": " + sqlite3_errmsg(db));
        sqlite3_result_text(context, version.c_str(), -1, SQLITE_TRANSIENT);
    } catch (const std::bad_alloc&) {
        sqlite3_result_error_nomem(context);
    } catch (const std::exception& exception) {
        fail(context, exception.what());
    }
}

int registerAll(sqlite3* db, const std::shared_ptr<const Collators>& collators) {
    const struct {
        const char* name;
        const std::shared_ptr<const Collator>& collator;
    } collations[] = {
        {"urdu", collators->urdu},
        {"urdu2", collators->urdu2},
        {"urdu1", collators->urdu1},
        {"urdu_numeric", collators->numeric},
    };
    for (const auto& collation : collations) {
        if (const int status = registerCollation(db, collation.name, collation.collator);
            status != SQLITE_OK)
            return status;
    }
    const int pure = SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS;
    const struct {
        const char* name;
        int arguments;
        int flags;
        void (*function)(sqlite3_context*, int, sqlite3_value**);
    } functions[] = {
        {"urdu_key", 1, pure, urduKey},
        {"urdu_key", 2, pure, urduKey},
        {"urdu_prefix_lower", 1, pure, urduPrefixLower},
        {"urdu_prefix_lower", 2, pure, urduPrefixLower},
        {"urdu_prefix_upper", 1, pure, urduPrefixUpper},
        {"urdu_prefix_upper", 2, pure, urduPrefixUpper},
        {"urdu_version", 0, pure, urduVersion},
        {"urdu_instr", 2, pure, urduInstr},
        {"urdu_instr", 3, pure, urduInstr},
        {"urdu_match", 2, pure, urduMatch},
        {"urdu_match", 3, pure, urduMatch},
        // It reads files: not from triggers, views or schema expressions.
        {"tartivo_load_collation", 2, SQLITE_UTF8 | SQLITE_DIRECTONLY, loadCollation},
        {"tartivo_load_collation", 3, SQLITE_UTF8 | SQLITE_DIRECTONLY, loadCollation},
    };
    for (const auto& function : functions) {
        // Each registration holds the collators; SQLite frees the holder, failed or not.
        const int status = sqlite3_create_function_v2(
            db, function.name, function.arguments, function.flags,
            new std::shared_ptr<const Collators>(collators), function.function, nullptr,
            nullptr,
            [](void* held) { delete static_cast<std::shared_ptr<const Collators>*>(held); });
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
    try {
        std::string failure;
        const std::shared_ptr<const Collators> collators = sharedCollators(failure);
        if (!collators) {
            if (errorMessage != nullptr)
                *errorMessage = sqlite3_mprintf("%s", failure.c_str());
            return SQLITE_ERROR;
        }
        return registerAll(db, collators);
    } catch (const std::bad_alloc&) {
        return SQLITE_NOMEM;
    }
}
