#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace tartivo::cli {

// Records in order, one at a time, each with its prefix: a sorted run on disk, or an input
// that -m takes as sorted.
class MergeSource {
public:
    virtual ~MergeSource() = default;
    // Moves to the next record: false at the end, or with failure set.
    virtual bool next(std::string& failure) = 0;
    // Eight bytes that never contradict the order of the records' keys (records with
    // different prefixes have different keys, in that order).
    virtual uint64_t prefix() const = 0;
    virtual std::string_view line() const = 0;
    // The record's keys when the source has built them; else none, and the merge builds
    // them when it needs them.
    virtual const std::string* builtKeys() const { return nullptr; }
};

// How records with equal prefixes are ordered: by their keys (built only for such
// records), then by tieBreak(lineA, lineB) (negative, zero or positive).
struct PrefixTies {
    std::function<void(std::string_view line, std::string& keys)> buildKeys;
    std::function<int(std::string_view lineA, std::string_view lineB)> tieBreak;
};

// Hands every record of the sources to emit in order: by prefix, then as ties say, then
// the earlier source's first. Stops at the first failure of a source or of emit and
// returns its message; else "".
using MergeEmit = std::function<std::string(uint64_t prefix, std::string_view line)>;
std::string mergeSources(const std::vector<MergeSource*>& sources, const PrefixTies& ties,
                         const MergeEmit& emit);

} // namespace tartivo::cli
