// The merge of sorted runs on arbitrary records: each input byte string is cut into lines
// of up to 255 bytes, dealt to up to four runs, each run sorted and written to a temporary
// file, read back and merged. A line's keys are its first half and its prefix the keys'
// first byte, so that many prefixes are equal and their keys are built in the merge; the
// tie-break puts longer lines first. Every record comes out once, in the order of prefix,
// keys, tie-break, then run.
#include "FuzzCheck.h"
#include "cli/RunFile.h"
#include "cli/RunMerge.h"
#include "cli/TemporaryFiles.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <fcntl.h>
#include <memory>
#include <string>
#include <tuple>
#include <unistd.h>
#include <vector>

using namespace tartivo::cli;

namespace {

std::string keysOf(std::string_view line) {
    return std::string(line.substr(0, line.size() / 2));
}

uint64_t prefixOf(std::string_view line) {
    const std::string keys = keysOf(line);
    return keys.empty() ? 0 : 1 + static_cast<unsigned char>(keys[0]);
}

int tieBreak(std::string_view a, std::string_view b) {
    return a.size() == b.size() ? 0 : a.size() > b.size() ? -1 : 1;
}

struct Record {
    std::string line;
    std::size_t run;
    bool operator<(const Record& other) const {
        const auto order = [](const Record& r) {
            return std::make_tuple(prefixOf(r.line), keysOf(r.line), -static_cast<long>(r.line.size()));
        };
        return std::tuple_cat(order(*this), std::make_tuple(run)) <
               std::tuple_cat(order(other), std::make_tuple(other.run));
    }
};

std::string take(const uint8_t*& at, const uint8_t* end) {
    if (at == end)
        return {};
    const std::size_t wanted = *at++;
    const std::size_t length = std::min(wanted, static_cast<std::size_t>(end - at));
    std::string bytes(reinterpret_cast<const char*>(at), length);
    at += length;
    return bytes;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    if (size == 0)
        return 0;
    const std::size_t runCount = 1 + data[0] % 4;
    std::vector<std::vector<Record>> runs(runCount);
    for (const uint8_t *at = data + 1, *end = data + size; at < end;) {
        const std::size_t run = *at++ % runCount;
        runs[run].push_back({take(at, end), run});
    }
    static TemporaryFiles temporaries({"/tmp"});
    std::vector<std::unique_ptr<RunReader>> sources;
    std::vector<MergeSource*> pointers;
    std::vector<Record> expected;
    for (std::vector<Record>& run : runs) {
        std::sort(run.begin(), run.end());
        const TemporaryFiles::Created file = temporaries.create();
        TARTIVO_FUZZ_CHECK(file.fd >= 0);
        RunWriter writer(file.fd, file.path);
        for (const Record& record : run)
            TARTIVO_FUZZ_CHECK(writer.add(prefixOf(record.line), record.line).empty());
        TARTIVO_FUZZ_CHECK(writer.finish().empty());
        sources.push_back(std::make_unique<RunReader>(::open(file.path.c_str(), O_RDONLY), file.path));
        pointers.push_back(sources.back().get());
        temporaries.remove(file.path); // open still: read to its end
        expected.insert(expected.end(), run.begin(), run.end());
    }
    std::sort(expected.begin(), expected.end());
    const PrefixTies ties{[](std::string_view line, std::string& keys) { keys += keysOf(line); },
                          tieBreak};
    std::vector<std::string> merged;
    const std::string failure =
        mergeSources(pointers, ties, [&](uint64_t prefix, std::string_view line) {
            TARTIVO_FUZZ_CHECK(prefix == prefixOf(line));
            merged.emplace_back(line);
            return std::string();
        });
    TARTIVO_FUZZ_CHECK(failure.empty());
    TARTIVO_FUZZ_CHECK(merged.size() == expected.size());
    for (std::size_t i = 0; i < merged.size(); ++i)
        TARTIVO_FUZZ_CHECK(merged[i] == expected[i].line);
    return 0;
}
