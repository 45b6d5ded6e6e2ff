#pragma once

namespace tartivo::cli {

// The exit statuses of GNU sort.
inline constexpr int exitSuccess = 0;
inline constexpr int exitDisorder = 1; // --check found a line out of order
inline constexpr int exitTrouble = 2; // bad usage, unreadable input or table, bad text, write error

} // namespace tartivo::cli
