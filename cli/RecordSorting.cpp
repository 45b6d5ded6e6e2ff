#include "cli/RecordSorting.h"

#include "cli/KeyStore.h"
#include "cli/RecordKeyBuilder.h"
#include "sorting/HugePageAllocator.h"
#include "sorting/LineEnds.h"
#include "sorting/WholeKeyOrder.h"
#include "sorting/keyInHalves.h"
#include "sorting/runBoth.h"
#include "sorting/sortKeyedRecords.h"

#include <algorithm>
#include <atomic>
#include <limits>
#include <span>
#include <stdexcept>
#include <vector>

namespace tartivo::cli {

namespace {

// Below this many units of text a second thread costs more than it saves.
constexpr std::size_t parallelThreshold = std::size_t{1} << 18;

template <typename Unit> using Text = std::basic_string_view<Unit>;

template <typename Unit> Text<Unit> recordText(Text<Unit> text, const KeyedRecord& record) {
    return text.substr(record.offset, record.length);
}

uint32_t narrowed(std::size_t size) {
    if (size > std::numeric_limits<uint32_t>::max())
        throw std::length_error("record or key over 4 GiB");
    return static_cast<uint32_t>(size);
}

// Asks for the text of every record of a run before any is read.
template <typename Unit> void prefetchRecords(Text<Unit> text, std::span<const KeyedRecord> run) {
    // The records of a run lie all over the text: asking for all of them first lets their
    // waits for memory overlap.
    for (const KeyedRecord& record : run)
        __builtin_prefetch(text.data() + record.offset);
}

// Orders runs of records equal on every key by the line order, the whole-line sort's:
// the whole line's key (when -k gave other keys; else it is the key already), then the
// shorter line, then UTF-16 code units; -r reverses it. The lines are keyed here, only
// those that need it.
template <typename Unit> class LineOrderSettler {
public:
    LineOrderSettler(Text<Unit> text, const ComparisonPlan& plan, const Collator& collator)
        : text(text), plan(plan), table(collator),
          cutsAtTabs(plan.levels >= 1 && !collator.options().dictionaryOrder &&
                     !collator.isContractionSecond(u'\t')) {}

    void settle(std::span<KeyedRecord> run) {
        prefetchRecords(text, run);
        if (copiesOfOneLine(run))
            return; // as a column of repeated words has most
        if (!plan.keysOtherThanLine) {
            settleEqualKeys(run);
            return;
        }
        // By the first bytes of the whole line's key, then runs of equal ones in full.
        for (KeyedRecord& record : run)
            record.tie = linePrefix(recordText(text, record));
        std::sort(run.begin(), run.end(), [this](const KeyedRecord& a, const KeyedRecord& b) {
            return plan.reverse ? a.tie > b.tie : a.tie < b.tie;
        });
        std::size_t start = 0;
        for (std::size_t i = 1; i <= run.size(); ++i) {
            if (i < run.size() && run[i].tie == run[start].tie)
                continue;
            if (i - start > 1)
                settleEqualKeys(run.subspan(start, i - start));
            start = i;
        }
    }

private:
    // The first eight bytes of the line's key. They are its first eight first-level bytes
    // when it has so many. A TAB is a unit that nothing around it joins with or looks
    // through (no contraction's second unit, no mark, no digit; not left out without -d),
    // so the units up to and with a TAB key alike whatever follows it: when the fields up
    // to a TAB give eight first-level bytes, the rest of the line (often a number, slow
    // to key) is not keyed. Two TABs are tried, after enough text to be likely to give
    // that many (eight Urdu letters).
    uint64_t linePrefix(Text<Unit> line) {
        constexpr std::size_t likelyLongEnough = sizeof(Unit) == 1 ? 16 : 8;
        constexpr int tries = 2;
        std::size_t tab = cutsAtTabs ? line.find(Unit('\t'), likelyLongEnough) : Text<Unit>::npos;
        for (int tried = 0; tab != Text<Unit>::npos && tried < tries; ++tried) {
            const uint64_t firstLevel =
                table.prefix(decodedUnits(line.substr(0, tab + 1), buffer), 1);
            if ((firstLevel & 0xFF) != 0)
                return firstLevel;
            tab = line.find(Unit('\t'), tab + 1);
        }
        return table.prefix(decodedUnits(line, buffer));
    }

    bool copiesOfOneLine(std::span<const KeyedRecord> run) const {
        return std::all_of(run.begin() + 1, run.end(), [this, &run](const KeyedRecord& r) {
            return recordText(text, r) == recordText(text, run.front());
        });
    }

    void settleEqualKeys(std::span<KeyedRecord> run) {
        if (copiesOfOneLine(run))
            return;
        wholeKeys.sort(
            run, 0,
            [this](const KeyedRecord& record) {
                return decodedUnits(recordText(text, record), buffer);
            },
            [this](std::u16string_view line, std::string& out) {
                if (plan.keysOtherThanLine)
                    table.append(line, out);
            });
        if (plan.reverse)
            std::reverse(run.begin(), run.end());
    }

    Text<Unit> text;
    const ComparisonPlan& plan;
    Collator::KeyBuilder table;
    // Kept from run to run for their capacity.
    std::u16string buffer;
    WholeKeyOrder<KeyedRecord> wholeKeys;
    bool cutsAtTabs;
};

// What one thread needs to key records: key builders of its own, a store for
// the keys it builds, and the tie settler.
template <typename Unit> class Worker {
public:
    // valuesFailed: shared by the workers of one sort, see keyPrefix.
    Worker(Text<Unit> text, const ComparisonPlan& plan, const Collator& table,
           std::atomic<bool>& valuesFailed)
        : text(text), builder(plan, table), settler(text, plan, table),
          valuesFailed(valuesFailed), byValue(builder.firstKeyByValue()),
          keptRanges(plan.keys.size() == 1 && !plan.format.csv) {}

    // Keys the record's prefix: by its first key's value (a column of numbers, with n) as
    // long as every first key met so far, by either worker, had one; else by the key's
    // first bytes. The records keyed by value are the first ones this worker keyed, and
    // are keyed again by rekeyByBytes once some key is found to have no value. With a
    // single key outside CSV, where the key lies in the record is kept in its tie until
    // the keys are built.
    void keyPrefix(KeyedRecord& record) {
        KeyRange range;
        const Text<Unit> whole = recordText(text, record);
        std::optional<uint64_t> value;
        if (byValue && !valuesFailed.load(std::memory_order_relaxed)) {
            value = builder.valuePrefix(whole, range);
            if (value)
                ++keyedByValue;
            else
                valuesFailed.store(true, std::memory_order_relaxed);
        }
        record.prefix = value ? *value : builder.firstKeyPrefix(whole, range);
        if (keptRanges)
            record.tie = (uint64_t{range.begin} << 32) | (range.end - range.begin);
    }

    // Keys again, by their first bytes, the records of `keyed` (those this worker keyed,
    // in order) that were keyed by value.
    void rekeyByBytes(std::span<KeyedRecord> keyed) {
        KeyRange range;
        for (KeyedRecord& record : keyed.first(std::min(keyedByValue, keyed.size())))
            record.prefix = builder.firstKeyPrefix(recordText(text, record), range);
        keyedByValue = 0;
    }

    // Builds the whole keys of a run of records with equal prefixes. Most such runs are
    // records with the same key text (a column holds few distinct words), which share
    // one key built once.
    void fillKeys(std::span<KeyedRecord> run) {
        prefetchRecords(text, run);
        const Text<Unit> first = recordText(text, run.front());
        const bool alike = std::all_of(run.begin() + 1, run.end(), [&](const KeyedRecord& r) {
            return keptRanges ? keptKeyText(r) == keptKeyText(run.front())
                              : builder.sameKeyTexts(first, recordText(text, r));
        });
        if (alike) {
            const std::string_view key = build(first);
            for (KeyedRecord& record : run)
                setKey(record, key);
            return;
        }
        for (KeyedRecord& record : run)
            setKey(record, build(recordText(text, record)));
    }

    LineOrderSettler<Unit>& tieSettler() { return settler; }

private:
    Text<Unit> keptKeyText(const KeyedRecord& record) const {
        return text.substr(record.offset + (record.tie >> 32), record.tie & 0xFFFFFFFFU);
    }

    std::string_view build(Text<Unit> record) {
        scratch.clear();
        builder.appendKeys(record, scratch);
        return {store.keep(scratch), scratch.size()};
    }

    static void setKey(KeyedRecord& record, std::string_view key) {
        record.key = key.data();
        record.keyLength = narrowed(key.size());
    }

    Text<Unit> text;
    RecordKeyBuilder<Unit> builder;
    LineOrderSettler<Unit> settler;
    KeyStore store;
    std::string scratch;
    std::atomic<bool>& valuesFailed;
    bool byValue;
    std::size_t keyedByValue = 0;
    bool keptRanges;
};

// Records of a large text take many pages: huge ones, as for the whole-line sort.
using Records = std::vector<KeyedRecord, HugePageAllocator<KeyedRecord>>;

KeyedRecord unkeyedRecord(uint64_t prefix, std::size_t start, std::size_t end) {
    return KeyedRecord{prefix, 0, nullptr, start, 0, narrowed(end - start)};
}

// Cuts text[begin, end) as recordsIn counts it and keys each record's prefix as it is cut,
// into out[0, count); returns how many it wrote.
template <typename Unit>
std::size_t cutAndKey(Text<Unit> text, std::size_t begin, std::size_t end, RecordFormat format,
                      KeyedRecord* out, std::size_t count, Worker<Unit>& worker) {
    std::size_t written = 0;
    for (std::size_t start = begin; start < end && written < count;) {
        bool unclosed = false; // never, without csv
        const std::size_t stop = recordEnd(text, start, format, unclosed);
        out[written] = unkeyedRecord(0, start, stop);
        worker.keyPrefix(out[written++]);
        start = stop + 1;
    }
    return written;
}

// The records of a CSV text, unkeyed; none, and the line where it starts, when a record's
// quote is never closed. A record may span lines, so the text is cut in one pass.
template <typename Unit>
Records cutCsvRecords(Text<Unit> text, RecordFormat format, std::optional<std::size_t>& unclosedLine) {
    Records records;
    records.reserve(
        sort_detail::recordsIn(text, 0, text.size(), static_cast<Unit>(format.terminator)));
    for (std::size_t start = 0; start < text.size();) {
        bool unclosed = false;
        const std::size_t end = recordEnd(text, start, format, unclosed);
        if (unclosed) {
            unclosedLine = recordNumberAt(text, start, '\n');
            return {};
        }
        records.push_back(unkeyedRecord(0, start, end));
        start = end + 1;
    }
    return records;
}

template <typename Offset> WordOrder toWordOrder(std::span<const KeyedRecord> records) {
    order_detail::Entries<Offset> entries(records.size());
    for (std::size_t i = 0; i < records.size(); ++i)
        entries[i] = {0, static_cast<Offset>(records[i].offset),
                      static_cast<Offset>(records[i].length)};
    return WordOrder(std::move(entries));
}

// Each record's first key is keyed to a prefix as the record is cut (records that share
// a prefix get their whole keys only when the sort meets them); a large text is cut on two
// threads, each from its half.
// Runs work(parts[i], *workers[i]) for both parts at once, or for the first alone when
// not parallel.
template <typename Unit, typename Work>
void runOnWorkers(const std::span<KeyedRecord> (&parts)[2], std::span<Worker<Unit>*> workers,
                  bool parallel, const Work& work) {
    if (parallel)
        runBoth([&] { work(parts[0], *workers[0]); }, [&] { work(parts[1], *workers[1]); });
    else
        work(parts[0], *workers[0]);
}

// Records keyed by value are keyed again by bytes when not all could be.
template <typename Unit>
void rekeyIfNeeded(const std::span<KeyedRecord> (&parts)[2], std::span<Worker<Unit>*> workers,
                   bool parallel, const std::atomic<bool>& valuesFailed) {
    if (valuesFailed.load())
        runOnWorkers(parts, workers, parallel,
                     [](std::span<KeyedRecord> part, Worker<Unit>& worker) {
                         worker.rekeyByBytes(part);
                     });
}

template <typename Unit>
Records cutRecords(Text<Unit> text, const ComparisonPlan& plan, std::span<Worker<Unit>*> workers,
                   bool parallel, const std::atomic<bool>& valuesFailed,
                   std::optional<std::size_t>& unclosedLine) {
    const RecordFormat format = plan.format;
    if (format.csv) {
        Records records = cutCsvRecords(text, format, unclosedLine);
        const auto key = [&](std::span<KeyedRecord> part, Worker<Unit>& worker) {
            for (KeyedRecord& record : part)
                worker.keyPrefix(record);
        };
        const std::span<KeyedRecord> all(records);
        const std::size_t half = parallel ? all.size() / 2 : all.size();
        const std::span<KeyedRecord> parts[2] = {all.first(half), all.subspan(half)};
        runOnWorkers(parts, workers, parallel, key);
        rekeyIfNeeded(parts, workers, parallel, valuesFailed);
        return records;
    }
    std::size_t cut = text.size();
    if (parallel) {
        bool unclosed = false;
        cut = std::min(recordEnd(text, text.size() / 2, format, unclosed) + 1, text.size());
    }
    Records records;
    const KeyedHalves keyed = keyInHalves(
        records, cut, text.size(),
        [&](std::size_t begin, std::size_t end) {
            return sort_detail::recordsIn(text, begin, end, static_cast<Unit>(format.terminator));
        },
        [&](int worker, std::size_t begin, std::size_t end, KeyedRecord* out, std::size_t count) {
            const std::size_t written = cutAndKey(text, begin, end, format, out, count,
                                                  *workers[static_cast<std::size_t>(worker)]);
            return KeyedPart{written, written};
        },
        [] {});
    const std::span<KeyedRecord> all(records);
    const std::span<KeyedRecord> parts[2] = {all.first(keyed.first.kept),
                                             all.subspan(keyed.first.kept)};
    rekeyIfNeeded(parts, workers, parallel, valuesFailed);
    return records;
}

template <typename Unit>
RecordOrder sortText(Text<Unit> text, const ComparisonPlan& plan, const Collator& table) {
    const bool parallel = text.size() >= parallelThreshold;
    std::atomic<bool> valuesFailed{false};
    Worker<Unit> firstWorker(text, plan, table, valuesFailed);
    std::optional<Worker<Unit>> secondWorker;
    if (parallel)
        secondWorker.emplace(text, plan, table, valuesFailed);
    Worker<Unit>* workerList[2] = {&firstWorker, parallel ? &*secondWorker : &firstWorker};
    const std::span<Worker<Unit>*> workers(workerList);

    std::optional<std::size_t> unclosedLine;
    Records records = cutRecords(text, plan, workers, parallel, valuesFailed, unclosedLine);
    if (unclosedLine)
        return {WordOrder(), unclosedLine};

    const SettleTies settle = [&](std::span<KeyedRecord> run, int worker) {
        if (plan.lastResort == LastResort::position)
            std::sort(run.begin(), run.end(), [](const KeyedRecord& a, const KeyedRecord& b) {
                return a.offset < b.offset;
            });
        else
            workers[static_cast<std::size_t>(worker)]->tieSettler().settle(run);
    };
    const FillKeys fill = [&](std::span<KeyedRecord> run, int worker) {
        workers[static_cast<std::size_t>(worker)]->fillKeys(run);
    };
    sortKeyedRecords(records, settle, parallel, fill);

    if (plan.uniqueByKey) {
        // The position breaks ties, so the first of each run of equal keys is the input's.
        // A record without a key was alone with its prefix, equal to no other.
        const auto last = std::unique(records.begin(), records.end(),
                                      [](const KeyedRecord& a, const KeyedRecord& b) {
                                          return a.key != nullptr && b.key != nullptr &&
                                                 std::string_view(a.key, a.keyLength) ==
                                                     std::string_view(b.key, b.keyLength);
                                      });
        records.erase(last, records.end());
    }
    if (text.size() <= std::numeric_limits<uint32_t>::max())
        return {toWordOrder<uint32_t>(records), std::nullopt};
    return {toWordOrder<uint64_t>(records), std::nullopt};
}

} // namespace

RecordOrder sortRecords(std::string_view text, const ComparisonPlan& plan, const Collator& table) {
    return sortText(text, plan, table);
}

RecordOrder sortRecords(std::u16string_view text, const ComparisonPlan& plan,
                        const Collator& table) {
    return sortText(text, plan, table);
}

} // namespace tartivo::cli
