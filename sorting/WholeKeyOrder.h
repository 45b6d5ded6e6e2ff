#pragma once

#include "collation/IdenticalLevel.h"
#include "sorting/sortByKeyPieces.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tartivo {

// Orders runs of records in the total order (compareSortOrder) by keys built here, once a
// record: the keys of a run that is still tied after its first pieces. Kept from run to
// run for the capacity of its buffers.
template <typename Record> class WholeKeyOrder {
public:
    // Orders `run`, whose keys agree in their first `known` bytes: unitsOf(record) gives a
    // record's UTF-16 units (valid until it is called again), appendKey(units, out) appends
    // its key; an appendKey that appends nothing leaves the units alone to decide.
    template <typename UnitsOf, typename AppendKey>
    void sort(std::span<Record> run, std::size_t known, UnitsOf unitsOf, AppendKey appendKey) {
        original.assign(run.begin(), run.end());
        keys.clear();
        units.clear();
        keyStarts.assign(1, 0);
        unitStarts.assign(1, 0);
        for (const Record& record : original) {
            const std::u16string_view word = unitsOf(record);
            appendKey(word, keys);
            units.append(word);
            keyStarts.push_back(keys.size());
            unitStarts.push_back(units.size());
        }
        keyed.resize(run.size());
        for (std::size_t slot = 0; slot < run.size(); ++slot)
            keyed[slot] = Keyed{0, slot};
        // Copies of one word go on to their keys' ends too: telling them apart at every
        // step would compare whole words again, which on long words that share a long start
        // costs time quadratic in their length.
        sortByKeyPieces(std::span<Keyed>(keyed), known,
                        WholeKeyPieces{[this](const Keyed& k) { return keyOf(k.slot); }},
                        [this](std::span<Keyed> ended) {
                            std::sort(
                                ended.begin(), ended.end(), [this](const Keyed& a, const Keyed& b) {
                                    return compareSortOrder(keyOf(a.slot), unitsAt(a.slot),
                                                            keyOf(b.slot), unitsAt(b.slot)) < 0;
                                });
                        });
        for (std::size_t i = 0; i < run.size(); ++i)
            run[i] = original[keyed[i].slot];
    }

private:
    struct Keyed {
        uint64_t prefix;
        std::size_t slot;
    };

    std::string_view keyOf(std::size_t slot) const {
        return std::string_view(keys).substr(keyStarts[slot],
                                             keyStarts[slot + 1] - keyStarts[slot]);
    }
    std::u16string_view unitsAt(std::size_t slot) const {
        return std::u16string_view(units).substr(unitStarts[slot],
                                                 unitStarts[slot + 1] - unitStarts[slot]);
    }

    std::vector<Record> original;
    std::string keys;
    std::u16string units;
    std::vector<std::size_t> keyStarts;
    std::vector<std::size_t> unitStarts;
    std::vector<Keyed> keyed;
};

} // namespace tartivo
