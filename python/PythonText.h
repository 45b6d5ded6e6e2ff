#pragma once

#include <Python.h>

#include <string>
#include <string_view>

namespace tartivo::python {

// The UTF-16 units of a str. A str whose characters all fit in 16 bits is read in place
// (the view points into the str's own storage); any other is converted into `buffer`.
// Raises TypeError for anything but a str and ValueError for a lone surrogate, which no
// UTF-16 word can hold (returns false with the Python error set).
bool utf16Of(PyObject* object, std::u16string& buffer, std::u16string_view& units,
             const char* what);

} // namespace tartivo::python
