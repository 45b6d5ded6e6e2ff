#include "cli/RunMerge.h"

#include "sorting/sortByKeyPieces.h"

#include <algorithm>
#include <cstdint>

namespace tartivo::cli {

namespace {

// A tournament of losers over the sources: each record costs about log2(k) key
// comparisons, and only along one path from a leaf to the root.
class LoserTree {
public:
    LoserTree(const std::vector<MergeSource*>& sources, const TieBreak& tieBreak)
        : sources(sources), tieBreak(tieBreak), live(sources.size(), true),
          prefixes(sources.size(), 0), tree(sources.size(), 0) {}

    std::string start() {
        for (std::size_t i = 0; i < sources.size(); ++i) {
            if (std::string failure = load(i); !failure.empty())
                return failure;
        }
        winner = build(1);
        return {};
    }

    // The source of the least record, or none when all are spent.
    bool empty() const { return sources.empty() || !live[winner]; }
    MergeSource& least() const { return *sources[winner]; }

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
            prefixes[i] = keyPrefixOf(sources[i]->keys()); // most comparisons end there
        return failure;
    }

    bool before(std::size_t a, std::size_t b) const {
        if (!live[a] || !live[b])
            return live[a];
        if (prefixes[a] != prefixes[b])
            return prefixes[a] < prefixes[b];
        int order = sources[a]->keys().compare(sources[b]->keys());
        if (order == 0)
            order = tieBreak(sources[a]->line(), sources[b]->line());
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
    const TieBreak& tieBreak;
    std::vector<bool> live;
    std::vector<uint64_t> prefixes;
    std::vector<std::size_t> tree;
    std::size_t winner = 0;
};

} // namespace

std::string mergeSources(const std::vector<MergeSource*>& sources, const TieBreak& tieBreak,
                         const MergeEmit& emit) {
    if (sources.empty())
        return {};
    LoserTree tree(sources, tieBreak);
    std::string failure = tree.start();
    while (failure.empty() && !tree.empty()) {
        const MergeSource& least = tree.least();
        failure = emit(least.keys(), least.line());
        if (failure.empty())
            failure = tree.advance();
    }
    return failure;
}

} // namespace tartivo::cli
