// The compiled part of the Python package `tartivo`: the Collator class over the core's
// tartivo::Collator. tartivo/__init__.py adds the module functions.
#include "PythonText.h"

#include "sorting/HugePageAllocator.h"
#include "tartivo/Collator.h"

#include <pybind11/pybind11.h>

#include <string>
#include <vector>

namespace py = pybind11;

namespace tartivo::python {

namespace {

// The path of a table argument: str, bytes or any os.PathLike.
std::string tablePath(const py::object& table) {
    const py::object os = py::module_::import("os");
    return py::cast<std::string>(os.attr("fsdecode")(os.attr("fspath")(table)));
}

Collator makeCollator(const py::object& table, int levels, bool numeric, bool dictionaryOrder) {
    const CollatorOptions options{levels, numeric, dictionaryOrder};
    if (table.is_none())
        return Collator::shipped(options);
    return Collator(tablePath(table), options);
}

std::u16string_view unitsOf(const py::handle& text, std::u16string& buffer, const char* what) {
    std::u16string_view units;
    if (!utf16Of(text.ptr(), buffer, units, what))
        throw py::error_already_set();
    return units;
}

py::bytes keyOf(const Collator& collator, const py::handle& text) {
    std::u16string buffer;
    const std::string key = collator.key(unitsOf(text, buffer, "text"));
    return {key.data(), key.size()};
}

int compareOf(const Collator& collator, const py::handle& a, const py::handle& b) {
    std::u16string first;
    std::u16string second;
    return collator.compare(unitsOf(a, first, "a"), unitsOf(b, second, "b"));
}

// A list of our own holding the words, which the sort reorders in place: the caller's list
// could change while the GIL is released. A list or tuple is copied in the same pass that
// reads the words; any other iterable is gathered into a list first.
class OwnList {
public:
    explicit OwnList(const py::iterable& words) {
        if (PyList_CheckExact(words.ptr()) || PyTuple_CheckExact(words.ptr())) {
            const Py_ssize_t size = PySequence_Fast_GET_SIZE(words.ptr());
            list = py::reinterpret_steal<py::list>(PyList_New(size));
            if (!list)
                throw py::error_already_set();
            // Making a list may run the garbage collector, whose finalizers may change the
            // caller's list: its items are read only if it kept its size.
            if (PySequence_Fast_GET_SIZE(words.ptr()) == size) {
                count = static_cast<std::size_t>(size);
                from = PySequence_Fast_ITEMS(words.ptr());
                items = PySequence_Fast_ITEMS(list.ptr());
                return;
            }
        }
        list = py::reinterpret_steal<py::list>(PySequence_List(words.ptr()));
        if (!list)
            throw py::error_already_set();
        count = static_cast<std::size_t>(PyList_GET_SIZE(list.ptr()));
        from = PySequence_Fast_ITEMS(list.ptr());
        items = PySequence_Fast_ITEMS(list.ptr());
    }

    std::size_t size() const { return count; }
    // Item i, taken into the list (once, in order) if it is not there yet.
    PyObject* take(std::size_t i) {
        PyObject* item = from[i];
        if (from != items) {
            Py_INCREF(item);
            items[i] = item;
        }
        return item;
    }
    PyObject** data() { return items; }
    py::list release() { return std::move(list); }

private:
    py::list list;
    std::size_t count = 0;
    PyObject* const* from = nullptr;
    PyObject** items = nullptr;
};

// One pass over the items takes each str's UTF-16 units: those of a str held as 16-bit
// text in place, the others converted into one shared buffer. The sort itself runs without
// the GIL and only moves the pointers of the list it returns: no str is touched again.
py::list sortOf(const Collator& collator, const py::iterable& words, bool reverse) {
    OwnList items(words);
    const std::size_t count = items.size();
    // Views of converted words are set once the buffer holding them stops growing.
    std::vector<std::u16string_view, HugePageAllocator<std::u16string_view>> views(count);
    std::vector<std::pair<std::size_t, std::size_t>> convertedAt; // (word, offset)
    std::u16string converted;
    std::u16string scratch;
    for (std::size_t i = 0; i < count; ++i) {
        std::u16string_view units;
        if (!utf16Of(items.take(i), scratch, units, "every word"))
            throw py::error_already_set();
        if (units.data() == scratch.data()) {
            convertedAt.emplace_back(i, converted.size());
            views[i] = std::u16string_view(nullptr, units.size());
            converted.append(units);
        } else {
            views[i] = units;
        }
    }
    for (const auto& [word, offset] : convertedAt)
        views[word] = std::u16string_view(converted).substr(offset, views[word].size());
    {
        const py::gil_scoped_release released;
        const std::vector<std::size_t> order = collator.order(views);
        PyObject** const sorted = items.data();
        const std::vector<PyObject*> unsorted(sorted, sorted + count);
        for (std::size_t i = 0; i < count; ++i)
            sorted[i] = unsorted[order[reverse ? count - 1 - i : i]];
    }
    return items.release();
}

} // namespace

} // namespace tartivo::python

PYBIND11_MODULE(_tartivo, module) {
    using tartivo::Collator;
    namespace tp = tartivo::python;

    module.doc() = "The compiled core of the tartivo package; use the tartivo package itself.";
    module.attr("__version__") = Collator::engineVersion();
    py::register_exception<tartivo::TableError>(module, "TableError");
    module.attr("TableError").attr("__doc__") =
        "A collation table that cannot be read or is not a table; the message names the path.";

    py::class_<Collator>(module, "Collator", R"doc(
Puts words into Urdu dictionary order.

Collator(table=None, *, levels=3, numeric=False, dictionary_order=False)

table
    Path of a collation table (str, bytes or os.PathLike); None for the shipped table
    (or the one named by the TARTIVO_TABLE environment variable).
levels
    1 compares letters only, 2 letters then marks, 3 also letter variants.
numeric
    Runs of decimal digits (of any script) compare by value: 9 before 10.
dictionary_order
    Punctuation and symbols add nothing to the order.

A table that cannot be read or is not a table raises TableError naming its path. A
Collator never changes once built; one may be shared by many threads.
)doc")
        .def(py::init(&tp::makeCollator), py::arg("table") = py::none(), py::kw_only(),
             py::arg("levels") = 3, py::arg("numeric") = false,
             py::arg("dictionary_order") = false)
        .def("key", &tp::keyOf, py::arg("text"), R"doc(
The sort key of text, as bytes: keys compare (as bytes) the way their words sort, so
sorted(words, key=c.key) gives Urdu order. Keys are valid for one Collator.version only.
Raises TypeError for non-str and ValueError for a str holding a lone surrogate.
)doc")
        .def("compare", &tp::compareOf, py::arg("a"), py::arg("b"), R"doc(
Negative when a sorts before b, zero when a == b, positive otherwise. Words alike at the
collator's levels still compare by length and then code points, as sort puts them.
)doc")
        .def("sort", &tp::sortOf, py::arg("words"), py::kw_only(), py::arg("reverse") = false,
             R"doc(
A new list of the words (any iterable of str) in Urdu order, reversed with reverse=True.
The list holds the input's own str objects. Every distinct word is keyed once and the sort runs
without the GIL, on two threads for large lists: the fast way to sort many words.
)doc")
        .def_property_readonly("levels", &Collator::levels, "The comparison levels, 1 to 3.")
        .def_property_readonly(
            "numeric", [](const Collator& collator) { return collator.options().numeric; },
            "Whether digit runs compare by value.")
        .def_property_readonly(
            "dictionary_order",
            [](const Collator& collator) { return collator.options().dictionaryOrder; },
            "Whether punctuation and symbols are left out of the order.")
        .def_property_readonly("version", &Collator::version, R"doc(
Names the order: the engine's version and a checksum of the table. Stored keys and
database indexes made under one version must be rebuilt when it changes.
)doc")
        .def("__repr__", [](const Collator& collator) {
            const tartivo::CollatorOptions options = collator.options();
            return "<tartivo.Collator levels=" + std::to_string(options.levels) +
                   (options.numeric ? " numeric" : "") +
                   (options.dictionaryOrder ? " dictionary_order" : "") +
                   " version=" + collator.version() + ">";
        });
}
