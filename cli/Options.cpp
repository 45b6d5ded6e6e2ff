#include "cli/Options.h"

#include "cli/Diagnostics.h"
#include "cli/ExitStatus.h"

#include <CLI/CLI.hpp>
#include <iostream>

#ifndef TARTIVO_VERSION
#error "TARTIVO_VERSION must name the project version"
#endif

namespace tartivo::cli {

namespace {

constexpr const char* description =
    "Write the lines of the FILEs, or of standard input, in Urdu dictionary order.\n"
    "Input is UTF-8, or UTF-16 with a byte-order mark; output is UTF-8 with LF line ends.";

constexpr const char* footer = "With no FILE, or when FILE is -, read standard input.\n"
                               "Exit status: 0 success, 1 --check found disorder, 2 trouble.";

} // namespace

ParsedCommandLine parseCommandLine(int argc, const char* const* argv) {
    Options options;
    CLI::App app{description, std::string(programName)};
    app.footer(footer);
    app.set_version_flag("--version", std::string(programName) + " (Tartivo) " TARTIVO_VERSION);
    app.add_option("-t,--table", options.table,
                   "collation table (default: UrduCollationTable.txt in the working "
                   "directory, else the one shipped with the program)")
        ->type_name("FILE");
    auto* output = app.add_option("-o,--output", options.output,
                                  "write the result to FILE instead of standard output; "
                                  "FILE may be an input")
                       ->type_name("FILE");
    app.add_flag("-r,--reverse", options.reverse, "reverse the order");
    app.add_flag("-u,--unique", options.unique, "write each distinct line once");
    app.add_option("-l,--levels", options.levels,
                   "compare on the first N levels: 1 letters, 2 plus marks, 3 everything "
                   "(default 3)")
        ->type_name("N")
        ->check(CLI::Range(1, 3));
    auto* keys = app.add_flag("-k,--keys", options.keys,
                              "write each line as its sort key in lowercase hex, a TAB, "
                              "then the line");
    auto* check = app.add_flag("-c,--check", options.check,
                               "check that the input is already sorted; report the first "
                               "line out of order");
    check->excludes(output)->excludes(keys);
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
