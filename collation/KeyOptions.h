#pragma once

namespace tartivo {

// How a table builds keys beyond its lines. The defaults build the keys the table alone
// describes.
struct KeyOptions {
    bool numeric = false;            // digit runs compare by value (tartivo-sort -n)
    bool ignorePunctuation = false;  // dictionary order: punctuation and symbols add nothing (tartivo-sort -d)
    bool upperFirst = false;         // a Latin capital sorts before its small letter at the third level
};

} // namespace tartivo
