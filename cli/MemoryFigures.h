#pragma once

namespace tartivo::cli {

// The machine's memory in bytes, as sysconf gives it: all of it, and what is free now.
// 0 when the system does not tell.
double physicalMemory();
double availableMemory();

} // namespace tartivo::cli
