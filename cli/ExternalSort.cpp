#include "cli/ExternalSort.h"

#include "cli/ComparisonPlan.h"
#include "cli/Diagnostics.h"
#include "cli/ExitStatus.h"
#include "cli/FileDescriptorIO.h"
#include "cli/InputText.h"
#include "cli/MemoryFigures.h"
#include "cli/Options.h"
#include "cli/OutputFile.h"
#include "cli/RecordCutting.h"
#include "cli/RecordKeyBuilder.h"
#include "cli/RunFile.h"
#include "cli/RunMerge.h"
#include "cli/TemporaryFiles.h"
#include "collation/IdenticalLevel.h"
#include "io/TextDecoding.h"
#include "sorting/runBoth.h"
#include "tartivo/Collator.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace tartivo::cli {

namespace {

constexpr unsigned defaultBatchSize = 16;

std::string errorText(int error) {
    return std::strerror(error);
}

// The records of one input, a piece of whole records at a time, checked as UTF-8.
class RecordPieces {
public:
    RecordPieces(std::string name, int fd, RecordFormat format, std::size_t pieceBytes)
        : name(std::move(name)), fd(fd), format(format), buffer(std::max<std::size_t>(pieceBytes, 4096)) {}
    ~RecordPieces() {
        if (fd > STDIN_FILENO)
            ::close(fd);
    }
    RecordPieces(const RecordPieces&) = delete;
    RecordPieces& operator=(const RecordPieces&) = delete;

    // The next piece: whole records, the last one's terminator included unless the input
    // ends without one. Empty at the end; failure set on trouble.
    std::string_view next(std::string& failure) {
        std::memmove(buffer.data(), buffer.data() + taken, held - taken);
        held -= taken;
        taken = 0;
        for (;;) {
            const std::size_t cut = lastRecordEnd();
            if (cut > 0 || ended) {
                taken = ended && cut == 0 ? held : cut;
                const std::string_view piece(buffer.data(), taken);
                if (const auto error = checkRecords(piece, format.terminator)) {
                    failure = name + ":" + std::to_string(linesBefore + error->line - 1) + ": " +
                              error->reason;
                    return {};
                }
                linesBefore += static_cast<std::size_t>(
                    std::count(piece.begin(), piece.end(), format.terminator));
                return piece;
            }
            // Not one whole record yet: a longer record than the piece, or more to read.
            if (held == buffer.size())
                buffer.resize(2 * buffer.size());
            const ssize_t got = ::read(fd, buffer.data() + held, buffer.size() - held);
            if (got < 0 && errno == EINTR)
                continue;
            if (got < 0) {
                failure = "read failed: " + name + ": " + errorText(errno);
                return {};
            }
            ended = got == 0;
            held += static_cast<std::size_t>(got);
        }
    }

private:
    // Past the last record that ends inside what is held (0 when none does; everything
    // held once the input has ended).
    std::size_t lastRecordEnd() const {
        const std::string_view text(buffer.data(), held);
        if (ended)
            return held;
        if (!format.csv) {
            const std::size_t last = text.rfind(format.terminator);
            return last == std::string_view::npos ? 0 : last + 1;
        }
        std::size_t end = 0;
        for (std::size_t start = 0; start < text.size();) {
            bool unclosed = false;
            const std::size_t stop = recordEnd(text, start, format, unclosed);
            if (unclosed || stop == text.size())
                break;
            end = stop + 1;
            start = end;
        }
        return end;
    }

    std::string name;
    int fd;
    RecordFormat format;
    std::vector<char> buffer;
    std::size_t held = 0, taken = 0;
    std::size_t linesBefore = 1;
    bool ended = false;
};

struct OpenedInput {
    int fd = -1;
    std::string failure;
};

OpenedInput openInput(const std::string& file) {
    if (file == "-")
        return {STDIN_FILENO, {}};
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return {-1, "cannot read: " + file + ": " + errorText(errno)};
    return {fd, {}};
}

// Where the sorted records go: the output (standard output, or -o's file, which is opened
// only when the first record is ready, after every input has been read) with -u's rule.
class OutputSink {
public:
    OutputSink(const Options& options, const ComparisonPlan& plan)
        : options(options), plan(plan) {}

    std::string add(std::string_view key, std::size_t keysLength, std::string_view line) {
        if (!opened) {
            if (std::string failure = open(); !failure.empty())
                return failure;
        }
        if (started && plan.uniqueByKey &&
            key.substr(0, keysLength) == std::string_view(previous))
            return {};
        if (started && plan.uniqueLines && line == std::string_view(previous))
            return {};
        if (plan.uniqueByKey)
            previous.assign(key.substr(0, keysLength));
        else if (plan.uniqueLines)
            previous.assign(line);
        started = true;
        pending += line;
        pending += plan.format.terminator;
        return pending.size() >= (std::size_t{1} << 20) ? flush() : std::string();
    }

    std::string finish() {
        if (!opened) {
            if (std::string failure = open(); !failure.empty())
                return failure;
        }
        std::string failure = flush();
        if (failure.empty() && options.output)
            failure = file.commit();
        return failure;
    }

private:
    std::string open() {
        opened = true;
        return options.output ? file.open(*options.output) : std::string();
    }

    std::string flush() {
        std::string failure;
        if (options.output) {
            failure = file.write(pending);
        } else if (const int error = writeAll(STDOUT_FILENO, pending); error != 0) {
            failure = "write failed: 'standard output': " + errorText(error);
        }
        pending.clear();
        return failure;
    }

    const Options& options;
    const ComparisonPlan& plan;
    OutputFile file;
    bool opened = false;
    bool started = false;
    std::string previous;
    std::string pending;
};

// The compared key of each record as runs store it: the plan's keys, then with -s (and -u
// with keys) the record's place in the input. The whole-line tie-break of the sort in memory
// is worked out only for records whose keys are equal.
class RecordKeys {
public:
    RecordKeys(const ComparisonPlan& plan, const Collator& collator)
        : plan(plan), builder(plan, collator) {}

    // The key of record, which starts `position` bytes into the input; returns the length
    // of its keys.
    std::size_t build(std::string_view record, uint64_t position, std::string& key) {
        key.clear();
        builder.appendKeys(record, key);
        const std::size_t keysLength = key.size();
        if (plan.lastResort == LastResort::position)
            appendBigEndian(position, key);
        return keysLength;
    }

    // Orders two records with equal keys as the sort in memory does.
    int tieBreak(std::string_view a, std::string_view b) {
        if (plan.lastResort == LastResort::position || a == b)
            return 0;
        first.clear();
        second.clear();
        builder.appendTieBreak(decodedUnits(a, buffer), 0, first);
        builder.appendTieBreak(decodedUnits(b, buffer), 0, second);
        return std::string_view(first).compare(second);
    }

private:
    const ComparisonPlan& plan;
    RecordKeyBuilder<char> builder;
    std::u16string buffer;
    std::string first, second;
};

// The runs made so far, each a temporary file, and the merge of too many of them into one.
class Runs {
public:
    Runs(TemporaryFiles& temporaries, unsigned batchSize, const TieBreak& tieBreak)
        : temporaries(temporaries), batchSize(std::max(2U, batchSize)), tieBreak(tieBreak) {}

    struct Run {
        int fd;
        std::string path;
    };

    // A new run to write.
    std::optional<RunWriter> startRun(std::string& failure) {
        TemporaryFiles::Created created = temporaries.create();
        if (created.fd < 0) {
            failure = created.failure;
            return std::nullopt;
        }
        // A second descriptor to read the run back by, since the writer closes its own.
        const int readFd = ::open(created.path.c_str(), O_RDONLY | O_CLOEXEC);
        if (readFd < 0) {
            failure = "cannot read: " + created.path + ": " + errorText(errno);
            ::close(created.fd);
            return std::nullopt;
        }
        runs.push_back({readFd, created.path});
        return RunWriter(created.fd, created.path);
    }

    // Merges the first runs, a batch at a time, until one merge can take them all.
    std::string reduce() {
        while (runs.size() > batchSize) {
            std::vector<Run> batch(runs.begin(), runs.begin() + batchSize);
            runs.erase(runs.begin(), runs.begin() + batchSize);
            std::string failure;
            std::optional<RunWriter> merged = startRun(failure);
            if (!merged)
                return failure;
            // The merged run takes the place of its batch: ties keep the input's order.
            std::rotate(runs.rbegin(), runs.rbegin() + 1, runs.rend());
            failure = mergeInto(batch, [&](std::string_view key, std::size_t keysLength,
                                           std::string_view line) {
                return merged->add(key, keysLength, line);
            });
            if (failure.empty())
                failure = merged->finish();
            if (!failure.empty())
                return failure;
        }
        return {};
    }

    std::string mergeAll(const MergeEmit& emit) {
        std::vector<Run> all = std::move(runs);
        runs.clear();
        return mergeInto(all, emit);
    }

    ~Runs() {
        for (const Run& run : runs) {
            ::close(run.fd);
            temporaries.remove(run.path);
        }
    }

private:
    std::string mergeInto(const std::vector<Run>& batch, const MergeEmit& emit) {
        std::vector<std::unique_ptr<RunReader>> sources;
        std::vector<MergeSource*> pointers;
        for (const Run& run : batch) {
            sources.push_back(std::make_unique<RunReader>(run.fd, run.path));
            pointers.push_back(sources.back().get());
        }
        std::string failure = mergeSources(pointers, tieBreak, emit);
        sources.clear(); // closes the descriptors
        for (const Run& run : batch)
            temporaries.remove(run.path);
        return failure;
    }

    TemporaryFiles& temporaries;
    unsigned batchSize;
    const TieBreak& tieBreak;
    std::vector<Run> runs;
};

// The records of part of a piece, keyed and sorted.
class SortedPart {
public:
    SortedPart(std::string_view text, std::size_t firstByte, const ComparisonPlan& plan,
               RecordKeys& keys)
        : text(text), keys(keys) {
        allKeys.reserve(2 * text.size());
        std::string key;
        for (std::size_t start = 0; start < text.size();) {
            bool unclosed = false;
            const std::size_t end = recordEnd(text, start, plan.format, unclosed);
            const std::size_t keysLength = keys.build(text.substr(start, end - start),
                                                      firstByte + start, key);
            records.push_back({prefixOf(key), allKeys.size(), key.size(), keysLength, start,
                               end - start});
            allKeys += key;
            start = end + 1;
        }
        std::sort(records.begin(), records.end(),
                  [this](const Keyed& a, const Keyed& b) { return compare(a, *this, b) < 0; });
    }

    struct Keyed {
        uint64_t prefix;
        std::size_t keyAt, keyLength, keysLength, lineAt, lineLength;
    };
    std::vector<Keyed> records;

    std::string_view keyOf(const Keyed& r) const { return {allKeys.data() + r.keyAt, r.keyLength}; }
    std::string_view lineOf(const Keyed& r) const { return text.substr(r.lineAt, r.lineLength); }

    // The order of a record of this part and one of `other`'s (or this part's own).
    int compare(const Keyed& a, const SortedPart& other, const Keyed& b) const {
        if (a.prefix != b.prefix)
            return a.prefix < b.prefix ? -1 : 1;
        const int order = keyOf(a).compare(other.keyOf(b));
        return order != 0 ? order : keys.tieBreak(lineOf(a), other.lineOf(b));
    }

private:
    static uint64_t prefixOf(std::string_view key) {
        uint64_t prefix = 0;
        for (std::size_t i = 0; i < 8; ++i)
            prefix = prefix << 8 | (i < key.size() ? static_cast<unsigned char>(key[i]) : 0U);
        return prefix;
    }

    std::string_view text;
    RecordKeys& keys;
    std::string allKeys;
};

// Where a piece is cut for two threads: after the record that holds its middle.
std::size_t middleOf(std::string_view piece, const ComparisonPlan& plan) {
    const std::size_t found = piece.find(plan.format.terminator, piece.size() / 2);
    return found == std::string_view::npos ? piece.size() : found + 1;
}

// Sorts one piece's records by their compared keys, its halves on two threads, and writes
// them as a run.
std::string writeSortedRun(std::string_view piece, uint64_t firstByte, const ComparisonPlan& plan,
                           RecordKeys& firstKeys, RecordKeys& secondKeys, Runs& runs) {
    const std::size_t middle = middleOf(piece, plan);
    std::optional<SortedPart> halves[2];
    runBoth([&] { halves[0].emplace(piece.substr(0, middle), firstByte, plan, firstKeys); },
            [&] { halves[1].emplace(piece.substr(middle), firstByte + middle, plan, secondKeys); });
    std::string failure;
    std::optional<RunWriter> run = runs.startRun(failure);
    if (!run)
        return failure;
    const SortedPart& first = *halves[0];
    const SortedPart& second = *halves[1];
    std::size_t i = 0, j = 0;
    while (failure.empty() && (i < first.records.size() || j < second.records.size())) {
        // Among equals the first half's record, which comes first in the input.
        const bool fromFirst = j == second.records.size() ||
                               (i < first.records.size() &&
                                first.compare(first.records[i], second, second.records[j]) <= 0);
        const SortedPart& part = fromFirst ? first : second;
        const auto& r = fromFirst ? first.records[i++] : second.records[j++];
        failure = run->add(part.keyOf(r), r.keysLength, part.lineOf(r));
    }
    return failure.empty() ? run->finish() : failure;
}

uintmax_t bufferSizeOf(const Options& options) {
    return options.bufferSize.value_or(defaultBufferSize());
}

int finishWith(const std::string& failure) {
    if (failure.empty())
        return exitSuccess;
    reportError(failure);
    return exitTrouble;
}

bool startsAsUtf16(int fd) {
    unsigned char mark[2];
    const bool wide = ::pread(fd, mark, 2, 0) == 2 &&
                      ((mark[0] == 0xFF && mark[1] == 0xFE) || (mark[0] == 0xFE && mark[1] == 0xFF));
    return wide;
}

} // namespace

std::uintmax_t defaultBufferSize() {
    const double total = physicalMemory();
    const double chosen = std::min(std::max(availableMemory(), total / 8), total * 3 / 4);
    return static_cast<std::uintmax_t>(std::max(chosen, 1024.0 * 1024.0));
}

bool sortsOnDisk(const Options& options) {
    // CSV records may hold line breaks, and a quote left open is reported from the whole text.
    if (options.csv || options.printKeys || options.check)
        return false;
    uintmax_t total = 0;
    for (const std::string& file : options.files) {
        struct stat status;
        if (file == "-" || ::stat(file.c_str(), &status) != 0 || !S_ISREG(status.st_mode))
            return false;
        const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            return false;
        const bool wide = startsAsUtf16(fd);
        ::close(fd);
        if (wide)
            return false;
        total += static_cast<uintmax_t>(status.st_size);
    }
    return total > bufferSizeOf(options) / 2;
}

int sortOnDisk(const Options& options, const ComparisonPlan& plan, const Collator& collator) {
    TemporaryFiles temporaries(options.temporaryDirectories);
    RecordKeys firstKeys(plan, collator), secondKeys(plan, collator);
    const TieBreak tieBreak = [&firstKeys](std::string_view a, std::string_view b) {
        return firstKeys.tieBreak(a, b);
    };
    Runs runs(temporaries, options.batchSize.value_or(defaultBatchSize), tieBreak);
    // A piece's text, its records and their keys share the buffer.
    const auto pieceBytes = static_cast<std::size_t>(bufferSizeOf(options) / 5);
    uint64_t firstByte = 0;
    for (const std::string& file : options.files) {
        const OpenedInput input = openInput(file);
        if (input.fd < 0)
            return finishWith(input.failure);
        RecordPieces pieces(file, input.fd, plan.format, pieceBytes);
        for (;;) {
            std::string failure;
            const std::string_view piece = pieces.next(failure);
            if (!failure.empty())
                return finishWith(failure);
            if (piece.empty())
                break;
            failure = writeSortedRun(piece, firstByte, plan, firstKeys, secondKeys, runs);
            firstByte += piece.size();
            if (failure.empty())
                failure = runs.reduce();
            if (!failure.empty())
                return finishWith(failure);
        }
    }
    OutputSink sink(options, plan);
    std::string failure = runs.mergeAll(
        [&sink](std::string_view key, std::size_t keysLength, std::string_view line) {
            return sink.add(key, keysLength, line);
        });
    if (failure.empty())
        failure = sink.finish();
    return finishWith(failure);
}

namespace {

// An input that -m takes as sorted, keyed a record at a time as it is read.
class SortedInput final : public MergeSource {
public:
    SortedInput(const std::string& name, int fd, const ComparisonPlan& plan, RecordKeys& keys,
                uint64_t firstPosition)
        : pieces(name, fd, plan.format, std::size_t{1} << 16), plan(plan), keys(keys),
          position(firstPosition) {}

    bool next(std::string& failure) override {
        if (at >= piece.size()) {
            piece = pieces.next(failure);
            at = 0;
            if (piece.empty())
                return false;
        }
        bool unclosed = false;
        const std::size_t end = recordEnd(piece, at, plan.format, unclosed);
        record = piece.substr(at, end - at);
        at = end + 1;
        keysPart = keys.build(record, position++, currentKey);
        return true;
    }
    std::string_view key() const override { return currentKey; }
    std::size_t keysLength() const override { return keysPart; }
    std::string_view line() const override { return record; }

private:
    RecordPieces pieces;
    const ComparisonPlan& plan;
    RecordKeys& keys;
    uint64_t position;
    std::string_view piece, record;
    std::size_t at = 0;
    std::string currentKey;
    std::size_t keysPart = 0;
};

} // namespace

namespace {

bool sameFile(const std::string& a, const std::string& b) {
    struct stat first, second;
    return a != "-" && ::stat(a.c_str(), &first) == 0 && ::stat(b.c_str(), &second) == 0 &&
           first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

// An input that -o writes into while the merge still reads it is read from a copy.
OpenedInput openMergeInput(const std::string& file, const Options& options,
                           TemporaryFiles& temporaries) {
    OpenedInput input = openInput(file);
    if (input.fd < 0 || !options.output || !writesIntoTarget(*options.output) ||
        !sameFile(file, *options.output))
        return input;
    TemporaryFiles::Created copy = temporaries.create();
    if (copy.fd < 0) {
        ::close(input.fd);
        return {-1, copy.failure};
    }
    ReadBuffer bytes;
    int error = readAll(input.fd, bytes);
    ::close(input.fd);
    if (error != 0)
        return {-1, "read failed: " + file + ": " + errorText(error)};
    if ((error = writeAll(copy.fd, {bytes.data(), bytes.size()})) != 0) {
        ::close(copy.fd);
        return {-1, "write failed: " + copy.path + ": " + errorText(error)};
    }
    ::lseek(copy.fd, 0, SEEK_SET);
    return {copy.fd, {}};
}

} // namespace

int mergeSortedInputs(const Options& options, const ComparisonPlan& plan,
                      const Collator& collator) {
    TemporaryFiles temporaries(options.temporaryDirectories);
    RecordKeys keys(plan, collator);
    std::vector<std::unique_ptr<SortedInput>> inputs;
    std::vector<MergeSource*> sources;
    for (std::size_t i = 0; i < options.files.size(); ++i) {
        const OpenedInput input = openMergeInput(options.files[i], options, temporaries);
        if (input.fd < 0)
            return finishWith(input.failure);
        // Inputs take positions far apart, so that -s keeps each input's records together
        // in input order.
        inputs.push_back(std::make_unique<SortedInput>(options.files[i], input.fd, plan, keys,
                                                       uint64_t{i} << 40));
        sources.push_back(inputs.back().get());
    }
    OutputSink sink(options, plan);
    const TieBreak tieBreak = [&keys](std::string_view a, std::string_view b) {
        return keys.tieBreak(a, b);
    };
    std::string failure =
        mergeSources(sources, tieBreak, [&sink](std::string_view key, std::size_t keysLength,
                                      std::string_view line) { return sink.add(key, keysLength, line); });
    if (failure.empty())
        failure = sink.finish();
    return finishWith(failure);
}

} // namespace tartivo::cli
