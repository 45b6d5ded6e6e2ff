#include "cli/RunMerge.h"

#include <algorithm>

namespace tartivo::cli {

namespace {

// A tournament of losers over the sources: each record costs about log2(k) comparisons,
// and only along one path from a leaf to the root. Most are of prefixes; a source's keys
// are built when its record first meets an equal prefix, once for that record.
class LoserTree {
public:
    LoserTree(const std::vector<MergeSource*>& sources, const PrefixTies& ties)
        : sources(sources), ties(ties), live(sources.size(), true), prefixes(sources.size(), 0),
          keys(sources.size()), keyed(sources.size(), false), tree(sources.size(), 0) {}

    std::string start() {
        std::string failure;
        for (std::size_t i = 0; i < sources.size(); ++i) {
            if (failure = load(i); !failure.empty())
                return failure;
        }
        winner = build(1);
        return {};
    }

    // The source of the least record, or none when all are spent.
    bool empty() const { return sources.empty() || !live[winner]; }
    const MergeSource& least() const { return *sources[winner]; }
    uint64_t leastPrefix() const { return prefixes[winner]; }

    std::string advance() {
        if (std::string failure = load(winner); !failure.empty())
            return failure;
        // Replay from the winner's leaf to the root.
        std::size_t current = winner;
        for (std::size_t node = (winner + sources.size()) / 2; node > 0; node /= 2) {
            if (before(tree[node], current))
                std::swap(tree[node], current);
        }
        winner = current;
        return {};
    }

private:
    std::string load(std::size_t i) {
        std::string failure;
        live[i] = sources[i]->next(failure);
        if (live[i])
            prefixes[i] = sources[i]->prefix();
        keyed[i] = false;
        return failure;
    }

    const std::string& keysOf(std::size_t i) {
        if (const std::string* built = sources[i]->builtKeys())
            return *built;
        if (!keyed[i]) {
            keys[i].clear();
            ties.buildKeys(sources[i]->line(), keys[i]);
            keyed[i] = true;
        }
        return keys[i];
    }

    bool before(std::size_t a, std::size_t b) {
        if (!live[a] || !live[b])
            return live[a];
        if (prefixes[a] != prefixes[b])
            return prefixes[a] < prefixes[b];
        int order = keysOf(a).compare(keysOf(b));
        if (order == 0)
            order = ties.tieBreak(sources[a]->line(), sources[b]->line());
        return order < 0 || (order == 0 && a < b);
    }

    // The winner below `node` in an implicit tree whose leaves are k..2k-1; losers stay.
    std::size_t build(std::size_t node) {
        const std::size_t k = sources.size();
        if (node >= k)
            return node - k;
        const std::size_t left = build(2 * node);
        const std::size_t right = build(2 * node + 1);
        const bool leftWins = before(left, right);
        tree[node] = leftWins ? right : left;
        return leftWins ? left : right;
    }

    const std::vector<MergeSource*>& sources;
    const PrefixTies& ties;
    std::vector<bool> live;
    std::vector<uint64_t> prefixes;
    std::vector<std::string> keys;
    std::vector<bool> keyed;
    std::vector<std::size_t> tree;
    std::size_t winner = 0;
};

} // namespace

std::string mergeSources(const std::vector<MergeSource*>& sources, const PrefixTies& ties,
                         const MergeEmit& emit) {
    if (sources.empty())
        return {};
    LoserTree tree(sources, ties);
    std::string failure = tree.start();
    while (failure.empty() && !tree.empty()) {
        failure = emit(tree.leastPrefix(), tree.least().line());
        if (failure.empty())
            failure = tree.advance();
    }
    return failure;
}

} // namespace tartivo::cli
