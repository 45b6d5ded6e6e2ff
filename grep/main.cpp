/*
 * Parses the command line, then either exits with the status that parsing settled or runs the
 * search and returns its status.
 */
#include "grep/GrepCommand.h"
#include "grep/GrepOptions.h"
#include "platform/StandardStreams.h"

#include <unistd.h>

int main(int argc, char** argv) {
    tartivo::platform::useBinaryStandardStreams();
    const auto parsed =
        tartivo::grep::parseGrepCommandLine(argc, argv, ::isatty(STDOUT_FILENO) == 1);
    if (!parsed.options)
        return parsed.exitStatus;
    return tartivo::grep::runGrep(*parsed.options);
}
