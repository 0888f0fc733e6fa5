#include "database/storage/btree_split.h"

#include <gtest/gtest.h>

#include <numeric>
#include <random>
#include <vector>

#include "database/storage/btree_node.h"

namespace qx::test {
namespace {

// Every cut in order, the first that fits.
std::vector<size_t> FirstCutByTrying(const std::vector<int>& fills, int nodes)
{
    const size_t n = fills.size();
    const auto fits = [&](size_t from, size_t to) {
        return from < to &&
               std::accumulate(fills.begin() + static_cast<long>(from),
                               fills.begin() + static_cast<long>(to), 0) <= kLeafCapacity;
    };
    for (size_t a = 1; a < n; ++a) {
        if (nodes == 2) {
            if (fits(0, a) && fits(a, n))
                return {a, n - a};
            continue;
        }
        for (size_t b = 1; a + b < n; ++b)
            if (fits(0, a) && fits(a, a + b) && fits(a + b, n))
                return {a, b, n - a - b};
    }
    return {};
}

// Random pairs of leaves and runs: small and large items, near and past what nodes hold.
TEST(BTreeSplitTest, FirstLeafCutIsTheFirstCutThatFits)
{
    std::mt19937 random(5);
    const int largest[] = {4, 40, 200, 778, 1500, 2100};
    for (int round = 0; round < 3000; ++round) {
        const int top = largest[round % 6];
        std::vector<int> fills(random() % 60);
        for (int& fill : fills)
            fill = 3 + static_cast<int>(random() % static_cast<uint32_t>(top));
        if (round % 7 == 0 && !fills.empty())
            fills[random() % fills.size()] = kLeafCapacity; // one item fills a node
        for (const int nodes : {2, 3})
            ASSERT_EQ(FirstLeafCut(fills, nodes), FirstCutByTrying(fills, nodes))
                << "round " << round << " nodes " << nodes;
    }
}

} // namespace
} // namespace qx::test
