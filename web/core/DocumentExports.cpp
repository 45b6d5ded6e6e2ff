// What the page's core (page-core.wasm) exports to its worker besides making a collator
// (CollatorExports.cpp): a text held in the core (TextDocument), cut once, sorted again for
// each option, searched, and read out in pieces.

#include "Guarded.h"
#include "TextDocument.h"
#include "WebCollator.h"

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <emscripten/emscripten.h>

using tartivo::web::ErrorKind;
using tartivo::web::guarded;
using tartivo::web::RowFormat;
using tartivo::web::TextDocument;
using tartivo::web::WebCollator;

namespace {

// The last piece written, until the worker has copied it out.
struct Piece {
    std::u16string units;
    std::vector<uint32_t> starts;
};

Piece piece;

} // namespace

extern "C" {

// Takes `size` UTF-16 units at `text`, from malloc, to keep and free: the caller must not
// free them, whether this succeeds or not. Null on failure:
// an unclosed CSV quote gives the kind unclosedQuote, the message naming its line.
EMSCRIPTEN_KEEPALIVE TextDocument* tartivo_document_new(char16_t* text, std::size_t size,
                                                        int32_t format, int32_t header) {
    return guarded<TextDocument*>(nullptr, [&]() -> TextDocument* {
        // Freed here if no room is found for the document (new allocates before it takes
        // its arguments); by the document from then on, even if its constructor throws.
        std::unique_ptr<char16_t, void (*)(void*)> owned(text, std::free);
        try {
            return new TextDocument(owned.release(), size, static_cast<RowFormat>(format),
                                    header != 0);
        } catch (const TextDocument::UnclosedQuote& unclosed) {
            tartivo::web::fail(ErrorKind::unclosedQuote,
                              "a quote opened in the row on line " + std::to_string(unclosed.line) +
                                  " is never closed");
            return nullptr;
        }
    });
}

EMSCRIPTEN_KEEPALIVE void tartivo_document_delete(TextDocument* document) {
    delete document;
}

EMSCRIPTEN_KEEPALIVE int32_t tartivo_document_rows(TextDocument* document) {
    return static_cast<int32_t>(document->rowCount());
}

// The result's row count, or -1.
EMSCRIPTEN_KEEPALIVE int32_t tartivo_document_sort(TextDocument* document, WebCollator* collator,
                                                   int32_t column, int32_t unique,
                                                   int32_t counts, int32_t byCount) {
    return guarded<int32_t>(-1, [&] {
        return static_cast<int32_t>(document->sort(collator->collator,
                                                   static_cast<std::size_t>(column), unique != 0,
                                                   counts != 0, byCount != 0));
    });
}

// The rows shown for a query, or -1.
EMSCRIPTEN_KEEPALIVE int32_t tartivo_document_search(TextDocument* document, WebCollator* collator,
                                                     const char16_t* query, std::size_t size) {
    return guarded<int32_t>(-1, [&] {
        return static_cast<int32_t>(
            document->search(collator->collator, std::u16string_view(query, size)));
    });
}

// Writes the piece of rows from `first` (see TextDocument::write); its row count, or -1.
EMSCRIPTEN_KEEPALIVE int32_t tartivo_document_write(TextDocument* document, int32_t first,
                                                    int32_t form, int32_t capacity) {
    return guarded<int32_t>(-1, [&] {
        return static_cast<int32_t>(document->write(
            static_cast<std::size_t>(first), static_cast<TextDocument::Form>(form), piece.units,
            static_cast<std::size_t>(capacity), piece.starts));
    });
}

// The header row in a form into the piece; its length, or -1.
EMSCRIPTEN_KEEPALIVE int32_t tartivo_document_header(TextDocument* document, int32_t form) {
    return guarded<int32_t>(-1, [&] {
        piece.units = document->headerText(static_cast<TextDocument::Form>(form));
        return static_cast<int32_t>(piece.units.size());
    });
}

EMSCRIPTEN_KEEPALIVE const char16_t* tartivo_piece_units() {
    return piece.units.data();
}

EMSCRIPTEN_KEEPALIVE const uint32_t* tartivo_piece_starts() {
    return piece.starts.data();
}

} // extern "C"
