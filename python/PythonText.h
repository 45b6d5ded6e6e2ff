#pragma once

#include <Python.h>

#include <cstddef>
#include <string>
#include <string_view>

namespace tartivo::python {

// utf16Of for any str but one of 16-bit text without surrogates, and for non-str.
bool utf16OfOther(PyObject* object, std::u16string& buffer, std::u16string_view& units,
                  const char* what);

// The UTF-16 units of a str. A str whose characters all fit in 16 bits is read in place
// (the view points into the str's own storage); any other is converted into `buffer`.
// Raises TypeError for anything but a str and ValueError for a lone surrogate, which no
// UTF-16 word can hold (returns false with the Python error set). Inline for the common
// case, Urdu text, met once per word of a list.
inline bool utf16Of(PyObject* object, std::u16string& buffer, std::u16string_view& units,
                    const char* what) {
    if (PyUnicode_Check(object) && PyUnicode_KIND(object) == PyUnicode_2BYTE_KIND) {
        // Surrogate pairs are stored as 4-byte text, so any surrogate here is a lone one.
        const auto* text = static_cast<const Py_UCS2*>(PyUnicode_DATA(object));
        const auto length = static_cast<std::size_t>(PyUnicode_GET_LENGTH(object));
        bool surrogate = false;
        for (std::size_t i = 0; i < length; ++i)
            surrogate |= (text[i] & 0xF800U) == 0xD800U;
        if (!surrogate) {
            units = std::u16string_view(reinterpret_cast<const char16_t*>(text), length);
            return true;
        }
    }
    return utf16OfOther(object, buffer, units, what);
}

} // namespace tartivo::python
