/*
 * Loads a collation table, runs the table checker over its bytes and writes the findings in one
 * go, with the exit status telling trouble from findings.
 */
#include "cli/TableCheckCommand.h"

#include "cli/Diagnostics.h"
#include "cli/ExitStatus.h"
#include "cli/FileContents.h"
#include "cli/FileDescriptorIO.h"
#include "collation/TableCheck.h"

#include <cstring>
#include <unistd.h>

namespace tartivo::cli {

int runTableCheckCommand(const std::string& path) {
    FileContents contents;
    if (const int error = contents.load(path); error != 0) {
        reportError(path + ": " + std::strerror(error));
        return exitTrouble;
    }
    const std::vector<TableFinding> findings = checkTable(contents.bytes());
    std::string report;
    for (const TableFinding& finding : findings)
        report += formatFinding(path, finding) + '\n';
    // A failed write outranks the findings: the status is then exitTrouble, whether or not the
    // table had any.
    if (const int error = writeAll(STDOUT_FILENO, report); error != 0) {
        reportError("write error: " + std::string(std::strerror(error)));
        return exitTrouble;
    }
    return findings.empty() ? exitSuccess : exitDisorder;
}

} // namespace tartivo::cli
