// What both cores export (the module's, tartivo-core.wasm, and the page's, page-core.wasm):
// a collator over the public tartivo::Collator made and ended, and the last failure. Each
// call catches every failure and reports it through its result and tartivo_last_error().

#include "Guarded.h"
#include "ShippedTable.h"
#include "WebCollator.h"

#include "tartivo/Collator.h"

#include <cstdint>
#include <string>
#include <string_view>

#include <emscripten/emscripten.h>

using tartivo::web::guarded;
using tartivo::web::WebCollator;

namespace tartivo::web {

LastError& lastError() {
    static LastError error;
    return error;
}

} // namespace tartivo::web

extern "C" {

EMSCRIPTEN_KEEPALIVE const char* tartivo_last_error() {
    return tartivo::web::lastError().message.c_str();
}

EMSCRIPTEN_KEEPALIVE int32_t tartivo_last_error_kind() {
    return static_cast<int32_t>(tartivo::web::lastError().kind);
}

// A collator over the given table bytes, or over the shipped table when `bytes` is null;
// null when the table is not a table. strength: 1 primary to 5 identical; caseFirst: 0 off,
// 1 lower, 2 upper; shifted: alternate shifted rather than non-ignorable.
EMSCRIPTEN_KEEPALIVE WebCollator* tartivo_collator_new(const char* bytes, std::size_t size,
                                                       int32_t strength, int32_t numeric,
                                                       int32_t shifted, int32_t caseFirst) {
    return guarded<WebCollator*>(nullptr, [&]() -> WebCollator* {
        tartivo::CollatorOptions options;
        options.strength = static_cast<tartivo::Strength>(strength);
        options.numeric = numeric != 0;
        options.alternate = shifted != 0 ? tartivo::Alternate::shifted : tartivo::Alternate::nonIgnorable;
        options.caseFirst = static_cast<tartivo::CaseFirst>(caseFirst);
        const std::string_view table =
            bytes == nullptr ? tartivo::web::shippedTable() : std::string_view(bytes, size);
        return new WebCollator{
            tartivo::Collator::fromBytes(table, options, bytes == nullptr ? "shipped table" : "table"),
            {}, {}};
    });
}

EMSCRIPTEN_KEEPALIVE void tartivo_collator_delete(WebCollator* collator) {
    delete collator;
}

} // extern "C"
