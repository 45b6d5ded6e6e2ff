#pragma once

#include "sorting/KeyedRecord.h"
#include "sorting/sortByKeyPieces.h"

#include <cstdint>
#include <functional>
#include <span>
#include <string_view>

namespace tartivo {

// Orders records whose runs of equal keys the caller settles: settleTies(run, worker) is
// called for each run of two or more records with equal keys, worker 0 or 1 telling which
// thread calls it.
using SettleTies = std::function<void(std::span<KeyedRecord>, int)>;

// Builds keys on demand: fillKeys(run, worker) sets the key of every record of the run
// (records with alike keys may share one), which must stay in place until the sort ends.
using FillKeys = std::function<void(std::span<KeyedRecord>, int)>;

// Sorts records by their keys as unsigned bytes, a proper prefix first, with the prefix
// radix sort; on two threads with `parallel`. Prefixes must hold the keys' first bytes.
// With fillKeys, records may come without keys (null) and with prefixes that only need to
// agree with the keys' order (records with different prefixes have different keys, in
// that order): only runs of records with equal prefixes have their keys built, and a
// record alone with its prefix keeps none.
void sortKeyedRecords(std::span<KeyedRecord> records, const SettleTies& settleTies,
                      bool parallel, const FillKeys& fillKeys = {});

} // namespace tartivo
