#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace tartivo::cli {

// Records in order, one at a time, each with its compared keys: a sorted run on disk, or an
// input that -m takes as sorted.
class MergeSource {
public:
    virtual ~MergeSource() = default;
    // Moves to the next record: false at the end, or with failure set.
    virtual bool next(std::string& failure) = 0;
    virtual std::string_view keys() const = 0;
    virtual std::string_view line() const = 0;
};

// Hands every record of the sources to emit in keys order; records with equal keys in the
// order of tieBreak(lineA, lineB) (negative, zero or positive), then the earlier source's
// first. Stops at the first failure of a source or of emit and returns its message; else "".
using MergeEmit = std::function<std::string(std::string_view keys, std::string_view line)>;
using TieBreak = std::function<int(std::string_view lineA, std::string_view lineB)>;
std::string mergeSources(const std::vector<MergeSource*>& sources, const TieBreak& tieBreak,
                         const MergeEmit& emit);

} // namespace tartivo::cli
