#pragma once

#include "cli/OutputBuffer.h"

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace tartivo::cli {

// Where output goes; returns an empty string, or the reason the write failed.
using OutputSink = std::function<std::string(std::string_view)>;

// Produces output in pieces, on two threads when there is more than one piece, and hands
// the pieces to sink strictly in order. format(piece, worker, buffer) writes piece `piece`
// into buffer (empty when it is called); worker is 0 or 1, the thread calling it, so that
// format can keep per-thread state. After a failed write nothing more is handed on.
// Returns an empty string or the first failure. An exception from format ends both
// threads and is thrown again.
std::string writeInOrder(std::size_t pieceCount,
                         const std::function<void(std::size_t, int, OutputBuffer&)>& format,
                         const OutputSink& sink);

} // namespace tartivo::cli
