#include "cli/ComparisonPlan.h"

#include "cli/Options.h"
#include "tartivo/Collator.h"

namespace tartivo::cli {

namespace {

// The collator for each key, one per distinct pair of options (V and d), built once (at
// most three besides the table).
std::vector<std::shared_ptr<const Collator>> keyCollators(const std::vector<KeyField>& keys,
                                                          const Collator& table) {
    // The table itself where a key asks for no other option (held, not owned).
    std::vector<std::shared_ptr<const Collator>> made{
        std::shared_ptr<const Collator>(std::shared_ptr<const Collator>(), &table)};
    std::vector<std::shared_ptr<const Collator>> collators;
    for (const KeyField& key : keys) {
        CollatorOptions wanted = table.options();
        wanted.numeric = key.version;
        wanted.dictionaryOrder = key.dictionary;
        std::shared_ptr<const Collator> found;
        for (const auto& collator : made) {
            const CollatorOptions has = collator->options();
            if (has.numeric == wanted.numeric && has.dictionaryOrder == wanted.dictionaryOrder)
                found = collator;
        }
        if (!found) {
            found = std::make_shared<const Collator>(table.withOptions(wanted));
            made.push_back(found);
        }
        collators.push_back(std::move(found));
    }
    return collators;
}

} // namespace

ComparisonPlan planComparison(const Options& options, const Collator& table,
                              const RandomKeyHash& randomHash) {
    ComparisonPlan plan;
    // Keys without modifiers took the global ones as the options were read.
    if (!options.keyFields.empty())
        plan.keys = options.keyFields;
    else
        plan.keys.push_back(options.globalOrdering);
    plan.collators = keyCollators(plan.keys, table);
    plan.keysOtherThanLine = !options.keyFields.empty() || ordersBeyondText(plan.keys[0]) ||
                             plan.keys[0].skipStartBlanks;
    // On the plain whole line, -u keeps identical lines once, which the line order puts side
    // by side; with other keys, the first of each run of records with equal keys.
    plan.uniqueByKey = options.unique && plan.keysOtherThanLine;
    plan.uniqueLines = options.unique && !plan.keysOtherThanLine;
    plan.lastResort = (options.stable && !plan.uniqueLines) || plan.uniqueByKey
                          ? LastResort::position
                          : LastResort::line;
    plan.reverse = options.reverse;
    plan.levels = options.levels;
    plan.separator = options.separator;
    if (!plan.separator && options.csv)
        plan.separator = U',';
    plan.format = RecordFormat{options.zeroTerminated ? '\0' : '\n', options.csv};
    plan.randomHash = randomHash;
    return plan;
}

} // namespace tartivo::cli
