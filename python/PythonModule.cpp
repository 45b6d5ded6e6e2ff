// The compiled part of the Python package `tartivo`: the Collator class over the core's
// tartivo::Collator. tartivo/__init__.py adds the module functions.
#include "PythonText.h"

#include "sorting/HugePageAllocator.h"
#include "tartivo/Collator.h"

#include <pybind11/pybind11.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace py = pybind11;

namespace tartivo::python {

namespace {

py::str typeName(const py::handle& value) {
    return py::str(py::type::handle_of(value).attr("__name__"));
}

// The path of a table argument (str, bytes or any os.PathLike) as the file system takes it.
// A path with a NUL byte is refused, as open() refuses it, rather than cut short there.
std::string tablePath(const py::object& table) {
    const py::object os = py::module_::import("os");
    std::string path = py::cast<std::string>(os.attr("fsencode")(os.attr("fspath")(table)));
    if (path.find('\0') != std::string::npos)
        throw py::value_error("table path holds a NUL byte: " + py::cast<std::string>(py::repr(table)));
    // A table's contents passed where its path goes would be quoted whole in the error.
    const bool tableLike = path.size() > 4096 || path.find('\n') != std::string::npos;
    if (tableLike && !py::cast<bool>(os.attr("path").attr("exists")(py::bytes(path))))
        throw py::value_error("table is not the path of a file but " + std::to_string(path.size()) +
                              " bytes with line breaks; a table held in memory goes to "
                              "Collator.from_bytes(data)");
    return path;
}

// The table's contents from any bytes-like object (bytes, bytearray, memoryview, mmap).
std::string bytesOfBuffer(const py::handle& data) {
    if (PyUnicode_Check(data.ptr()))
        throw py::type_error("data must be the table's bytes (bytes-like), not str; a table's "
                             "path goes to Collator(path)");
    Py_buffer view;
    if (PyObject_GetBuffer(data.ptr(), &view, PyBUF_SIMPLE) != 0)
        throw py::error_already_set();
    const std::unique_ptr<Py_buffer, void (*)(Py_buffer*)> release(&view, PyBuffer_Release);
    return {static_cast<const char*>(view.buf), static_cast<std::size_t>(view.len)};
}

bool flag(const py::handle& value, const char* name) {
    if (!PyBool_Check(value.ptr()))
        throw py::type_error(std::string(name) + " must be True or False, not " +
                             py::cast<std::string>(typeName(value)));
    return value.ptr() == Py_True;
}

// The keyword options, their types checked: True is not a level, nor 1 a flag.
CollatorOptions optionsFrom(const py::handle& levels, const py::handle& numeric,
                            const py::handle& dictionaryOrder) {
    if (PyBool_Check(levels.ptr()) || !PyIndex_Check(levels.ptr()))
        throw py::type_error("levels must be an int (1, 2 or 3), not " +
                             py::cast<std::string>(typeName(levels)));
    const Py_ssize_t level = PyNumber_AsSsize_t(levels.ptr(), nullptr);
    if (level == -1 && PyErr_Occurred())
        throw py::error_already_set();
    if (level < 1 || level > 3)
        throw py::value_error("levels must be 1, 2 or 3, not " + std::to_string(level));
    return {static_cast<int>(level), flag(numeric, "numeric"),
            flag(dictionaryOrder, "dictionary_order")};
}

// The options as Collator's keyword arguments: what repr shows and a pickle holds.
py::dict optionsDict(const Collator& collator) {
    const CollatorOptions options = collator.options();
    py::dict keywords;
    keywords["levels"] = options.levels;
    keywords["numeric"] = options.numeric;
    keywords["dictionary_order"] = options.dictionaryOrder;
    return keywords;
}

Collator makeCollator(const py::object& table, const py::object& levels, const py::object& numeric,
                      const py::object& dictionaryOrder) {
    const CollatorOptions options = optionsFrom(levels, numeric, dictionaryOrder);
    if (table.is_none())
        return Collator::shipped(options);
    return Collator(tablePath(table), options);
}

Collator collatorFromBytes(const py::object& data, const py::object& levels,
                           const py::object& numeric, const py::object& dictionaryOrder) {
    return Collator::fromBytes(bytesOfBuffer(data), optionsFrom(levels, numeric, dictionaryOrder));
}

// A pickle holds the table's bytes and the options, so that a worker without the table's
// file (a Dask or multiprocessing worker) makes an equal Collator.
py::tuple pickledState(const Collator& collator) {
    const std::string_view table = collator.tableBytes();
    return py::make_tuple(py::bytes(table.data(), table.size()), optionsDict(collator));
}

Collator unpickled(const py::tuple& state) {
    if (state.size() != 2)
        throw py::value_error("not a pickled tartivo.Collator");
    const py::object fromBytes = py::module_::import("tartivo._tartivo").attr("Collator").attr("from_bytes");
    return py::cast<Collator>(fromBytes(state[0], **state[1].cast<py::dict>()));
}

bool equal(const Collator& a, const Collator& b) {
    return a.tableBytes() == b.tableBytes() && optionsDict(a).equal(optionsDict(b));
}

std::string reprOf(const Collator& collator) {
    std::string text = "<tartivo.Collator";
    for (const auto& [name, value] : optionsDict(collator)) {
        text += ' ';
        text += py::cast<std::string>(py::str(name));
        text += '=';
        text += py::cast<std::string>(py::repr(value));
    }
    text += " version=";
    text += py::cast<std::string>(py::repr(py::str(collator.version())));
    return text + '>';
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

// Raises the error of a word that is not text, naming its place in the list.
[[noreturn]] void refuseWord(std::size_t i, PyObject* text, bool keyed) {
    PyErr_Clear();
    const std::string what = (keyed ? "key(words[" : "words[") + std::to_string(i) +
                             (keyed ? "])" : "]");
    std::u16string buffer;
    std::u16string_view units;
    utf16OfOther(text, buffer, units, what.c_str());
    throw py::error_already_set();
}

// Equal texts keep their input order, forwards and reversed, as sorted() leaves them.
void keepInputOrderOfEqualTexts(std::vector<std::size_t>& order,
                                std::span<const std::u16string_view> texts, bool reverse) {
    for (std::size_t start = 0; start < order.size();) {
        std::size_t end = start + 1;
        while (end < order.size() && texts[order[end]] == texts[order[start]])
            ++end;
        std::sort(order.begin() + static_cast<std::ptrdiff_t>(start),
                  order.begin() + static_cast<std::ptrdiff_t>(end));
        // The whole order is read backwards for reverse: each run is turned round first.
        if (reverse)
            std::reverse(order.begin() + static_cast<std::ptrdiff_t>(start),
                         order.begin() + static_cast<std::ptrdiff_t>(end));
        start = end;
    }
}

// The UTF-16 units of the texts of a list's items: the items themselves, or what key gives
// for each (kept alive here). One pass takes each str's units: those of a str held as 16-bit
// text in place, the others converted into one shared buffer.
class Texts {
public:
    Texts(OwnList& items, const py::object& key) : views(items.size()) {
        const std::size_t count = items.size();
        // Every item is taken before key runs: key may change the caller's list.
        for (std::size_t i = 0; i < count; ++i)
            items.take(i);
        const bool keyed = !key.is_none();
        keys.reserve(keyed ? count : 0);
        // Views of converted texts are set once the buffer holding them stops growing.
        std::vector<std::pair<std::size_t, std::size_t>> convertedAt; // (text, offset)
        std::u16string scratch;
        for (std::size_t i = 0; i < count; ++i) {
            PyObject* text = items.data()[i];
            if (keyed) {
                keys.push_back(key(py::handle(text)));
                text = keys.back().ptr();
            }
            std::u16string_view units;
            if (!utf16Of(text, scratch, units, "word"))
                refuseWord(i, text, keyed);
            if (units.data() == scratch.data()) {
                convertedAt.emplace_back(i, converted.size());
                views[i] = std::u16string_view(nullptr, units.size());
                converted.append(units);
            } else {
                views[i] = units;
            }
        }
        for (const auto& [text, offset] : convertedAt)
            views[text] = std::u16string_view(converted).substr(offset, views[text].size());
    }

    std::span<const std::u16string_view> units() const { return views; }

private:
    std::vector<py::object> keys;
    std::u16string converted;
    std::vector<std::u16string_view, HugePageAllocator<std::u16string_view>> views;
};

// The sort runs without the GIL and only moves the pointers of the list it returns: no str
// is touched again.
py::list sortOf(const Collator& collator, const py::iterable& words, const py::object& key,
                bool reverse) {
    OwnList items(words);
    const Texts texts(items, key);
    const std::size_t count = items.size();
    {
        const py::gil_scoped_release released;
        std::vector<std::size_t> order = collator.order(texts.units());
        // Equal words are the same text, and only keyed items can tell apart their order.
        if (!key.is_none())
            keepInputOrderOfEqualTexts(order, texts.units(), reverse);
        PyObject** const sorted = items.data();
        const std::vector<PyObject*> unsorted(sorted, sorted + count);
        for (std::size_t i = 0; i < count; ++i)
            sorted[i] = unsorted[order[reverse ? count - 1 - i : i]];
    }
    return items.release();
}

// Each word's rank in the collator's order, equal words sharing one, as native 64-bit
// integers (for numpy.frombuffer): what pandas_key gives pandas to sort by.
py::bytes denseRanksOf(const Collator& collator, const py::iterable& words) {
    OwnList items(words);
    const Texts texts(items, py::none());
    std::string ranks(items.size() * sizeof(int64_t), '\0');
    {
        const py::gil_scoped_release released;
        const std::span<const std::u16string_view> units = texts.units();
        const std::vector<std::size_t> order = collator.order(units);
        int64_t rank = -1;
        for (std::size_t i = 0; i < order.size(); ++i) {
            if (i == 0 || units[order[i]] != units[order[i - 1]])
                ++rank;
            std::memcpy(ranks.data() + order[i] * sizeof rank, &rank, sizeof rank);
        }
    }
    return py::bytes(ranks);
}

// str indices of UTF-16 positions (in increasing order): they differ past characters
// beyond the BMP, each two units but one character.
void toStrIndices(std::u16string_view units, std::vector<Match>& matches) {
    std::size_t unit = 0;
    std::size_t pairsBefore = 0;
    const auto index = [&](std::size_t position) {
        for (; unit < position; ++unit)
            pairsBefore += (units[unit] & 0xFC00U) == 0xDC00U ? 1U : 0U;
        return position - pairsBefore;
    };
    for (Match& match : matches) {
        match.start = index(match.start);
        match.end = index(match.end);
    }
}

SearchOptions searchOptions(const py::handle& wholeWord, const py::handle& ignoreCase) {
    SearchOptions options;
    options.wholeWord = flag(wholeWord, "whole_word");
    options.ignoreCase = flag(ignoreCase, "ignore_case");
    return options;
}

// Every match of pattern in text, in str indices, found without the GIL.
std::vector<Match> matchesIn(const Collator& collator, const py::handle& text,
                             const py::handle& pattern, const SearchOptions& options, bool firstOnly) {
    std::u16string textBuffer;
    std::u16string patternBuffer;
    const std::u16string_view units = unitsOf(text, textBuffer, "text");
    const std::u16string_view wanted = unitsOf(pattern, patternBuffer, "pattern");
    const bool strIndices = units.size() == static_cast<std::size_t>(PyUnicode_GET_LENGTH(text.ptr()));
    std::vector<Match> matches;
    {
        const py::gil_scoped_release released;
        if (firstOnly) {
            if (const auto found = collator.find(units, wanted, options))
                matches.push_back(*found);
        } else {
            matches = collator.findAll(units, wanted, options);
        }
        if (!strIndices)
            toStrIndices(units, matches);
    }
    return matches;
}

py::object findOf(const Collator& collator, const py::handle& text, const py::handle& pattern,
                  const py::handle& wholeWord, const py::handle& ignoreCase) {
    const auto matches = matchesIn(collator, text, pattern, searchOptions(wholeWord, ignoreCase), true);
    if (matches.empty())
        return py::none();
    return py::make_tuple(matches.front().start, matches.front().end);
}

py::iterator finditerOf(const Collator& collator, const py::handle& text, const py::handle& pattern,
                        const py::handle& wholeWord, const py::handle& ignoreCase) {
    const auto matches = matchesIn(collator, text, pattern, searchOptions(wholeWord, ignoreCase), false);
    py::list spans(matches.size());
    for (std::size_t i = 0; i < matches.size(); ++i)
        spans[i] = py::make_tuple(matches[i].start, matches[i].end);
    return py::iter(spans);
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
        .def_static("from_bytes", &tp::collatorFromBytes, py::arg("data"), py::kw_only(),
                    py::arg("levels") = 3, py::arg("numeric") = false,
                    py::arg("dictionary_order") = false, R"doc(
A Collator of a table held in memory: data is the table file's contents (bytes, bytearray,
memoryview or any bytes-like object); the options are Collator's. Raises TableError when
data is not a table.
)doc")
        .def("key", &tp::keyOf, py::arg("text"), R"doc(
The sort key of text, as bytes: keys compare (as bytes) the way their words sort, so
sorted(words, key=c.key) gives Urdu order. Keys are valid for one Collator.version only.
Raises TypeError for non-str and ValueError for a str holding a lone surrogate.
)doc")
        .def("compare", &tp::compareOf, py::arg("a"), py::arg("b"), R"doc(
Negative when a sorts before b, zero when a == b, positive otherwise. Words alike at the
collator's levels still compare by length and then code points, as sort puts them.
)doc")
        .def("sort", &tp::sortOf, py::arg("words"), py::kw_only(), py::arg("key") = py::none(),
             py::arg("reverse") = false, R"doc(
A new list of the words (any iterable) in Urdu order, like sorted(words, key=key,
reverse=reverse): key, when given, maps each word to the str it is sorted by, and items
whose texts are equal keep their input order. Without key the words must be str.
The list holds the input's own objects. Every distinct text is keyed once and the sort
runs without the GIL, on two threads for large lists: the fast way to sort many words.
)doc")
        .def("find", &tp::findOf, py::arg("text"), py::arg("pattern"), py::kw_only(),
             py::arg("whole_word") = false, py::arg("ignore_case") = false, R"doc(
The first match of pattern in text at the collator's strength (levels) as (start, end) str
indices, so that text[start:end] is what matched; None when there is none. At levels=1
a word is found whatever its diacritics, Arabic or Urdu look-alike letters, ZWNJ inside or
presentation forms; levels=2 tells diacritics apart, levels=3 look-alikes and forms too.
A match is made of whole letters: it never splits a contraction such as an aspirate, and
takes the marks of its last letter. whole_word: no letter, mark, digit or '_' right before
or after the match. ignore_case: Latin letters match whatever their case, at any level.
)doc")
        .def("finditer", &tp::finditerOf, py::arg("text"), py::arg("pattern"), py::kw_only(),
             py::arg("whole_word") = false, py::arg("ignore_case") = false, R"doc(
An iterator over every match of pattern in text as find gives it, left to right, none
overlapping the one before.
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
        // Collators built from the same table bytes with the same options are equal and
        // order alike; one never changes, so a copy is the Collator itself.
        .def("__hash__", [](const Collator& collator) {
            return py::hash(py::make_tuple(collator.version(), py::str(tp::optionsDict(collator))));
        })
        .def("__eq__", &tp::equal, py::is_operator())
        .def("__copy__", [](const py::object& self) { return self; })
        .def("__deepcopy__", [](const py::object& self, const py::object&) { return self; })
        .def(py::pickle(&tp::pickledState, &tp::unpickled))
        .def("_dense_ranks", &tp::denseRanksOf, py::arg("words"))
        .def("__repr__", &tp::reprOf);
}
