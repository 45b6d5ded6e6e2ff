#pragma once

#include <random>
#include <string>
#include <vector>

namespace tartivo::cli::testing {

// Random lines (UTF-8, without their line ends) drawn from the fixture table's letters and
// marks, a contraction-free mix of unknown characters, spaces, carriage returns, a
// character outside the Basic Multilingual Plane, and empty lines; with repeats.
std::vector<std::string> randomLines(std::mt19937& random, std::size_t maxCount);

// The lines joined with LF; the last one keeps its LF only when finalLineFeed is set.
std::string joinLines(const std::vector<std::string>& lines, bool finalLineFeed);

// The text cut at LF, as sort reads it: a last line without LF still counts.
std::vector<std::string> splitLines(const std::string& text);

} // namespace tartivo::cli::testing
