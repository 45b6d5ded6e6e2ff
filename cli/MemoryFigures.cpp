/*
 * Turns a sysconf page count into bytes by multiplying it by the page size.
 */
#include "cli/MemoryFigures.h"

#include <unistd.h>

namespace tartivo::cli {

namespace {

double pagesOf(int name) {
    const long pages = sysconf(name);
    const long pageSize = sysconf(_SC_PAGESIZE);
    // A failed sysconf gives -1; multiplying as double avoids overflowing a long.
    return pages > 0 && pageSize > 0 ? static_cast<double>(pages) * static_cast<double>(pageSize)
                                     : 0.0;
}

} // namespace

double physicalMemory() {
    return pagesOf(_SC_PHYS_PAGES);
}

double availableMemory() {
    return pagesOf(_SC_AVPHYS_PAGES);
}

} // namespace tartivo::cli
