// The merge of sorted runs on arbitrary records: each input byte string is cut into records
// (a key and a line of up to 255 bytes each), dealt to up to four runs, each run sorted and
// written to a temporary file, read back and merged. Every record comes out once, in the
// order of key, then line (the tie-break), then run.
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

struct Record {
    std::string key;
    std::string line;
    std::size_t run;
    bool operator<(const Record& other) const {
        return std::tie(key, line, run) < std::tie(other.key, other.line, other.run);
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
        std::string key = take(at, end);
        std::string line = take(at, end);
        runs[run].push_back({std::move(key), std::move(line), run});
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
            TARTIVO_FUZZ_CHECK(writer.add(record.key, record.line).empty());
        TARTIVO_FUZZ_CHECK(writer.finish().empty());
        sources.push_back(std::make_unique<RunReader>(::open(file.path.c_str(), O_RDONLY), file.path));
        pointers.push_back(sources.back().get());
        temporaries.remove(file.path); // open still: read to its end
        expected.insert(expected.end(), run.begin(), run.end());
    }
    std::sort(expected.begin(), expected.end());
    std::vector<std::pair<std::string, std::string>> merged;
    const std::string failure = mergeSources(
        pointers, [](std::string_view a, std::string_view b) { return a.compare(b); },
        [&](std::string_view key, std::string_view line) {
            merged.emplace_back(key, line);
            return std::string();
        });
    TARTIVO_FUZZ_CHECK(failure.empty());
    TARTIVO_FUZZ_CHECK(merged.size() == expected.size());
    for (std::size_t i = 0; i < merged.size(); ++i)
        TARTIVO_FUZZ_CHECK(merged[i].first == expected[i].key && merged[i].second == expected[i].line);
    return 0;
}
