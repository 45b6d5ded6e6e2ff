#pragma once

#include <Python.h>

#include <cstddef>
#include <string>
#include <string_view>

namespace tartivo::python {

// utf16Of for what plainUtf16 does not read.
bool utf16OfOther(PyObject* object, std::u16string& buffer, std::u16string_view& units,
                  const char* what);

// The UTF-16 units of a str of 8- or 16-bit characters without a lone surrogate, read from
// its storage without a call into Python, so that a thread without the GIL may read a str
// that is kept alive meanwhile: one of 16-bit text in place (the view points into the
// str's own storage), one of 8-bit text widened into `buffer`. False for anything else.
inline bool plainUtf16(PyObject* object, std::u16string& buffer, std::u16string_view& units) {
    if (!PyUnicode_Check(object))
        return false;
    const auto length = static_cast<std::size_t>(PyUnicode_GET_LENGTH(object));
    switch (PyUnicode_KIND(object)) {
    case PyUnicode_1BYTE_KIND: {
        const auto* latin1 = static_cast<const Py_UCS1*>(PyUnicode_DATA(object));
        buffer.assign(latin1, latin1 + length);
        units = buffer;
        return true;
    }
    case PyUnicode_2BYTE_KIND: {
        // Surrogate pairs are stored as 4-byte text, so any surrogate here is a lone one.
        const auto* text = static_cast<const Py_UCS2*>(PyUnicode_DATA(object));
        bool surrogate = false;
        for (std::size_t i = 0; i < length; ++i)
            surrogate |= (text[i] & 0xF800U) == 0xD800U;
        if (surrogate)
            return false;
        units = std::u16string_view(reinterpret_cast<const char16_t*>(text), length);
        return true;
    }
    default:
        return false;
    }
}

// The UTF-16 units of a str: plainUtf16's, or those of a str of characters beyond the BMP
// converted into `buffer`. Raises TypeError for anything but a str and ValueError for a
// lone surrogate, which no UTF-16 word can hold (returns false with the Python error set).
// Inline for the common case, Urdu text, met once per word of a list.
inline bool utf16Of(PyObject* object, std::u16string& buffer, std::u16string_view& units,
                    const char* what) {
    return plainUtf16(object, buffer, units) || utf16OfOther(object, buffer, units, what);
}

} // namespace tartivo::python
