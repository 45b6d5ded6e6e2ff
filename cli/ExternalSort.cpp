#include "cli/ExternalSort.h"

#include "cli/ComparisonPlan.h"
#include "cli/Diagnostics.h"
#include "cli/ExitStatus.h"
#include "cli/FileDescriptorIO.h"
#include "cli/InputText.h"
#include "cli/MemoryFigures.h"
#include "cli/Options.h"
#include "cli/KeyStore.h"
#include "cli/OutputFile.h"
#include "cli/RecordCutting.h"
#include "cli/RecordKeyBuilder.h"
#include "cli/RunFile.h"
#include "cli/RunMerge.h"
#include "cli/TemporaryFiles.h"
#include "io/TextDecoding.h"
#include "sorting/HugePageAllocator.h"
#include "sorting/KeyedRecord.h"
#include "sorting/LineEnds.h"
#include "sorting/keyInHalves.h"
#include "sorting/runBoth.h"
#include "sorting/sortByKeyPieces.h"
#include "sorting/sortKeyedRecords.h"
#include "tartivo/Collator.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <future>
#include <limits>
#include <memory>
#include <span>
#include <stdexcept>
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
        : name(std::move(name)), fd(fd), format(format) {
        setPieceBytes(pieceBytes);
    }
    ~RecordPieces() {
        if (fd > STDIN_FILENO)
            ::close(fd);
    }
    RecordPieces(const RecordPieces&) = delete;
    RecordPieces& operator=(const RecordPieces&) = delete;

    // The next piece: whole records, the last one's terminator included unless the input
    // ends without one. Empty at the end; failure set on trouble.
    std::string_view next(std::string& failure) {
        if (held > taken) // the buffer is allocated at the first read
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
            // Grown with room to spare: piece sizes move a little from piece to piece, and
            // each new buffer is fresh pages.
            const std::size_t wanted = std::max(pieceBytes, held + 1);
            if (wanted > buffer.size())
                buffer.resize(held < pieceBytes ? wanted + wanted / 4
                                                : std::max(wanted, 2 * buffer.size()));
            const ssize_t got = ::read(fd, buffer.data() + held, wanted - held);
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

    // How much the next pieces hold (more for a record that is longer).
    void setPieceBytes(std::size_t bytes) { pieceBytes = std::max<std::size_t>(bytes, 4096); }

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
    std::size_t pieceBytes = 0;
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

// The order of records as runs and merges see it, for one thread: their compared keys,
// then the whole-line tie-break of the sort in memory for records whose keys are equal.
// With the input position as the last resort (-s, -u with keys), records with equal keys
// keep the order of their sources.
class RecordKeys {
public:
    RecordKeys(const ComparisonPlan& plan, const Collator& collator)
        : plan(plan), builder(plan, collator) {}

    void buildKeys(std::string_view record, std::string& keys) { builder.appendKeys(record, keys); }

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

    TieBreak tieBreaker() {
        return [this](std::string_view a, std::string_view b) { return tieBreak(a, b); };
    }

private:
    const ComparisonPlan& plan;
    RecordKeyBuilder<char> builder;
    std::u16string buffer;
    std::string first, second;
};

// Where the sorted records go: the output (standard output, or -o's file, which is opened
// only when the first record is ready, after every input has been read) with -u's rule.
class OutputSink {
public:
    OutputSink(const Options& options, const ComparisonPlan& plan)
        : options(options), plan(plan) {}

    std::string add(std::string_view keys, std::string_view line) {
        if (!opened) {
            if (std::string failure = open(); !failure.empty())
                return failure;
        }
        if (started && plan.uniqueByKey && keys == std::string_view(previous))
            return {};
        if (started && plan.uniqueLines && line == std::string_view(previous))
            return {};
        if (plan.uniqueByKey)
            previous.assign(keys);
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

// The runs made so far, each a temporary file, and the merge of too many of them into one.
class Runs {
public:
    Runs(TemporaryFiles& temporaries, unsigned batchSize, const TieBreak& tieBreak)
        : temporaries(temporaries), batchSize(std::max(2U, batchSize)), tieBreak(tieBreak) {}

    struct Run {
        int fd;
        std::string path;
        unsigned level = 0; // how many merges its records have been through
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

    // Merges the newest batch of runs into one once they have been through as many merges
    // (and so are about as large), and again up the levels, so that each record goes
    // through a merge about once for every batch-fold of the input; then keeps at most a
    // batch of runs (open files).
    std::string reduce() {
        while (runs.size() >= batchSize &&
               std::all_of(runs.end() - batchSize, runs.end(),
                           [this](const Run& run) { return run.level == runs.back().level; })) {
            if (std::string failure = mergeNewest(batchSize); !failure.empty())
                return failure;
        }
        return fitBatch();
    }

    std::string mergeAll(const MergeEmit& emit) {
        if (std::string failure = fitBatch(); !failure.empty())
            return failure;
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
    // Merges the newest runs, the smallest, until one merge can take them all.
    std::string fitBatch() {
        while (runs.size() > batchSize) {
            const std::size_t count = std::min<std::size_t>(batchSize, runs.size() - batchSize + 1);
            if (std::string failure = mergeNewest(count); !failure.empty())
                return failure;
        }
        return {};
    }

    // Merges the newest `count` runs into one, which takes their place: ties keep the
    // input's order.
    std::string mergeNewest(std::size_t count) {
        std::vector<Run> batch(runs.end() - static_cast<std::ptrdiff_t>(count), runs.end());
        runs.resize(runs.size() - count);
        unsigned level = 0;
        for (const Run& run : batch)
            level = std::max(level, run.level + 1);
        std::string failure;
        std::optional<RunWriter> merged = startRun(failure);
        if (!merged) {
            runs.insert(runs.end(), batch.begin(), batch.end()); // to be removed
            return failure;
        }
        runs.back().level = level;
        failure = mergeInto(batch, [&](std::string_view keys, std::string_view line) {
            return merged->add(keys, line);
        });
        return failure.empty() ? merged->finish() : failure;
    }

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

using PieceRecords = std::vector<KeyedRecord, HugePageAllocator<KeyedRecord>>;

uint32_t narrowed(std::size_t size) {
    if (size > std::numeric_limits<uint32_t>::max())
        throw std::length_error("record or key over 4 GiB");
    return static_cast<uint32_t>(size);
}

// Cuts piece[begin, end) into out[0, count), each record with its whole compared keys,
// kept in store.
std::size_t keyRecords(std::string_view piece, std::size_t begin, std::size_t end,
                       RecordFormat format, RecordKeys& keys, KeyStore& store, KeyedRecord* out,
                       std::size_t count) {
    std::string scratch;
    std::size_t written = 0;
    for (std::size_t start = begin; start < end && written < count;) {
        bool unclosed = false; // never, without csv
        const std::size_t stop = recordEnd(piece, start, format, unclosed);
        scratch.clear();
        keys.buildKeys(piece.substr(start, stop - start), scratch);
        out[written++] = {keyPrefixOf(scratch), 0, store.keep(scratch), start,
                          narrowed(scratch.size()), narrowed(stop - start)};
        start = stop + 1;
    }
    return written;
}

// The records of a piece and their keys, kept from piece to piece for their memory.
struct PieceWork {
    PieceRecords records;
    KeyStore stores[2];
    std::size_t keyBytes = 0; // of the last piece's records

    // What the last piece took besides its text.
    std::size_t used() const { return records.size() * sizeof(KeyedRecord) + keyBytes; }
    // What is kept for the next piece.
    std::size_t kept() const {
        return records.capacity() * sizeof(KeyedRecord) + stores[0].capacity() + stores[1].capacity();
    }
};

// Sorts one piece's records and writes them as a run. Every record is keyed once, each
// half of the piece on a thread of its own, and sorted by those keys as a merge compares
// them (equal keys by the tie-break, then by position), so that the run's order is the
// sort in memory's and its keys are at hand to be written.
std::string writeSortedRun(std::string_view piece, const ComparisonPlan& plan,
                           RecordKeys& firstKeys, RecordKeys& secondKeys, PieceWork& work,
                           Runs& runs) {
    bool unclosed = false;
    const std::size_t cut =
        std::min(recordEnd(piece, piece.size() / 2, plan.format, unclosed) + 1, piece.size());
    PieceRecords& records = work.records;
    KeyStore (&stores)[2] = work.stores;
    // More records than before: a new array with room to spare, not a copy next to the old
    // one.
    if (const std::size_t count = sort_detail::recordsIn(piece, 0, piece.size(), plan.format.terminator);
        count > records.capacity()) {
        records = PieceRecords();
        records.reserve(count + count / 4);
    }
    records.clear();
    stores[0].clear();
    stores[1].clear();
    keyInHalves(
        records, cut, piece.size(),
        [&](std::size_t begin, std::size_t end) {
            return sort_detail::recordsIn(piece, begin, end, plan.format.terminator);
        },
        [&](int worker, std::size_t begin, std::size_t end, KeyedRecord* out, std::size_t count) {
            const std::size_t written = keyRecords(piece, begin, end, plan.format,
                                                   worker == 0 ? firstKeys : secondKeys,
                                                   stores[worker], out, count);
            return KeyedPart{written, written};
        },
        [] {});

    const auto lineOf = [piece](const KeyedRecord& record) {
        return piece.substr(record.offset, record.length);
    };
    const SettleTies settle = [&](std::span<KeyedRecord> run, int worker) {
        RecordKeys& keys = worker == 0 ? firstKeys : secondKeys;
        std::sort(run.begin(), run.end(), [&](const KeyedRecord& a, const KeyedRecord& b) {
            const int order = keys.tieBreak(lineOf(a), lineOf(b));
            return order != 0 ? order < 0 : a.offset < b.offset;
        });
    };
    sortKeyedRecords(records, settle, true);
    work.keyBytes = 0;
    for (const KeyedRecord& record : records)
        work.keyBytes += record.keyLength;

    // Laid out a block of records at a time, each half of a block on a thread of its own:
    // the records lie all over the piece, and the waits for memory are most of the work.
    const auto layOut = [&](std::size_t from, std::size_t to, std::string& out) {
        out.clear();
        for (std::size_t i = from; i < to; ++i) {
            const std::string_view key(records[i].key, records[i].keyLength);
            const std::string_view line = lineOf(records[i]);
            if (i > 0 && ((plan.uniqueLines && line == lineOf(records[i - 1])) ||
                          (plan.uniqueByKey && key == std::string_view(records[i - 1].key,
                                                                       records[i - 1].keyLength))))
                continue; // the output would leave it out; ties keep the input's first
            appendRunRecord(key, line, out);
        }
    };
    std::string failure;
    std::optional<RunWriter> run = runs.startRun(failure);
    if (!run)
        return failure;
    constexpr std::size_t blockRecords = std::size_t{1} << 15;
    std::string halves[2];
    for (std::size_t from = 0; failure.empty() && from < records.size(); from += blockRecords) {
        const std::size_t to = std::min(records.size(), from + blockRecords);
        const std::size_t middle = from + (to - from) / 2;
        runBoth([&] { layOut(from, middle, halves[0]); }, [&] { layOut(middle, to, halves[1]); });
        failure = run->write(halves[0]);
        if (failure.empty())
            failure = run->write(halves[1]);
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
    const TieBreak tieBreak = firstKeys.tieBreaker();
    Runs runs(temporaries, options.batchSize.value_or(defaultBatchSize), tieBreak);
    // A piece's text, its records and their keys take the buffer but for some room for the
    // run being written and the merges' reads, and a piece is at most a quarter of it.
    // Records and keys take two to six times the text (short lines the most): the first
    // piece is sized for the most, each next one by what the one before took.
    const uintmax_t buffer = bufferSizeOf(options);
    const auto budget =
        static_cast<std::size_t>(buffer - std::min<uintmax_t>(buffer / 4, uintmax_t{16} << 20));
    const std::size_t mostPieceBytes = static_cast<std::size_t>(buffer / 4);
    std::size_t pieceBytes = budget / 7;
    PieceWork work;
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
            failure = writeSortedRun(piece, plan, firstKeys, secondKeys, work, runs);
            if (failure.empty())
                failure = runs.reduce();
            if (!failure.empty())
                return finishWith(failure);
            const double perByte =
                1.0 + static_cast<double>(work.used()) / static_cast<double>(piece.size());
            pieceBytes = std::min(static_cast<std::size_t>(static_cast<double>(budget) / perByte),
                                  mostPieceBytes);
            pieces.setPieceBytes(pieceBytes);
            // Kept room well beyond what the next piece's records and keys need goes back.
            if (work.kept() > budget - pieceBytes + budget / 20)
                work = PieceWork();
        }
    }
    work = PieceWork(); // its room goes to the last merge
    OutputSink sink(options, plan);
    std::string failure = runs.mergeAll(
        [&sink](std::string_view keys, std::string_view line) { return sink.add(keys, line); });
    if (failure.empty())
        failure = sink.finish();
    return finishWith(failure);
}

namespace {

// An input that -m takes as sorted, read and keyed a block of records at a time. With
// `ahead`, the next block is read and keyed on a thread of its own while the merge takes
// the records of this one: keying, not merging, is most of the work.
class SortedInput final : public MergeSource {
public:
    SortedInput(const std::string& name, int fd, const ComparisonPlan& plan,
                const Collator& collator, std::size_t blockBytes, bool ahead)
        : pieces(name, fd, plan.format, blockBytes), plan(plan), keyer(plan, collator),
          ahead(ahead) {
        if (ahead)
            pending = std::async(std::launch::async, [this] { fill(blocks[1]); });
    }
    ~SortedInput() override {
        if (pending.valid())
            pending.wait();
    }
    SortedInput(const SortedInput&) = delete;
    SortedInput& operator=(const SortedInput&) = delete;

    bool next(std::string& failure) override {
        if (++index < blocks[current].records.size())
            return true;
        if (ended)
            return false;
        // The next block, filled ahead or now, becomes this one.
        current = 1 - current;
        if (ahead)
            pending.get();
        else
            fill(blocks[current]);
        const Block& block = blocks[current];
        index = 0;
        if (!block.failure.empty())
            failure = block.failure;
        ended = block.records.empty();
        if (ended)
            return false;
        if (ahead) {
            Block& spent = blocks[1 - current];
            pending = std::async(std::launch::async, [this, &spent] { fill(spent); });
        }
        return true;
    }
    std::string_view keys() const override {
        const Record& record = blocks[current].records[index];
        return std::string_view(blocks[current].keys).substr(record.keyAt, record.keyLength);
    }
    std::string_view line() const override {
        const Record& record = blocks[current].records[index];
        return std::string_view(blocks[current].text).substr(record.lineAt, record.lineLength);
    }

private:
    struct Record {
        uint32_t lineAt, lineLength, keyAt, keyLength; // a block is far below 4 GiB
    };
    // A piece of the input's records, copied, with their keys; none at the input's end.
    struct Block {
        std::string text, keys;
        std::vector<Record> records;
        std::string failure;
    };

    void fill(Block& block) {
        block.records.clear();
        block.keys.clear();
        const std::string_view piece = pieces.next(block.failure);
        block.text.assign(piece);
        for (std::size_t at = 0; at < piece.size();) {
            bool unclosed = false;
            const std::size_t end = recordEnd(piece, at, plan.format, unclosed);
            const std::size_t keyAt = block.keys.size();
            keyer.buildKeys(piece.substr(at, end - at), block.keys);
            block.records.push_back({narrowed(at), narrowed(end - at), narrowed(keyAt),
                                     narrowed(block.keys.size() - keyAt)});
            at = end + 1;
        }
    }

    RecordPieces pieces;
    const ComparisonPlan& plan;
    RecordKeys keyer; // this input's own, used by one thread at a time
    bool ahead;
    Block blocks[2];
    int current = 0;
    std::size_t index = 0;
    bool ended = false;
    std::future<void> pending;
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
    // Two blocks of text and their keys for each input, within the buffer.
    const std::size_t blockBytes = static_cast<std::size_t>(std::clamp<uintmax_t>(
        bufferSizeOf(options) / (8 * std::max<std::size_t>(options.files.size(), 1)), 4096,
        std::size_t{1} << 18));
    for (const std::string& file : options.files) {
        const OpenedInput input = openMergeInput(file, options, temporaries);
        if (input.fd < 0)
            return finishWith(input.failure);
        // Records with equal keys keep the order of the inputs, which -s asks for. Up to a
        // batch of inputs, each is keyed ahead of the merge (past it, the threads and
        // blocks would take more than they give).
        inputs.push_back(std::make_unique<SortedInput>(
            file, input.fd, plan, collator, blockBytes, options.files.size() <= defaultBatchSize));
        sources.push_back(inputs.back().get());
    }
    OutputSink sink(options, plan);
    std::string failure = mergeSources(sources, keys.tieBreaker(),
                                       [&sink](std::string_view lineKeys, std::string_view line) {
                                           return sink.add(lineKeys, line);
                                       });
    if (failure.empty())
        failure = sink.finish();
    return finishWith(failure);
}

} // namespace tartivo::cli
