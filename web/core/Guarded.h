#pragma once

#include "tartivo/Collator.h"

#include <cstdint>
#include <exception>
#include <new>
#include <string>

namespace tartivo::web {

// What went wrong in the last failed call, for JavaScript to turn into an Error (and the
// page into an Urdu message by its kind).
enum class ErrorKind : int32_t { none = 0, table = 1, memory = 2, unclosedQuote = 3, other = 4 };

struct LastError {
    ErrorKind kind = ErrorKind::none;
    std::string message;
};

LastError& lastError();

inline void fail(ErrorKind kind, std::string message) {
    lastError() = {kind, std::move(message)};
}

// Runs work and turns whatever it throws into the last error and `failure`, so that bad
// input or a full heap gives the caller an Error and leaves the module usable.
template <typename Result, typename Work> Result guarded(Result failure, Work&& work) {
    try {
        return work();
    } catch (const std::bad_alloc&) {
        fail(ErrorKind::memory, "out of memory");
    } catch (const TableError& error) {
        fail(ErrorKind::table, error.what());
    } catch (const std::exception& error) {
        fail(ErrorKind::other, error.what());
    } catch (...) {
        fail(ErrorKind::other, "unexpected failure");
    }
    return failure;
}

} // namespace tartivo::web
