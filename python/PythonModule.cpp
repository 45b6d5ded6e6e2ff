// The compiled part of the Python package `tartivo`: the Collator class over the core's
// tartivo::Collator. tartivo/__init__.py adds the module functions.
#include "PythonText.h"

#include "sorting/HugePageAllocator.h"
#include "sorting/runBoth.h"
#include "tartivo/Collator.h"

#include <pybind11/pybind11.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstring>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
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

// The value of a named option among its names, its type checked.
template <typename Value, std::size_t count>
Value named(const py::handle& value, const char* option,
            const std::array<std::pair<const char*, Value>, count>& names) {
    std::string choices;
    for (const auto& [name, chosen] : names)
        choices += (choices.empty() ? "'" : ", '") + std::string(name) + "'";
    if (!PyUnicode_Check(value.ptr()))
        throw py::type_error(std::string(option) + " must be a str (" + choices + "), not " +
                             py::cast<std::string>(typeName(value)));
    const std::string text = py::cast<std::string>(value);
    for (const auto& [name, chosen] : names) {
        if (text == name)
            return chosen;
    }
    throw py::value_error(std::string(option) + " must be one of " + choices + ", not " +
                          py::cast<std::string>(py::repr(value)));
}

constexpr std::array<std::pair<const char*, Strength>, 5> strengthNames{{
    {"primary", Strength::primary},
    {"secondary", Strength::secondary},
    {"tertiary", Strength::tertiary},
    {"quaternary", Strength::quaternary},
    {"identical", Strength::identical},
}};
constexpr std::array<std::pair<const char*, CaseFirst>, 3> caseFirstNames{{
    {"off", CaseFirst::off},
    {"lower", CaseFirst::lower},
    {"upper", CaseFirst::upper},
}};
constexpr std::array<std::pair<const char*, Alternate>, 2> alternateNames{{
    {"non-ignorable", Alternate::nonIgnorable},
    {"shifted", Alternate::shifted},
}};

template <typename Value, std::size_t count>
const char* nameOf(Value value, const std::array<std::pair<const char*, Value>, count>& names) {
    for (const auto& [name, chosen] : names) {
        if (chosen == value)
            return name;
    }
    return "";
}

// Collator's keyword options, their types checked: True is not a level, nor 1 a flag.
struct Keywords {
    py::object strength = py::str("tertiary");
    py::object caseFirst = py::str("off");
    py::object alternate = py::str("non-ignorable");
    py::object numeric = py::bool_(false);
    py::object levels = py::none();
    py::object dictionaryOrder = py::none();
};

CollatorOptions optionsFrom(const Keywords& keywords) {
    CollatorOptions options;
    options.strength = named(keywords.strength, "strength", strengthNames);
    options.caseFirst = named(keywords.caseFirst, "case_first", caseFirstNames);
    options.alternate = named(keywords.alternate, "alternate", alternateNames);
    options.numeric = flag(keywords.numeric, "numeric");
    if (!keywords.levels.is_none()) {
        const py::handle levels = keywords.levels;
        if (PyBool_Check(levels.ptr()) || !PyIndex_Check(levels.ptr()))
            throw py::type_error("levels must be an int (1, 2 or 3), not " +
                                 py::cast<std::string>(typeName(levels)));
        const Py_ssize_t level = PyNumber_AsSsize_t(levels.ptr(), nullptr);
        if (level == -1 && PyErr_Occurred())
            throw py::error_already_set();
        if (level < 1 || level > 3)
            throw py::value_error("levels must be 1, 2 or 3, not " + std::to_string(level));
        options.levels = static_cast<int>(level);
    }
    if (!keywords.dictionaryOrder.is_none())
        options.dictionaryOrder = flag(keywords.dictionaryOrder, "dictionary_order");
    // Options that disagree (levels=1, strength='secondary') raise ValueError when the
    // Collator reads them (pybind11 turns invalid_argument into ValueError).
    return options;
}

// The options as Collator's keyword arguments: what repr shows and a pickle holds.
py::dict optionsDict(const Collator& collator) {
    const CollatorOptions options = collator.options();
    py::dict keywords;
    keywords["strength"] = nameOf(options.strength, strengthNames);
    keywords["case_first"] = nameOf(options.caseFirst, caseFirstNames);
    keywords["alternate"] = nameOf(options.alternate, alternateNames);
    keywords["numeric"] = options.numeric;
    return keywords;
}

// Collator's keyword arguments as one object: Keywords from the arguments a binding takes.
Keywords keywordsOf(py::object strength, py::object caseFirst, py::object alternate,
                    py::object numeric, py::object levels, py::object dictionaryOrder) {
    return {std::move(strength), std::move(caseFirst), std::move(alternate), std::move(numeric),
            std::move(levels), std::move(dictionaryOrder)};
}

Collator makeCollator(const py::object& table, const Keywords& keywords) {
    const CollatorOptions options = optionsFrom(keywords);
    if (table.is_none())
        return Collator::shipped(options);
    return Collator(tablePath(table), options);
}

Collator collatorFromBytes(const py::object& data, const Keywords& keywords) {
    return Collator::fromBytes(bytesOfBuffer(data), optionsFrom(keywords));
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

py::tuple boundsOf(const Collator& collator, const py::handle& prefix, const py::object& strength) {
    std::u16string buffer;
    const Strength at =
        strength.is_none() ? collator.strength() : named(strength, "strength", strengthNames);
    const KeyBounds bounds = collator.bounds(unitsOf(prefix, buffer, "prefix"), at);
    return py::make_tuple(py::bytes(bounds.lower), py::bytes(bounds.upper));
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
    // Item i, taken into the list (once, in order) if it is not there yet. Taking writes to
    // each item, and the items lie all over memory: each is asked for a few items ahead.
    PyObject* take(std::size_t i) {
        PyObject* item = from[i];
        if (from != items) {
            constexpr std::size_t lookAhead = 8;
            if (i + lookAhead < count)
                __builtin_prefetch(from[i + lookAhead], 1);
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

// Items that compare equal keep their input order, forwards and reversed, as sorted()
// leaves them: equal texts, and below the identical strength texts alike at it.
void keepInputOrderOfTies(const Collator& collator, std::vector<std::size_t>& order,
                          std::span<const std::u16string_view> texts, bool reverse) {
    const bool textsOnly = collator.strength() == Strength::identical;
    const auto tied = [&](std::size_t a, std::size_t b) {
        return texts[a] == texts[b] || (!textsOnly && collator.compare(texts[a], texts[b]) == 0);
    };
    for (std::size_t start = 0; start < order.size();) {
        std::size_t end = start + 1;
        while (end < order.size() && tied(order[end], order[start]))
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

// Copies of words side by side in large blocks, which never move once made.
class TextBlocks {
public:
    std::u16string_view keep(std::u16string_view units) {
        constexpr std::size_t blockUnits = std::size_t{2} << 20; // 4 MB
        if (blocks.empty() || blocks.back().capacity() - blocks.back().size() < units.size()) {
            blocks.emplace_back();
            blocks.back().reserve(std::max(blockUnits, units.size()));
        }
        Block& block = blocks.back();
        const std::size_t at = block.size();
        block.insert(block.end(), units.begin(), units.end());
        return {block.data() + at, units.size()};
    }

private:
    using Block = std::vector<char16_t, HugePageAllocator<char16_t>>;
    std::vector<Block> blocks;
};

// The UTF-16 units of the texts of a list's items: the items themselves, or what key gives
// for each (kept alive here), copied side by side into blocks. The strs of a list lie all
// over memory; the sort reads each word several times, and reads them faster from a few
// blocks than from the strs, each of which costs a wait for memory here. A long list of
// plain strs is read on two threads, without calls into Python (the strs are held by the
// list, which nothing else changes while this thread holds the GIL); the rest here.
class Texts {
public:
    Texts(OwnList& items, const py::object& key) : views(items.size()) {
        const std::size_t count = items.size();
        // Every item is taken before key runs: key may change the caller's list.
        for (std::size_t i = 0; i < count; ++i)
            items.take(i);
        PyObject* const* const objects = items.data();
        if (!key.is_none()) {
            keys.reserve(count);
            for (std::size_t i = 0; i < count; ++i) {
                keys.push_back(key(py::handle(objects[i])));
                read(keys.back().ptr(), i, true, firstHalf);
            }
            return;
        }
        constexpr std::size_t twoThreadsFrom = std::size_t{1} << 16;
        const std::size_t half = count >= twoThreadsFrom ? count / 2 : count;
        std::size_t firstLeft = 0;
        std::size_t secondLeft = half;
        runBoth([&] { firstLeft = readPlain(objects, 0, half, firstHalf); },
                [&] { secondLeft = readPlain(objects, half, count, secondHalf); });
        for (std::size_t i = firstLeft; i < half; ++i)
            read(objects[i], i, false, firstHalf);
        for (std::size_t i = secondLeft; i < count; ++i)
            read(objects[i], i, false, secondHalf);
    }

    std::span<const std::u16string_view> units() const { return views; }

private:
    // Reads items [from, to) while they are plain strs; returns where it stopped.
    std::size_t readPlain(PyObject* const* objects, std::size_t from, std::size_t to,
                          TextBlocks& blocks) {
        constexpr std::size_t lookAhead = 8;
        std::u16string buffer;
        for (std::size_t i = from; i < to; ++i) {
            if (i + lookAhead < to)
                __builtin_prefetch(objects[i + lookAhead]);
            std::u16string_view units;
            if (!plainUtf16(objects[i], buffer, units))
                return i;
            views[i] = blocks.keep(units);
        }
        return to;
    }

    void read(PyObject* text, std::size_t i, bool keyed, TextBlocks& blocks) {
        std::u16string_view units;
        if (!utf16Of(text, scratch, units, "word"))
            refuseWord(i, text, keyed);
        views[i] = blocks.keep(units);
    }

    std::vector<py::object> keys;
    TextBlocks firstHalf;
    TextBlocks secondHalf;
    std::u16string scratch;
    std::vector<std::u16string_view, HugePageAllocator<std::u16string_view>> views;
};

// The collator's order of many words, sorted on a thread of its own while this one (which
// must not hold the GIL) takes the GIL now and then to look for a signal, so that Ctrl+C
// interrupts a long sort as it would Python code. None when a signal handler raised: its
// exception is then set. Few words are sorted here, where the watch would cost more.
std::optional<std::vector<std::size_t>> interruptibleOrder(const Collator& collator,
                                                           std::span<const std::u16string_view> words) {
    constexpr std::size_t worthWatching = std::size_t{1} << 16;
    if (words.size() < worthWatching)
        return collator.order(words);
    std::atomic<bool> stop{false};
    std::vector<std::size_t> order;
    std::exception_ptr failure;
    std::mutex mutex;
    std::condition_variable finished;
    bool done = false;
    std::thread sorter([&] {
        try {
            order = collator.order(words, stop);
        } catch (const SortInterrupted&) {
        } catch (...) {
            failure = std::current_exception();
        }
        const std::lock_guard lock(mutex);
        done = true;
        finished.notify_one();
    });
    bool interrupted = false;
    {
        std::unique_lock lock(mutex);
        while (!finished.wait_for(lock, std::chrono::milliseconds(50), [&done] { return done; })) {
            lock.unlock();
            {
                const py::gil_scoped_acquire held;
                if (!interrupted && PyErr_CheckSignals() != 0) {
                    interrupted = true;
                    stop = true;
                }
            }
            lock.lock();
        }
    }
    sorter.join();
    if (failure)
        std::rethrow_exception(failure);
    if (interrupted)
        return std::nullopt;
    return order;
}

// The sort runs without the GIL and only moves the pointers of the list it returns: no str
// is touched again.
py::list sortOf(const Collator& collator, const py::iterable& words, const py::object& key,
                bool reverse) {
    OwnList items(words);
    const Texts texts(items, key);
    const std::size_t count = items.size();
    bool interrupted = false;
    {
        const py::gil_scoped_release released;
        std::optional<std::vector<std::size_t>> sortedOrder = interruptibleOrder(collator, texts.units());
        interrupted = !sortedOrder;
        std::vector<std::size_t> order = interrupted ? std::vector<std::size_t>() : std::move(*sortedOrder);
        // Equal words are the same text, and only keyed items can tell apart their order;
        // words alike below the identical strength are told apart once reversed.
        if (!key.is_none() || (reverse && collator.strength() != Strength::identical))
            keepInputOrderOfTies(collator, order, texts.units(), reverse);
        PyObject** const sorted = items.data();
        const std::vector<PyObject*, HugePageAllocator<PyObject*>> unsorted(sorted, sorted + count);
        for (std::size_t i = 0; !interrupted && i < count; ++i)
            sorted[i] = unsorted[order[reverse ? count - 1 - i : i]];
    }
    if (interrupted)
        throw py::error_already_set();
    return items.release();
}

// Each word's rank in the collator's order, words that compare equal sharing one, as native 64-bit
// integers (for numpy.frombuffer): what pandas_key gives pandas to sort by.
py::bytes denseRanksOf(const Collator& collator, const py::iterable& words) {
    OwnList items(words);
    const Texts texts(items, py::none());
    std::string ranks(items.size() * sizeof(int64_t), '\0');
    bool interrupted = false;
    {
        const py::gil_scoped_release released;
        const std::span<const std::u16string_view> units = texts.units();
        const std::optional<std::vector<std::size_t>> sortedOrder = interruptibleOrder(collator, units);
        interrupted = !sortedOrder;
        const std::vector<std::size_t> order = interrupted ? std::vector<std::size_t>() : *sortedOrder;
        int64_t rank = -1;
        for (std::size_t i = 0; i < order.size(); ++i) {
            if (i == 0 || (units[order[i]] != units[order[i - 1]] &&
                           collator.compare(units[order[i]], units[order[i - 1]]) != 0))
                ++rank;
            std::memcpy(ranks.data() + order[i] * sizeof rank, &rank, sizeof rank);
        }
    }
    if (interrupted)
        throw py::error_already_set();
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

Collator(table=None, *, strength='tertiary', case_first='off', alternate='non-ignorable',
         numeric=False, levels=None, dictionary_order=None)

table
    Path of a collation table (str, bytes or os.PathLike); None for the shipped table
    (or the one named by the TARTIVO_TABLE environment variable).
strength
    'primary' compares letters only, 'secondary' letters then marks, 'tertiary' also
    letter variants (look-alikes, case), 'quaternary' then punctuation left out by
    alternate='shifted', 'identical' then the text: as ICU's strengths, compare returns 0
    exactly when the words are alike up to the strength.
case_first
    'upper' puts a Latin capital before its small letter; 'off' and 'lower' after it.
alternate
    'shifted' leaves punctuation and symbols out of the first three levels and compares
    them after these ('quaternary' and 'identical' strengths); 'non-ignorable' weighs
    them as letters.
numeric
    Runs of decimal digits (of any script) compare by value: 9 before 10.
levels, dictionary_order
    The older names: levels 1, 2 or 3 for strength 'primary', 'secondary' or 'tertiary';
    dictionary_order=True for alternate='shifted'.

A table that cannot be read or is not a table raises TableError naming its path. A
Collator never changes once built; one may be shared by many threads.
)doc")
        .def(py::init([](const py::object& table, py::object strength, py::object caseFirst,
                         py::object alternate, py::object numeric, py::object levels,
                         py::object dictionaryOrder) {
                 return tp::makeCollator(table, tp::keywordsOf(strength, caseFirst, alternate,
                                                               numeric, levels, dictionaryOrder));
             }),
             py::arg("table") = py::none(), py::kw_only(), py::arg("strength") = "tertiary",
             py::arg("case_first") = "off", py::arg("alternate") = "non-ignorable",
             py::arg("numeric") = false, py::arg("levels") = py::none(),
             py::arg("dictionary_order") = py::none())
        .def_static(
            "from_bytes",
            [](const py::object& data, py::object strength, py::object caseFirst,
               py::object alternate, py::object numeric, py::object levels,
               py::object dictionaryOrder) {
                return tp::collatorFromBytes(data, tp::keywordsOf(strength, caseFirst, alternate,
                                                                  numeric, levels, dictionaryOrder));
            },
            py::arg("data"), py::kw_only(), py::arg("strength") = "tertiary",
            py::arg("case_first") = "off", py::arg("alternate") = "non-ignorable",
            py::arg("numeric") = false, py::arg("levels") = py::none(),
            py::arg("dictionary_order") = py::none(), R"doc(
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
Negative when a sorts before b, zero when they are alike up to the collator's strength,
positive otherwise. At strength 'identical' only equal words compare equal (then by length
and code points).
)doc")
        .def("bounds", &tp::boundsOf, py::arg("prefix"), py::arg("strength") = py::none(), R"doc(
(lower, upper): keys, as bytes, such that the key of every word that starts with prefix at
strength (the collator's when None) lies in lower <= key < upper. The words in the range
that do not start so (possible above 'primary') are told apart by compare.
)doc")
        .def("sort", &tp::sortOf, py::arg("words"), py::kw_only(), py::arg("key") = py::none(),
             py::arg("reverse") = false, R"doc(
A new list of the words (any iterable) in Urdu order, like sorted(words, key=key,
reverse=reverse): key, when given, maps each word to the str it is sorted by, and items
that compare equal keep their input order. Without key the words must be str.
The list holds the input's own objects. Every distinct text is keyed once and the sort
runs without the GIL, on two threads for large lists: the fast way to sort many words.
)doc")
        .def_property_readonly(
            "strength",
            [](const Collator& collator) { return tp::nameOf(collator.strength(), tp::strengthNames); },
            "The strength: 'primary', 'secondary', 'tertiary', 'quaternary' or 'identical'.")
        .def_property_readonly(
            "case_first",
            [](const Collator& collator) {
                return tp::nameOf(collator.options().caseFirst, tp::caseFirstNames);
            },
            "Which case of a Latin letter sorts first: 'off', 'lower' or 'upper'.")
        .def_property_readonly(
            "alternate",
            [](const Collator& collator) {
                return tp::nameOf(collator.options().alternate, tp::alternateNames);
            },
            "What punctuation and symbols weigh: 'non-ignorable' or 'shifted'.")
        .def_property_readonly("levels", &Collator::levels,
                               "The levels of the strength, 1 to 3 (the older name).")
        .def("find", &tp::findOf, py::arg("text"), py::arg("pattern"), py::kw_only(),
             py::arg("whole_word") = false, py::arg("ignore_case") = false, R"doc(
The first match of pattern in text at the collator's strength as (start, end) str
indices, so that text[start:end] is what matched; None when there is none. At primary strength
a word is found whatever its diacritics, Arabic or Urdu look-alike letters, ZWNJ inside or
presentation forms; secondary tells diacritics apart, tertiary look-alikes and forms too.
A match is made of whole letters: it never splits a contraction such as an aspirate, and
takes the marks of its last letter. whole_word: no letter, mark, digit or '_' right before
or after the match. ignore_case: Latin letters match whatever their case, at any strength.
)doc")
        .def("finditer", &tp::finditerOf, py::arg("text"), py::arg("pattern"), py::kw_only(),
             py::arg("whole_word") = false, py::arg("ignore_case") = false, R"doc(
An iterator over every match of pattern in text as find gives it, left to right, none
overlapping the one before.
)doc")
        .def_property_readonly(
            "numeric", [](const Collator& collator) { return collator.options().numeric; },
            "Whether digit runs compare by value.")
        .def_property_readonly(
            "dictionary_order",
            [](const Collator& collator) { return collator.options().dictionaryOrder; },
            "Whether alternate is 'shifted' (the older name).")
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
