#include "cli/SortCommand.h"

#include "cli/ComparisonPlan.h"
#include "cli/DebugOutput.h"
#include "cli/Diagnostics.h"
#include "cli/ExitStatus.h"
#include "cli/ExternalSort.h"
#include "cli/FileDescriptorIO.h"
#include "cli/InputText.h"
#include "cli/LineSorting.h"
#include "cli/OrderCheck.h"
#include "cli/OrderedOutput.h"
#include "cli/OutputFile.h"
#include "cli/OutputFormatting.h"
#include "cli/RecordSorting.h"
#include "io/TextDecoding.h"
#include "cli/TextEncoding.h"
#include "tartivo/Collator.h"
#include "sorting/sortWordList.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <new>
#include <stdexcept>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>
#include <variant>

namespace tartivo::cli {

namespace {

std::string errorText(int error) {
    return std::strerror(error);
}

// The inputs by name, for a message about all of them.
std::string inputNames(const Options& options) {
    std::string names;
    for (const std::string& file : options.files)
        names += (names.empty() ? "" : ", ") + file;
    return names;
}

// The table under the option that the whole-line sort, --check and the field sort's last
// resort follow (--levels); none, with the message given, when it cannot be loaded.
std::optional<Collator> loadCollator(const std::string& path, const Options& options) {
    try {
        return Collator(path, CollatorOptions{options.levels, false, false});
    } catch (const TableError& error) {
        reportError(error.what());
    }
    return std::nullopt;
}

// Writes the output that format produces (see writeInOrder) to standard output, or with
// -o to the output file (see OutputFile for when it is replaced and when written into).
int writeResult(const Options& options, std::size_t pieceCount,
                const std::function<void(std::size_t, int, OutputBuffer&)>& format) {
    if (options.output) {
        OutputFile file;
        std::string failure = file.open(*options.output);
        if (failure.empty())
            failure = writeInOrder(pieceCount, format,
                                   [&file](std::string_view data) { return file.write(data); });
        if (failure.empty())
            failure = file.commit();
        if (!failure.empty()) {
            reportError(failure);
            return exitTrouble;
        }
        return exitSuccess;
    }
    const std::string failure =
        writeInOrder(pieceCount, format, [](std::string_view data) -> std::string {
            if (const int error = writeAll(STDOUT_FILENO, data); error != 0)
                return "write failed: 'standard output': " + errorText(error);
            return {};
        });
    if (!failure.empty()) {
        reportError(failure);
        return exitTrouble;
    }
    return exitSuccess;
}

WordOrder sortInput(std::u16string_view text, const Collator& collator, InputText& /*input*/,
                    bool& accepted) {
    accepted = true; // checked as it was converted
    return sortWords(text, collator.data(), collator.levels());
}

// UTF-8 text is sorted as it stands; only when the sort met a bad byte or a NUL is the input
// checked closely, for the message (and nothing is written).
WordOrder sortInput(std::string_view text, const Collator& collator, InputText& input,
                    bool& accepted) {
    bool wellFormed = true;
    WordOrder order = sortWords(text, collator.data(), collator.levels(), &wellFormed);
    accepted = wellFormed || input.checkDeferred();
    return order;
}

// Pieces of this many lines: about 200 KB of output each for short words, small enough
// for little fresh memory, large enough for few writes.
constexpr std::size_t pieceLines = std::size_t{1} << 14;

std::size_t piecesFor(const WordOrder& order) {
    return (order.size() + pieceLines - 1) / pieceLines;
}

void reportUnclosedQuote(const Options& options, std::size_t line) {
    reportError(inputNames(options) + ":" + std::to_string(line) + ": unclosed quote in CSV record");
}

// The records in the plan's order: without -k and without options that change keys or
// records, by the whole-line sort, which keys each line once in a pass of its own and is
// reversed as it is written; else by the record sort, which reads only the keys of most
// records, so UTF-8 input is checked first. None when nothing may be written.
template <typename Unit>
std::optional<WordOrder> sortInPlanOrder(const Options& options, std::basic_string_view<Unit> text,
                                         InputText& input, const Collator& table,
                                         const ComparisonPlan& plan) {
    if (!options.usesFields()) {
        bool accepted = false;
        WordOrder order = sortInput(text, table, input, accepted);
        if (!accepted)
            return std::nullopt;
        return order;
    }
    if (!input.checkDeferred())
        return std::nullopt;
    RecordOrder sorted = sortRecords(text, plan, table);
    if (sorted.unclosedQuoteLine) {
        reportUnclosedQuote(options, *sorted.unclosedQuoteLine);
        return std::nullopt;
    }
    return std::move(sorted.order);
}

template <typename Unit>
int sortAndWrite(const Options& options, std::basic_string_view<Unit> text, InputText& input,
                 const Collator& table, const ComparisonPlan& plan) {
    const std::optional<WordOrder> sorted = sortInPlanOrder(options, text, input, table, plan);
    if (!sorted)
        return exitTrouble;
    const WordOrder& order = *sorted;
    // The record sort puts -r's order in place; the whole-line sort's is read backwards.
    const SortSettings settings{plan.levels, plan.reverse && !options.usesFields(),
                                plan.uniqueLines};
    const auto format = [&](std::size_t piece, int /*worker*/, OutputBuffer& out) {
        const std::size_t from = piece * pieceLines;
        const std::size_t to = std::min(from + pieceLines, order.size());
        if (options.debug)
            formatRecordsWithDebug(text, order, plan, from, to, out);
        else if (options.printKeys)
            formatRecordsWithKeys(text, order, plan, from, to, table, out);
        else
            formatLines(text, order, settings, from, to, plan.format.terminator, out);
    };
    return writeResult(options, piecesFor(order), format);
}

std::string asUtf8(std::string_view text) {
    return std::string(text);
}
std::string asUtf8(std::u16string_view text) {
    return toUtf8(text);
}

// -C (--check=quiet) tells by the exit status alone.
int reportDisorder(const Options& options, std::size_t line, const std::string& text) {
    if (!options.checkQuiet)
        reportError(options.files.front() + ":" + std::to_string(line) + ": disorder: " + text);
    return exitDisorder;
}

// --check: the first record out of the order that the sort with the same options gives.
template <typename Unit>
int checkOrder(const Options& options, std::basic_string_view<Unit> text, InputText& input,
               const Collator& table, const ComparisonPlan& plan) {
    if (!input.checkDeferred())
        return exitTrouble;
    const RecordCheck checked = checkRecordOrder(text, plan, table);
    if (checked.unclosedQuoteLine) {
        reportUnclosedQuote(options, *checked.unclosedQuoteLine);
        return exitTrouble;
    }
    if (!checked.disorder)
        return exitSuccess;
    return reportDisorder(options, checked.disorder->number,
                          asUtf8(text.substr(checked.disorder->offset, checked.disorder->length)));
}

// The secret of -R's hash: from --random-source, else the system's; none, with the message
// given, when the source cannot be read. Read only when some key is R, as GNU sort does.
std::optional<RandomKeyHash> randomHashFor(const Options& options) {
    bool random = options.globalOrdering.random;
    for (const KeyField& key : options.keyFields)
        random = random || key.random;
    if (!random)
        return RandomKeyHash();
    if (!options.randomSource)
        return RandomKeyHash::fromSystem();
    auto read = RandomKeyHash::fromFile(*options.randomSource);
    if (const auto* failure = std::get_if<std::string>(&read)) {
        reportError(*failure);
        return std::nullopt;
    }
    return std::get<RandomKeyHash>(read);
}

// The command proper; runSortCommand adds the handling of exhausted memory.
int sortOrCheck(const Options& options) {
    const std::optional<Collator> collator =
        loadCollator(options.table.value_or(Collator::shippedTablePath()), options);
    if (!collator)
        return exitTrouble;
    const Collator& table = *collator;
    const std::optional<RandomKeyHash> randomHash = randomHashFor(options);
    if (!randomHash)
        return exitTrouble;
    const ComparisonPlan plan = planComparison(options, table, *randomHash);
    if (options.debug)
        reportDebugWarnings(options, options.table.value_or(Collator::shippedTablePath()));
    if (options.merge && !options.check)
        return mergeSortedInputs(options, plan, table);
    if (!options.check && sortsOnDisk(options))
        return sortOnDisk(options, plan, table);

    InputText input;
    if (!input.read(options.files, false, options.zeroTerminated ? '\0' : '\n'))
        return exitTrouble;
    const auto sortOrCheckText = [&](auto text) {
        return options.check ? checkOrder(options, text, input, table, plan)
                             : sortAndWrite(options, text, input, table, plan);
    };
    return input.isUtf16() ? sortOrCheckText(input.utf16()) : sortOrCheckText(input.utf8());
}

} // namespace

// Memory runs out only for inputs far beyond any word list, but then the run ends with a
// message and exit status 2 rather than an abort. A failure while an input is read names
// that input (readInputs); one while sorting names every input.
int runSortCommand(const Options& options) {
    const std::string inputs = inputNames(options);
    try {
        return sortOrCheck(options);
    } catch (const std::bad_alloc&) {
        reportError(inputs + ": not enough memory to sort it");
    } catch (const std::length_error&) {
        reportError(inputs + ": not enough memory to sort it");
    } catch (const std::system_error& error) {
        // A helper thread that cannot be started for want of memory.
        reportError(inputs + ": " + error.what());
    }
    return exitTrouble;
}

} // namespace tartivo::cli
