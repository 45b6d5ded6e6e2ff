/*
 * Turns the program's arguments into a checked Options. parseCommandLine hands the words to a
 * CommandLineReader, whose read() pulls items from the scanner, sends options to apply() and
 * operands to operand(), and calls finish() after the last word. Global ordering letters gather in
 * one KeyField and reach the keys only in finish(), so they count whether they stand before or
 * after -k. Problems are thrown as UsageError from wherever they are found, and parseCommandLine
 * turns them into a message and an exit status. --help and --version end the reading at once,
 * without finish().
 */
#include "cli/Options.h"

#include "cli/Diagnostics.h"
#include "cli/ExitStatus.h"
#include "cli/FieldSeparator.h"
#include "cli/FileListInput.h"
#include "cli/FileNameQuoting.h"
#include "cli/FileDescriptorIO.h"
#include "cli/HelpText.h"
#include "cli/KeyDefinition.h"
#include "cli/NumberArguments.h"
#include "cli/OptionScanner.h"

#include <climits>
#include <cstdlib>
#include <sys/resource.h>
#include <unistd.h>
#include <variant>

#ifndef TARTIVO_VERSION
#error "TARTIVO_VERSION must name the project version"
#endif

namespace tartivo::cli {

namespace {

// Ids of the options that have no short letter.
enum LongOnly : int {
    // Starts above the largest unsigned char, 255, so that no id here can equal a short option's
    // letter in the switch of apply().
    checkOption = 256,
    compressProgramOption,
    debugOption,
    files0FromOption,
    batchSizeOption,
    randomSourceOption,
    sortOption,
    parallelOption,
    tableOption,
    csvOption,
    printKeysOption,
    checkTableOption,
    helpOption,
    versionOption,
};

using Argument = LongOption::Argument;

// GNU sort's table, in its order (which the ambiguity message follows), then Tartivo's own.
std::vector<LongOption> longOptions() {
    // A long option with a letter as its id runs the same case in apply() as the short one.
    // --check has an id of its own because it can take an argument, which -c and -C cannot.
    return {
        {"ignore-leading-blanks", Argument::none, 'b'},
        {"check", Argument::optional, checkOption},
        {"compress-program", Argument::required, compressProgramOption},
        {"debug", Argument::none, debugOption},
        {"dictionary-order", Argument::none, 'd'},
        {"ignore-case", Argument::none, 'f'},
        {"files0-from", Argument::required, files0FromOption},
        {"general-numeric-sort", Argument::none, 'g'},
        {"ignore-nonprinting", Argument::none, 'i'},
        {"key", Argument::required, 'k'},
        {"merge", Argument::none, 'm'},
        {"month-sort", Argument::none, 'M'},
        {"numeric-sort", Argument::none, 'n'},
        {"human-numeric-sort", Argument::none, 'h'},
        {"version-sort", Argument::none, 'V'},
        {"random-sort", Argument::none, 'R'},
        {"random-source", Argument::required, randomSourceOption},
        {"sort", Argument::required, sortOption},
        {"output", Argument::required, 'o'},
        {"reverse", Argument::none, 'r'},
        {"stable", Argument::none, 's'},
        {"batch-size", Argument::required, batchSizeOption},
        {"buffer-size", Argument::required, 'S'},
        {"field-separator", Argument::required, 't'},
        {"temporary-directory", Argument::required, 'T'},
        {"unique", Argument::none, 'u'},
        {"zero-terminated", Argument::none, 'z'},
        {"parallel", Argument::required, parallelOption},
        {"help", Argument::none, helpOption},
        {"version", Argument::none, versionOption},
        {"table", Argument::required, tableOption},
        {"levels", Argument::required, 'l'},
        {"csv", Argument::none, csvOption},
        {"print-keys", Argument::none, printKeysOption},
        {"check-table", Argument::required, checkTableOption},
    };
}

// 'y' is declared with an argument, so the scanner takes the next word for it; apply() gives that
// word back when it does not belong.
constexpr std::string_view shortOptions = "bcCdfghik:mMno:rRsS:t:T:uVy:zl:";

// A usage error: the message, and exit status 2 once it is reported.
struct UsageError {
    // May hold several lines; parseBatchSize puts the program name at the start of its second line
    // itself.
    std::string message;
    bool pointToHelp = false; // "Try '... --help' for more information."
};

// An argument with a fixed set of words, any unambiguous prefix of one accepted, as GNU's
// argmatch does; `words` pairs each word with its meaning, synonyms side by side.
template <typename Meaning>
Meaning matchWord(std::string_view option, const std::string& value,
                  const std::vector<std::pair<std::string_view, Meaning>>& words) {
    // The first word that begins with the value. A later match makes the value ambiguous only if
    // its meaning differs: an empty --check= meets "quiet" and "silent", both 'C', and then
    // "diagnose-first", 'c', which makes it ambiguous.
    const std::pair<std::string_view, Meaning>* found = nullptr;
    bool ambiguous = false;
    for (const auto& word : words) {
        if (word.first == value)
            return word.second;
        if (word.first.substr(0, value.size()) == value) {
            if (found != nullptr && found->second != word.second)
                ambiguous = true;
            found = found ? found : &word;
        }
    }
    if (found != nullptr && !ambiguous)
        return found->second;
    std::string message = std::string(ambiguous ? "ambiguous" : "invalid") + " argument '" +
                          value + "' for '" + std::string(option) + "'\nValid arguments are:";
    for (std::size_t i = 0; i < words.size(); ++i) {
        // Compares neighbours only, so synonyms must stay adjacent in the list to share a line, as
        // in "- 'quiet', 'silent'".
        const bool synonym = i > 0 && words[i - 1].second == words[i].second;
        message += (synonym ? ", '" : "\n  - '") + std::string(words[i].first) + "'";
    }
    throw UsageError{message, true};
}

// How an option was written, for GNU's number messages: "-S" or "--buffer-size".
std::string spelling(const ScannedArgument& option) {
    // Uses the full name from the table, so an abbreviated --buf is reported as --buffer-size.
    if (option.longOption != nullptr)
        return "--" + std::string(option.longOption->name);
    return std::string("-") + static_cast<char>(option.id);
}

// The largest --batch-size accepted: the soft limit on open files less 3, so 1021 for a limit of
// 1024, and 17 when the limit cannot be read. Capping at UINT_MAX first keeps an unlimited or very
// large rlim_t within the range of the result.
unsigned mostInputsAtOnce() {
    rlimit limit{};
    const rlim_t open = getrlimit(RLIMIT_NOFILE, &limit) == 0 ? limit.rlim_cur : 20;
    return static_cast<unsigned>(std::min<rlim_t>(open, UINT_MAX) - 3);
}

unsigned parseBatchSize(const std::string& value) {
    const ReadNumber read = readNumberArgument(value, "");
    // The value is looked at only when the status is ok. Too small is tested first, then too
    // large, where a number that could not be held gets the same message as one above the limit;
    // what remains is malformed text.
    if (read.status == NumberArgument::ok && read.value < 2)
        throw UsageError{"invalid --batch-size argument '" + value +
                         "'\n" + std::string(programName) + ": minimum --batch-size argument is '2'"};
    const unsigned most = mostInputsAtOnce();
    if (read.status == NumberArgument::tooLarge ||
        (read.status == NumberArgument::ok && read.value > most))
        throw UsageError{"--batch-size argument '" + value + "' too large\n" +
                         std::string(programName) +
                         ": maximum --batch-size argument with current rlimit is " +
                         std::to_string(most)};
    if (read.status != NumberArgument::ok)
        throw UsageError{numberArgumentMessage(read.status, "--batch-size", value)};
    return static_cast<unsigned>(read.value);
}

std::size_t parseParallel(const std::string& value) {
    const ReadNumber read = readNumberArgument(value, "");
    // A count too large to hold is no error here, unlike for --batch-size: it becomes SIZE_MAX.
    if (read.status == NumberArgument::tooLarge)
        return SIZE_MAX;
    if (read.status != NumberArgument::ok)
        throw UsageError{numberArgumentMessage(read.status, "--parallel", value)};
    if (read.value == 0)
        throw UsageError{"number in parallel must be nonzero"};
    return read.value > SIZE_MAX ? SIZE_MAX : static_cast<std::size_t>(read.value);
}

int32_t parseLevels(const std::string& value) {
    // Compares the whole text, so "01" or "+2" is refused, and the digit's distance from '0' is
    // the level.
    if (value == "1" || value == "2" || value == "3")
        return value[0] - '0';
    throw UsageError{"invalid --levels argument '" + value + "' (1, 2 or 3)", true};
}

// A second occurrence must say the same as the first.
void setOnce(std::optional<std::string>& slot, const std::string& value, const char* conflict) {
    // -o a -o a passes, while -o a -o b throws the conflict message.
    if (slot && *slot != value)
        throw UsageError{conflict};
    slot = value;
}

// Whether +POS1 -POS2 keys are read, as GNU sort decides from _POSIX2_VERSION: not for the
// POSIX versions of 2001 to 2008, which dropped them.
bool obsoleteKeysAllowed() {
    const char* version = std::getenv("_POSIX2_VERSION");
    if (version == nullptr || *version == '\0')
        return true;
    char* end = nullptr;
    const long value = std::strtol(version, &end, 10);
    // Text that is not entirely a number leaves the keys allowed. Of the numbers, 200112 up to
    // 200808 turn them off, and 200809 allows them again.
    return *end != '\0' || !(200112 <= value && value < 200809);
}

// Serves one command line: read() moves the collected options out, so it can be called only once.
// The two environment settings are taken at construction and stay the same throughout.
class CommandLineReader {
public:
    CommandLineReader(std::vector<std::string> words)
        : scanner(std::move(words), shortOptions, longOptions()) {}

    // Options, or none when --help or --version has been answered.
    std::optional<Options> read();

private:
    // Applies one option; false for --help and --version, answered.
    bool apply(const ScannedArgument& option);
    void operand(const std::string& word);
    void setCheck(char mode);
    void finish();

    OptionScanner scanner;
    Options options;
    KeyField global; // the global ordering options, as a key without a place
    char checkMode = 0; // 'c' or 'C' once given
    bool traditional = obsoleteKeysAllowed();
    bool posixlyCorrect = std::getenv("POSIXLY_CORRECT") != nullptr;
};

std::optional<Options> CommandLineReader::read() {
    for (;;) {
        const ScannedArgument next = scanner.next();
        switch (next.kind) {
        case ScannedArgument::Kind::end:
            finish();
            return std::move(options);
        case ScannedArgument::Kind::error:
            throw UsageError{next.message, true};
        case ScannedArgument::Kind::operand:
            operand(*next.value);
            break;
        case ScannedArgument::Kind::option:
            // Leaves before finish(), so --help is answered even if the options before it would
            // fail the final checks; errors already met on the way have been thrown by then.
            if (!apply(next))
                return std::nullopt;
            break;
        }
        // With POSIXLY_CORRECT every word after the first file is a file, except that an
        // obsolete-style -o FILE or -oFILE may still follow.
        if (posixlyCorrect && !options.files.empty()) {
            const std::string* word = scanner.peekWord();
            // A bare -o counts only if a word for its file follows it, hence more than one word
            // left, -o itself included. The test is repeated after each item, so several -o
            // options may follow the file; the first other word switches to operands for good.
            const bool outputFollows = traditional && checkMode == 0 && word != nullptr &&
                                       word->rfind("-o", 0) == 0 &&
                                       (word->size() > 2 || scanner.wordsLeft() > 1);
            if (!outputFollows)
                scanner.operandsOnly();
        }
    }
}

void CommandLineReader::operand(const std::string& word) {
    // A lone "+" is a file name. A word such as +1 may be an obsolete key, and a following word
    // such as -2 is then its end.
    if (word.size() > 1 && word[0] == '+') {
        const std::string* next = scanner.peekWord();
        const bool endFollows = next != nullptr && next->size() > 1 && (*next)[0] == '-' &&
                                (*next)[1] >= '0' && (*next)[1] <= '9';
        // Where the obsolete form is off, +1 is still read as a key if an end like -2 follows and
        // POSIXLY_CORRECT is not set.
        if (traditional || (endFollows && !posixlyCorrect)) {
            std::optional<std::string_view> end;
            if (endFollows)
                end = *next;
            const auto key = parseObsoleteKey(word, end);
            if (const auto* failure = std::get_if<std::string>(&key))
                throw UsageError{*failure};
            // When the result is neither a message nor a key, the word falls through and becomes a
            // file. The end word is skipped only once the key is accepted; otherwise the scanner
            // must still read it as an option.
            if (const auto* field = std::get_if<KeyField>(&key)) {
                if (endFollows)
                    scanner.skipWord();
                options.keyFields.push_back(*field);
                return;
            }
        }
    }
    options.files.push_back(word);
}

void CommandLineReader::setCheck(char mode) {
    // Repeating the same mode is harmless. The letter itself is kept, not a flag, because finish()
    // puts it in its messages.
    if (checkMode != 0 && checkMode != mode)
        throw UsageError{"options '-cC' are incompatible"};
    checkMode = mode;
}

bool CommandLineReader::apply(const ScannedArgument& option) {
    // Empty both for a missing argument and for an empty one; where the difference matters, as for
    // --check, option.value is asked instead.
    const std::string value = option.value.value_or("");
    switch (option.id) {
    case 'b': case 'd': case 'f': case 'g': case 'h': case 'i':
    case 'M': case 'n': case 'R': case 'r': case 'V':
        // Clashing letters are not refused at this point: finish() asks incompatibleOrdering once
        // it is known which keys use them.
        applyOrderingLetter(static_cast<char>(option.id), global, BlanksAt::both);
        break;
    case sortOption:
        applyOrderingLetter(matchWord<char>("--sort", value,
                                            {{"general-numeric", 'g'},
                                             {"human-numeric", 'h'},
                                             {"month", 'M'},
                                             {"numeric", 'n'},
                                             {"random", 'R'},
                                             {"version", 'V'}}),
                            global, BlanksAt::both);
        break;
    case checkOption:
        setCheck(option.value ? matchWord<char>("--check", value,
                                                {{"quiet", 'C'},
                                                 {"silent", 'C'},
                                                 {"diagnose-first", 'c'}})
                              : 'c');
        break;
    case 'c': case 'C':
        setCheck(static_cast<char>(option.id));
        break;
    case compressProgramOption:
        setOnce(options.compressProgram, value, "multiple compress programs specified");
        break;
    case debugOption:
        options.debug = true;
        break;
    case files0FromOption:
        // Unlike -o, a repeated --files0-from is no conflict; the last one counts.
        options.files0From = value;
        break;
    case 'k': {
        const auto parsed = parseKeyDefinition(value);
        if (const auto* failure = std::get_if<std::string>(&parsed))
            throw UsageError{*failure};
        options.keyFields.push_back(std::get<KeyField>(parsed));
        break;
    }
    case 'm':
        options.merge = true;
        break;
    case batchSizeOption:
        options.batchSize = parseBatchSize(value);
        break;
    case 'o':
        setOnce(options.output, value, "multiple output files specified");
        break;
    case randomSourceOption:
        setOnce(options.randomSource, value, "multiple random sources specified");
        break;
    case 's':
        options.stable = true;
        break;
    case 'S': {
        const auto size = parseBufferSize(value, spelling(option));
        if (const auto* failure = std::get_if<std::string>(&size))
            throw UsageError{*failure};
        // The largest of several, so that their order does not matter.
        options.bufferSize = std::max(options.bufferSize.value_or(0), std::get<std::uintmax_t>(size));
        break;
    }
    case 't': {
        char32_t separator = U'\0';
        // The two characters backslash and 0 stand for the NUL character and are handled before
        // parseFieldSeparator sees them.
        if (value != "\\0") {
            const auto parsed = parseFieldSeparator(value);
            if (const auto* failure = std::get_if<std::string>(&parsed))
                throw UsageError{*failure};
            separator = std::get<char32_t>(parsed);
        }
        // Compares the parsed characters, not the spellings, so a repeated -t passes as long as it
        // gives the same separator.
        if (options.separator && *options.separator != separator)
            throw UsageError{"incompatible tabs"};
        options.separator = separator;
        break;
    }
    case 'T':
        options.temporaryDirectories.push_back(value);
        break;
    case 'u':
        options.unique = true;
        break;
    case 'y':
        // Solaris's -y [digits] is accepted and ignored; a separate word that is not all
        // digits is an operand, as GNU sort reads it.
        if (option.valueWasSeparate && value.find_first_not_of("0123456789") != std::string::npos)
            scanner.unreadSeparateValue();
        break;
    case 'z':
        options.zeroTerminated = true;
        break;
    case parallelOption:
        options.parallel = parseParallel(value);
        break;
    case tableOption:
        options.table = value;
        break;
    case 'l':
        options.levels = parseLevels(value);
        break;
    case csvOption:
        options.csv = true;
        break;
    case printKeysOption:
        options.printKeys = true;
        break;
    case checkTableOption:
        options.checkTable = value;
        break;
    case helpOption:
        writeAll(STDOUT_FILENO, helpText());
        return false;
    case versionOption:
        writeAll(STDOUT_FILENO, std::string(programName) + " (Tartivo) " TARTIVO_VERSION "\n");
        return false;
    default:
        break;
    }
    return true;
}

// The checks and defaults that follow the options, in GNU sort's order.
void CommandLineReader::finish() {
    // Runs first because the names read here replace options.files, and the later checks on the
    // files must apply to them as well.
    if (options.files0From) {
        if (!options.files.empty())
            throw UsageError{"extra operand " + quoteAlways(options.files.front()) +
                                 "\nfile operands cannot be combined with --files0-from",
                             true};
        auto names = readFileList(*options.files0From);
        if (const auto* failure = std::get_if<std::string>(&names))
            throw UsageError{*failure};
        options.files = std::move(std::get<std::vector<std::string>>(names));
    }
    // A key without modifiers takes the global ones.
    for (KeyField& key : options.keyFields) {
        // The whole global key is copied and the key's own place put back, so every modifier is
        // inherited together. With -n -k2 -k3r, key 2 becomes numeric, while key 3 has a modifier
        // of its own and takes nothing from -n.
        if (!key.hasModifiers()) {
            KeyField inherited = global;
            inherited.startField = key.startField;
            inherited.startChar = key.startChar;
            inherited.endField = key.endField;
            inherited.endChar = key.endChar;
            key = inherited;
        }
        // Tested after the inheritance, so clashing global letters show up in a key that took
        // them.
        if (const auto letters = incompatibleOrdering(key))
            throw UsageError{"options '-" + *letters + "' are incompatible"};
    }
    // Without keys the global ordering applies to the whole line and is tested itself. If each key
    // has modifiers of its own, a clash among the global letters is not reported.
    if (options.keyFields.empty()) {
        if (const auto letters = incompatibleOrdering(global))
            throw UsageError{"options '-" + *letters + "' are incompatible"};
    }
    options.reverse = global.reverse;
    options.globalOrdering = global;

    // Must come before the default "-" is added below, which would otherwise count as an operand.
    if (options.checkTable && !options.files.empty())
        throw UsageError{"extra operand " + quoteAlways(options.files.front()) +
                         " not allowed with --check-table"};
    if (options.files.empty())
        options.files.emplace_back("-");
    options.check = checkMode != 0;
    options.checkQuiet = checkMode == 'C';
    if (options.check) {
        // Checking takes a single input, so the second file is the one named; this holds for names
        // from --files0-from too.
        if (options.files.size() > 1)
            throw UsageError{"extra operand " + quoteAlways(options.files[1]) +
                             " not allowed with -" + checkMode};
        if (options.output)
            throw UsageError{std::string("options '-") + checkMode + "o' are incompatible"};
        if (options.printKeys)
            throw UsageError{std::string("options '-") + checkMode + "' and '--print-keys' are incompatible"};
    }
    // GNU sort annotates sorted output only.
    if (options.debug && (options.check || options.output))
        throw UsageError{std::string("options '-") + (options.check ? checkMode : 'o') +
                         " --debug' are incompatible"};
    // Tested only when -t was given. Quotes and line breaks have a meaning of their own in CSV, so
    // neither can also separate fields.
    if (options.csv && options.separator &&
        (*options.separator == U'"' || *options.separator == U'\n' || *options.separator == U'\r'))
        throw UsageError{"--csv cannot separate fields with a quote or a line break"};
}

} // namespace

ParsedCommandLine parseCommandLine(int argc, const char* const* argv) {
    std::vector<std::string> words;
    // Starts at 1 to leave out the program's own name.
    for (int i = 1; i < argc; ++i)
        words.emplace_back(argv[i]);
    try {
        CommandLineReader reader(std::move(words));
        auto options = reader.read();
        // No options together with exitSuccess means that --help or --version was answered; the
        // caller has to test the optional before using it.
        return {std::move(options), exitSuccess};
    } catch (const UsageError& error) {
        std::string message = error.message;
        if (error.pointToHelp)
            message += "\nTry '" + std::string(programName) + " --help' for more information.";
        reportError(message);
        return {std::nullopt, exitTrouble};
    }
}

} // namespace tartivo::cli
