#include "cli/ComparisonPlan.h"

#include "cli/Options.h"

namespace tartivo::cli {

ComparisonPlan planComparison(const Options& options) {
    ComparisonPlan plan;
    plan.explicitKeys = !options.keyFields.empty();
    // A key without modifiers takes the global ones, as in GNU sort.
    const auto withGlobals = [&options](KeyField key) {
        if (!key.hasModifiers()) {
            key.reverse = options.reverse;
            key.numeric = options.numeric;
            key.dictionary = options.dictionary;
        }
        return key;
    };
    if (plan.explicitKeys) {
        for (const KeyField& key : options.keyFields)
            plan.keys.push_back(withGlobals(key));
    } else {
        plan.keys.push_back(withGlobals(KeyField{}));
    }
    // Without -k, -u keeps identical lines once, which the line order puts side by side.
    plan.uniqueByKey = options.unique && plan.explicitKeys;
    plan.uniqueLines = options.unique && !plan.explicitKeys;
    plan.lastResort = (options.stable && !plan.uniqueLines) || plan.uniqueByKey
                          ? LastResort::position
                          : LastResort::line;
    plan.reverse = options.reverse;
    plan.levels = options.levels;
    plan.separator = options.separator.value_or(options.csv ? U',' : U'\0');
    plan.format = RecordFormat{options.zeroTerminated ? '\0' : '\n', options.csv};
    return plan;
}

} // namespace tartivo::cli
