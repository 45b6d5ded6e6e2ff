/*
 * Slow path behind utf16Of: it turns a str into UTF-16 units, or sets a Python error and returns
 * false with `units` untouched. The storage kind decides whether `units` views `buffer` or the str
 * itself, so the caller must keep both alive and unchanged while using the view. Unlike
 * plainUtf16, it needs the GIL, since it raises exceptions.
 */
#include "PythonText.h"

#include "io/Utf8Decoding.h"

#include <cstdint>
#include <cstdio>

namespace tartivo::python {

namespace {

bool isSurrogate(uint32_t code) {
    // Clearing the low 11 bits maps D800 to DFFF onto D800; E000 stays E000, and 1D800 keeps its
    // high bit.
    return (code & 0xFFFFF800U) == 0xD800U;
}

bool refuseSurrogate(PyObject* object, std::size_t index, const char* what) {
    // PyErr_Format knows neither %X nor a field width: the text is made here.
    char message[400];
    // Capping `what` at 200 bytes keeps the whole message, index included, within the 400.
    std::snprintf(message, sizeof message,
                  "%.200s holds a lone surrogate (U+%04X at index %zu), which is not text; "
                  "decode its bytes with errors='replace' or 'strict' first",
                  what,
                  static_cast<unsigned>(
                      PyUnicode_READ_CHAR(object, static_cast<Py_ssize_t>(index))),
                  index);
    PyErr_SetString(PyExc_ValueError, message);
    return false;
}

} // namespace

bool utf16OfOther(PyObject* object, std::u16string& buffer, std::u16string_view& units,
                  const char* what) {
    if (!PyUnicode_Check(object)) {
        PyErr_Format(PyExc_TypeError, "%s must be str, not %.200s", what,
                     Py_TYPE(object)->tp_name);
        return false;
    }
    const auto length = static_cast<std::size_t>(PyUnicode_GET_LENGTH(object));
    const void* data = PyUnicode_DATA(object);
    switch (PyUnicode_KIND(object)) {
    case PyUnicode_1BYTE_KIND: {
        const auto* latin1 = static_cast<const Py_UCS1*>(data);
        buffer.assign(latin1, latin1 + length);
        units = buffer;
        return true;
    }
    case PyUnicode_2BYTE_KIND: {
        // Surrogate pairs are stored as 4-byte text, so any surrogate here is a lone one.
        const auto* ucs2 = static_cast<const Py_UCS2*>(data);
        // By way of utf16Of, only text with a lone surrogate gets here; the second scan finds the
        // index for the message.
        for (std::size_t i = 0; i < length; ++i) {
            if (isSurrogate(ucs2[i]))
                return refuseSurrogate(object, i, what);
        }
        units = std::u16string_view(reinterpret_cast<const char16_t*>(ucs2), length);
        return true;
    }
    default: {
        const auto* ucs4 = static_cast<const Py_UCS4*>(data);
        buffer.clear();
        // A character takes at most two units: U+1F600 becomes D83D DE00.
        buffer.reserve(length * 2);
        for (std::size_t i = 0; i < length; ++i) {
            const uint32_t code = ucs4[i];
            if (isSurrogate(code))
                return refuseSurrogate(object, i, what);
            char16_t pair[2];
            buffer.append(pair, writeUtf16(code, pair));
        }
        units = buffer;
        return true;
    }
    }
}

} // namespace tartivo::python
