/*
 * Parses the command line, then runs the table check or the sort; when parsing yields no options,
 * its own exit status ends the program.
 */
#include "cli/Options.h"
#include "cli/SortCommand.h"
#include "cli/TableCheckCommand.h"
#include "platform/StandardStreams.h"

int main(int argc, char** argv) {
    tartivo::platform::useBinaryStandardStreams();
    const auto parsed = tartivo::cli::parseCommandLine(argc, argv);
    if (!parsed.options)
        return parsed.exitStatus;
    if (parsed.options->checkTable)
        return tartivo::cli::runTableCheckCommand(*parsed.options->checkTable);
    return tartivo::cli::runSortCommand(*parsed.options);
}
