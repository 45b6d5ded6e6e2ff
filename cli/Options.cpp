#include "cli/Options.h"

#include "cli/Diagnostics.h"
#include "cli/ExitStatus.h"
#include "cli/FieldSeparator.h"
#include "cli/KeyDefinition.h"

#include <CLI/CLI.hpp>
#include <iostream>
#include <variant>

#ifndef TARTIVO_VERSION
#error "TARTIVO_VERSION must name the project version"
#endif

namespace tartivo::cli {

namespace {

constexpr const char* description =
    "Write the lines of the FILEs, or of standard input, in Urdu dictionary order.\n"
    "Input is UTF-8, or UTF-16 with a byte-order mark; output is UTF-8 with LF line ends.";

constexpr const char* footer =
    "With no FILE, or when FILE is -, read standard input.\n"
    "Lines equal on every key are ordered by the whole line as a last resort (by input\n"
    "position with -s). Without --table, the table shipped with the program is used;\n"
    "one in the working directory is not.\n"
    "Exit status: 0 success, 1 --check found disorder, 2 trouble.";

ParsedCommandLine usageError(const std::string& message) {
    reportError(message);
    return {std::nullopt, exitTrouble};
}

} // namespace

ParsedCommandLine parseCommandLine(int argc, const char* const* argv) {
    Options options;
    CLI::App app{description, std::string(programName)};
    // "/data/words.txt" is a file name on every system, never an option.
    app.allow_windows_style_options(false);
    app.footer(footer);
    app.set_version_flag("--version", std::string(programName) + " (Tartivo) " TARTIVO_VERSION);
    app.add_option("--table", options.table,
                   "collation table (default: the one shipped with the program)")
        ->type_name("FILE");
    auto* output = app.add_option("-o,--output", options.output,
                                  "write the result to FILE instead of standard output; "
                                  "FILE may be an input")
                       ->type_name("FILE");
    app.add_flag("-r,--reverse", options.reverse, "reverse the order");
    app.add_flag("-u,--unique",
                 options.unique,
                 "write each distinct line once; with -k, the first line of each run of "
                 "lines equal on every key");
    app.add_option("-l,--levels", options.levels,
                   "compare on the first N levels: 1 letters, 2 plus marks, 3 everything "
                   "(default 3)")
        ->type_name("N")
        ->check(CLI::Range(1, 3));
    app.add_flag("-n,--numeric-sort", options.numeric,
                 "compare runs of digits by their value (any script's decimal digits)");
    app.add_flag("-d,--dictionary-order", options.dictionary,
                 "dictionary order: punctuation and symbols add nothing to the order");
    std::string separator;
    auto* separatorOption =
        app.add_option("-t,--field-separator", separator,
                       "fields are separated by the character SEP (TAB: -t $'\\t') rather "
                       "than by the change from non-blank to blank")
            ->type_name("SEP");
    std::vector<std::string> keyDefinitions;
    app.add_option("-k,--key", keyDefinitions,
                   "sort by a key, F[.C][OPTS][,F[.C][OPTS]]: from character C (default 1) of "
                   "field F to character C of the second field F (C 0 or none: the field's "
                   "end; no second F: the line's end); OPTS: b ignore leading blanks, d "
                   "dictionary order, n numeric, r reverse; several -k in priority order")
        ->type_name("KEYDEF")
        ->allow_extra_args(false);
    app.add_flag("-s,--stable", options.stable,
                 "keep lines equal on every key in input order, without the whole-line last "
                 "resort");
    app.add_flag("-z,--zero-terminated", options.zeroTerminated, "records end with NUL, not LF");
    app.add_flag("--csv", options.csv,
                 "fields are CSV fields (RFC 4180), separated by ',' unless -t names another "
                 "character; a record may span lines");
    auto* printKeys = app.add_flag("--print-keys", options.printKeys,
                                   "write each line as its whole compared key in lowercase "
                                   "hex, a TAB, then the line");
    auto* check = app.add_flag("-c,--check", options.check,
                               "check that the input is already sorted, with the same "
                               "options; report the first line out of order");
    check->excludes(output)->excludes(printKeys);
    app.add_option("--check-table", options.checkTable,
                   "report every line of table FILE that the loader reads otherwise than "
                   "meant; exit 1 if any")
        ->type_name("FILE");
    app.add_option("FILE", options.files, "input files")->type_name("");

    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForVersion& version) {
        std::cout << version.what() << '\n';
        return {std::nullopt, exitSuccess};
    } catch (const CLI::Success&) {
        std::cout << app.help();
        return {std::nullopt, exitSuccess};
    } catch (const CLI::ParseError& error) {
        reportError(std::string(error.what()) + "\nTry '" + std::string(programName) +
                    " --help' for more information.");
        return {std::nullopt, exitTrouble};
    }
    if (!separatorOption->empty()) {
        const auto parsed = parseFieldSeparator(separator);
        if (const auto* failure = std::get_if<std::string>(&parsed))
            return usageError(*failure);
        options.separator = std::get<char32_t>(parsed);
    }
    for (const std::string& definition : keyDefinitions) {
        const auto parsed = parseKeyDefinition(definition);
        if (const auto* failure = std::get_if<std::string>(&parsed))
            return usageError(*failure);
        options.keyFields.push_back(std::get<KeyField>(parsed));
    }
    if (options.csv && options.separator &&
        (*options.separator == U'"' || *options.separator == U'\n' || *options.separator == U'\r'))
        return usageError("--csv cannot separate fields with a quote or a line break");
    if (options.check && options.files.size() > 1) {
        reportError("extra operand '" + options.files[1] + "' not allowed with --check");
        return {std::nullopt, exitTrouble};
    }
    if (options.checkTable && !options.files.empty()) {
        reportError("extra operand '" + options.files[0] + "' not allowed with --check-table");
        return {std::nullopt, exitTrouble};
    }
    if (options.files.empty())
        options.files.emplace_back("-");
    return {std::move(options), exitSuccess};
}

} // namespace tartivo::cli
