#include "cli/RecordSorting.h"

#include "cli/RecordKeyBuilder.h"
#include "collation/CollationTable.h"
#include "sorting/HugePageAllocator.h"
#include "sorting/SortRecord.h"
#include "sorting/runBoth.h"
#include "sorting/sortKeyedRecords.h"

#include <algorithm>
#include <limits>
#include <numeric>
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

// Orders runs of records equal on every key by the line order, the whole-line sort's:
// the whole line's key (when -k gave other keys; else it is the key already), then the
// shorter line, then UTF-16 code units; -r reverses it. The keys are built here, only for
// records that need them.
template <typename Unit> class LineOrderSettler {
public:
    LineOrderSettler(Text<Unit> text, const ComparisonPlan& plan, CollationTable& table)
        : text(text), plan(plan), table(table) {}

    void settle(std::span<KeyedRecord> run) {
        if (!plan.explicitKeys) {
            settleEqualKeys(run);
            return;
        }
        // By the first bytes of the whole line's key, then runs of equal ones in full.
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
    void settleEqualKeys(std::span<KeyedRecord> run) {
        // The lines of a run lie all over the text: asking for all of them first lets
        // their waits for memory overlap.
        for (const KeyedRecord& record : run)
            __builtin_prefetch(text.data() + record.offset);
        const auto same = [this, &run](const KeyedRecord& r) {
            return recordText(text, r) == recordText(text, run.front());
        };
        if (std::all_of(run.begin() + 1, run.end(), same))
            return; // copies of one line
        keys.clear();
        units.clear();
        keyStarts.assign(1, 0);
        unitStarts.assign(1, 0);
        for (const KeyedRecord& record : run) {
            const std::u16string_view line = decodedUnits(recordText(text, record), buffer, checked);
            if (plan.explicitKeys)
                table.appendSortKey(line, plan.levels, keys);
            units.append(line);
            keyStarts.push_back(keys.size());
            unitStarts.push_back(units.size());
        }
        slots.resize(run.size());
        std::iota(slots.begin(), slots.end(), std::size_t{0});
        std::sort(slots.begin(), slots.end(), [this](std::size_t a, std::size_t b) {
            const int order = compareSortOrder(keyAt(a), unitsAt(a), keyAt(b), unitsAt(b));
            return plan.reverse ? order > 0 : order < 0;
        });
        original.assign(run.begin(), run.end());
        for (std::size_t i = 0; i < run.size(); ++i)
            run[i] = original[slots[i]];
    }

    std::string_view keyAt(std::size_t slot) const {
        return std::string_view(keys).substr(keyStarts[slot], keyStarts[slot + 1] - keyStarts[slot]);
    }
    std::u16string_view unitsAt(std::size_t slot) const {
        return std::u16string_view(units).substr(unitStarts[slot],
                                                 unitStarts[slot + 1] - unitStarts[slot]);
    }

    Text<Unit> text;
    const ComparisonPlan& plan;
    CollationTable& table;
    // Kept from run to run for their capacity.
    std::string keys;
    std::u16string units;
    std::u16string buffer;
    bool checked = true; // when the records were keyed
    std::vector<std::size_t> keyStarts;
    std::vector<std::size_t> unitStarts;
    std::vector<std::size_t> slots;
    std::vector<KeyedRecord> original;
};

template <typename Unit> std::size_t lineNumberAt(Text<Unit> text, std::size_t position) {
    return 1 + static_cast<std::size_t>(std::count(
                   text.begin(), text.begin() + static_cast<std::ptrdiff_t>(position), Unit('\n')));
}

// The records of text, cut by the plan's format; none, and the line where it starts, when
// a CSV record's quote is never closed.
// Records of a large text take many pages: huge ones, as for the whole-line sort.
using Records = std::vector<KeyedRecord, HugePageAllocator<KeyedRecord>>;

template <typename Unit>
Records cutRecords(Text<Unit> text, RecordFormat format,
                                    std::optional<std::size_t>& unclosedLine) {
    Records records;
    records.reserve(static_cast<std::size_t>(
                        std::count(text.begin(), text.end(), static_cast<Unit>(format.terminator))) +
                    1);
    for (std::size_t start = 0; start < text.size();) {
        bool unclosed = false;
        const std::size_t end = recordEnd(text, start, format, unclosed);
        if (unclosed) {
            unclosedLine = lineNumberAt(text, start);
            return {};
        }
        records.push_back(KeyedRecord{0, 0, nullptr, start, 0, narrowed(end - start)});
        start = end + 1;
    }
    return records;
}

// Builds the keys of records into `keys`, which then holds them.
template <typename Unit>
void keyRecords(Text<Unit> text, std::span<KeyedRecord> records, const ComparisonPlan& plan,
                CollationTable& table, std::string& keys, bool& wellFormed) {
    RecordKeyBuilder builder(plan, table);
    std::u16string buffer;
    // The line order settles ties by the whole line's key: its first bytes are taken here,
    // where the line is at hand, so that most ties are settled without it.
    const bool lineKeyPrefix = plan.explicitKeys && plan.lastResort == LastResort::line;
    std::vector<std::size_t> starts(records.size() + 1);
    for (std::size_t i = 0; i < records.size(); ++i) {
        starts[i] = keys.size();
        const std::u16string_view units = decodedUnits(recordText(text, records[i]), buffer, wellFormed);
        builder.appendKeys(units, keys);
        records[i].tie = lineKeyPrefix ? table.sortKeyPrefix(units, plan.levels) : 0;
    }
    starts.back() = keys.size();
    // Only now that the buffer has stopped growing can records point into it.
    for (std::size_t i = 0; i < records.size(); ++i) {
        records[i].key = keys.data() + starts[i];
        records[i].keyLength = narrowed(starts[i + 1] - starts[i]);
        records[i].prefix = keyPrefixOf({records[i].key, records[i].keyLength});
    }
}

template <typename Offset> WordOrder toWordOrder(std::span<const KeyedRecord> records) {
    order_detail::Entries<Offset> entries(records.size());
    for (std::size_t i = 0; i < records.size(); ++i)
        entries[i] = {0, static_cast<Offset>(records[i].offset),
                      static_cast<Offset>(records[i].length)};
    return WordOrder(std::move(entries));
}

template <typename Unit>
RecordOrder sortText(Text<Unit> text, const ComparisonPlan& plan, CollationTable& table) {
    std::optional<std::size_t> unclosedLine;
    Records records = cutRecords(text, plan.format, unclosedLine);
    if (unclosedLine)
        return {WordOrder(), unclosedLine, true};

    const bool parallel = text.size() >= parallelThreshold;
    const std::span<KeyedRecord> all(records);
    std::string keys;
    std::string secondKeys;
    CollationTable copy = parallel ? table : CollationTable(); // the second thread's
    bool wellFormed = true;
    if (parallel) {
        const std::size_t half = records.size() / 2;
        bool secondWellFormed = true;
        runBoth([&] { keyRecords(text, all.first(half), plan, table, keys, wellFormed); },
                [&] {
                    keyRecords(text, all.subspan(half), plan, copy, secondKeys, secondWellFormed);
                });
        wellFormed &= secondWellFormed;
    } else {
        keyRecords(text, all, plan, table, keys, wellFormed);
    }
    if (!wellFormed)
        return {WordOrder(), std::nullopt, false};

    LineOrderSettler<Unit> firstSettler(text, plan, table);
    LineOrderSettler<Unit> secondSettler(text, plan, copy);
    const SettleTies settle = [&](std::span<KeyedRecord> run, int worker) {
        if (plan.lastResort == LastResort::position)
            std::sort(run.begin(), run.end(), [](const KeyedRecord& a, const KeyedRecord& b) {
                return a.offset < b.offset;
            });
        else
            (worker == 0 ? firstSettler : secondSettler).settle(run);
    };
    sortKeyedRecords(all, settle, parallel);

    if (plan.uniqueByKey) {
        // The position breaks ties, so the first of each run of equal keys is the input's.
        const auto last = std::unique(records.begin(), records.end(),
                                      [](const KeyedRecord& a, const KeyedRecord& b) {
                                          return std::string_view(a.key, a.keyLength) ==
                                                 std::string_view(b.key, b.keyLength);
                                      });
        records.erase(last, records.end());
    }
    if (text.size() <= std::numeric_limits<uint32_t>::max())
        return {toWordOrder<uint32_t>(records), std::nullopt, true};
    return {toWordOrder<uint64_t>(records), std::nullopt, true};
}

} // namespace

RecordOrder sortRecords(std::string_view text, const ComparisonPlan& plan, CollationTable& table) {
    return sortText(text, plan, table);
}

RecordOrder sortRecords(std::u16string_view text, const ComparisonPlan& plan,
                        CollationTable& table) {
    return sortText(text, plan, table);
}

} // namespace tartivo::cli
