#pragma once

#include "cli/OutputBuffer.h"
#include "sorting/WordOrder.h"

#include <string>
#include <string_view>

namespace tartivo::cli {

struct ComparisonPlan;
struct Options;

// --debug, as GNU sort gives it: on standard error, the table that orders text and
// warnings about options that may not do what was meant (a key of zero width, leading
// blanks that count, a numeric key over several fields, global options that no key
// takes); in the output, each line (a TAB shown as '>') followed by a line that underlines
// each key's part of it, and the whole line when the last resort may decide.
void reportDebugWarnings(const Options& options, const std::string& tablePath);

// For UTF-8 (char) and UTF-16 (char16_t) text.
template <typename Unit>
void formatRecordsWithDebug(std::basic_string_view<Unit> text, const WordOrder& order,
                            const ComparisonPlan& plan, std::size_t from, std::size_t to,
                            OutputBuffer& out);

} // namespace tartivo::cli
