/*
 * Turns the command line into GrepOptions, or into an exit status when there is nothing to search.
 * One pass over the words sets options and gathers operands; then the first operand is split into
 * patterns and the rest become the files, with a default when none is named. Help, version and
 * usage errors are written at once, and the caller learns of them from the absent options.
 */
#include "grep/GrepOptions.h"

#include "cli/FileDescriptorIO.h"

#include <cstdlib>
#include <cstring>
#include <string_view>
#include <unistd.h>

namespace tartivo::grep {

namespace {

constexpr std::string_view helpText =
    "Usage: tartivo-grep [OPTION]... PATTERNS [FILE]...\n"
    "Search for PATTERNS in each FILE by Urdu collation: at the default primary strength\n"
    "marks, look-alike letters (Arabic kaf, yeh, heh), ZWNJ and presentation forms\n"
    "make no difference. PATTERNS are fixed strings, one per line.\n"
    "\n"
    "      --strength=LEVEL      primary (default), secondary (marks count) or tertiary\n"
    "                            (look-alikes, forms and case count too)\n"
    "  -i, --ignore-case         ignore case distinctions of Latin letters\n"
    "  -w, --word-regexp         match only whole words\n"
    "  -c, --count               print only a count of selected lines per FILE\n"
    "  -n, --line-number         print line number with output lines\n"
    "  -o, --only-matching       show only nonempty parts of lines that match\n"
    "  -l, --files-with-matches  print only names of FILEs with selected lines\n"
    "  -r, --recursive           search directories recursively\n"
    "      --color[=WHEN]        use markers to highlight the matching strings;\n"
    "                            WHEN is 'always', 'never', or 'auto'\n"
    "      --help                display this help text and exit\n"
    "      --version             display version information and exit\n"
    "\n"
    "When FILE is '-', read standard input. With no FILE, read '.' if recursive, '-'\n"
    "otherwise. Exit status is 0 if any line is selected, 1 otherwise; if any error\n"
    "occurs the exit status is 2.\n";

void writeError(const std::string& text) {
    cli::writeAll(STDERR_FILENO, text);
}

// Returns the status besides writing, so that the parser can report and stop in one return
// statement. With an empty message only the usage lines appear.
int usageError(const std::string& message) {
    if (!message.empty())
        writeError(std::string(programName) + ": " + message + "\n");
    writeError(std::string("Usage: ") + programName + " [OPTION]... PATTERNS [FILE]...\n" +
               "Try '" + programName + " --help' for more information.\n");
    return exitTrouble;
}

// An unknown `when` gives false with `valid` cleared, so the result means something only after
// checking `valid`. The automatic choice needs both a terminal and a TERM that is set and not
// "dumb".
bool colorWanted(std::string_view when, bool terminal, bool& valid) {
    valid = true;
    if (when == "always" || when == "yes" || when == "force")
        return true;
    if (when == "never" || when == "no" || when == "none")
        return false;
    if (when == "auto" || when == "tty" || when == "if-tty") {
        const char* term = std::getenv("TERM");
        return terminal && term != nullptr && std::strcmp(term, "dumb") != 0;
    }
    valid = false;
    return false;
}

// The options that only turn something on, by letter and by long name.
struct Flag {
    char letter;
    std::string_view name;
    // Points at the member to set, so that a new on/off option needs only a row in the table below
    // and no parsing code.
    bool GrepOptions::*member;
};

constexpr Flag flags[] = {
    {'i', "ignore-case", &GrepOptions::ignoreCase},
    {'w', "word-regexp", &GrepOptions::wholeWord},
    {'c', "count", &GrepOptions::count},
    {'n', "line-number", &GrepOptions::lineNumbers},
    {'o', "only-matching", &GrepOptions::onlyMatching},
    {'l', "files-with-matches", &GrepOptions::filesWithMatches},
    {'r', "recursive", &GrepOptions::recursive},
};

// Only the full name is found; a shortened one such as "--rec" gives null and ends as an
// unrecognized option.
const Flag* flagNamed(std::string_view name) {
    for (const Flag& flag : flags) {
        if (flag.name == name)
            return &flag;
    }
    return nullptr;
}

const Flag* flagLettered(char letter) {
    for (const Flag& flag : flags) {
        if (flag.letter == letter)
            return &flag;
    }
    return nullptr;
}

} // namespace

ParsedCommandLine parseGrepCommandLine(int argc, char** argv, bool standardOutputIsTerminal) {
    GrepOptions options;
    std::vector<std::string> operands;
    bool optionsEnd = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view word = argv[i];
        // A lone "-" is too short to be an option and so counts as an operand, standard input.
        // Operands do not end the options: "word file -n" still sets line numbers, unless "--"
        // came before.
        if (optionsEnd || word.size() < 2 || word[0] != '-') {
            operands.emplace_back(word);
            continue;
        }
        if (word == "--") {
            optionsEnd = true;
            continue;
        }
        if (word.starts_with("--")) {
            const std::size_t equals = word.find('=');
            // In "--strength=tertiary" the '=' is at 10, so the name is the 8 characters from 2
            // and the value starts at 11. The word starts with "--", so '=' is at 2 or later and
            // the subtraction cannot wrap.
            const std::string_view name = word.substr(2, equals == std::string_view::npos ? std::string_view::npos : equals - 2);
            std::string_view value = equals == std::string_view::npos ? std::string_view() : word.substr(equals + 1);
            // As getopt takes a required argument: after '=', or as the next word.
            if (name == "strength" && equals == std::string_view::npos) {
                if (i + 1 == argc)
                    return {std::nullopt, usageError("option '--strength' requires an argument")};
                // Moves the loop on as well, so that the value is not read again as an operand.
                // The word is taken whatever it looks like, even with a leading '-'.
                value = argv[++i];
            }
            // Takes effect where it stands: a wrong option earlier in the line is reported
            // instead. The comma expression writes first and then yields the status.
            if (name == "help")
                return {std::nullopt, (cli::writeAll(STDOUT_FILENO, helpText), exitMatch)};
            if (name == "version")
                return {std::nullopt, (cli::writeAll(STDOUT_FILENO, std::string(programName) + " (Tartivo) " TARTIVO_VERSION "\n"), exitMatch)};
            if (name == "strength") {
                if (value == "primary")
                    options.strength = 1;
                else if (value == "secondary")
                    options.strength = 2;
                else if (value == "tertiary")
                    options.strength = 3;
                else
                    return {std::nullopt, usageError("invalid argument '" + std::string(value) +
                                                     "' for '--strength'\nValid arguments are:\n"
                                                     "  - 'primary'\n  - 'secondary'\n  - 'tertiary'")};
            } else if (name == "color" || name == "colour") {
                bool valid = true;
                // The value is taken only after '='. A bare "--color" means "auto" and leaves the
                // next word alone, so "--color word" still has "word" as its operand.
                options.color = colorWanted(equals == std::string_view::npos ? "auto" : value,
                                            standardOutputIsTerminal, valid);
                if (!valid)
                    return {std::nullopt, usageError("invalid argument '" + std::string(value) + "' for '--color'\nValid arguments are:\n  - 'always', 'yes', 'force'\n  - 'never', 'no', 'none'\n  - 'auto', 'tty', 'if-tty'")};
            } else if (const Flag* chosen = flagNamed(name)) {
                options.*(chosen->member) = true;
            } else {
                return {std::nullopt, usageError("unrecognized option '" + std::string(word) + "'")};
            }
            continue;
        }
        // No short option takes an argument, so each letter of a group stands for itself: "-in"
        // sets ignoreCase and lineNumbers.
        for (const char letter : word.substr(1)) {
            const Flag* chosen = flagLettered(letter);
            if (chosen == nullptr)
                return {std::nullopt, usageError(std::string("invalid option -- '") + letter + "'")};
            options.*(chosen->member) = true;
        }
    }
    if (operands.empty())
        return {std::nullopt, usageError("")};
    // Each line of PATTERNS is a pattern of its own.
    std::string_view patterns = operands.front();
    // Runs at least once, so there is always a pattern, even if an empty one. "a\nb" gives "a" and
    // "b"; "a\n" gives "a" and an empty pattern. The view points into `operands`, and each pattern
    // is copied out of it.
    while (true) {
        const std::size_t end = patterns.find('\n');
        options.patterns.emplace_back(patterns.substr(0, end));
        if (end == std::string_view::npos)
            break;
        patterns.remove_prefix(end + 1);
    }
    options.files.assign(operands.begin() + 1, operands.end());
    if (options.files.empty()) {
        // Only the implied "." sets filesImplied; a "." given by the user keeps the "./" in the
        // names shown.
        options.files.emplace_back(options.recursive ? "." : "-");
        options.filesImplied = options.recursive;
    }
    return {std::move(options), exitMatch};
}

} // namespace tartivo::grep
