#include "database/storage/btree_split.h"

#include <utility>

#include "database/storage/btree_node.h"

namespace qx {
namespace {

// At the end of the tree, where keys tend to arrive in rising order, the middle leaf of a
// three-way split is left about two thirds full so the next run of inserts has room.
constexpr int kEndMiddleTarget = 1355;

class Fills {
public:
    explicit Fills(const std::vector<int>& fills) : m_prefix(fills.size() + 1, 0)
    {
        for (size_t i = 0; i < fills.size(); ++i)
            m_prefix[i + 1] = m_prefix[i] + fills[i];
    }
    size_t Size() const { return m_prefix.size() - 1; }
    int Item(size_t i) const { return m_prefix[i + 1] - m_prefix[i]; }
    int Sum(size_t from, size_t to) const { return m_prefix[to] - m_prefix[from]; }

    // Items from `from` (before `limit`) that a node takes while its fill stays <= target.
    size_t TakeUpTo(size_t from, size_t limit, int target) const
    {
        size_t i = from;
        while (i < limit && Sum(from, i + 1) <= target)
            ++i;
        return i - from;
    }

    // Leaves: every node non-empty and within the capacity.
    bool LeavesFit(const std::vector<size_t>& counts) const
    {
        size_t at = 0;
        for (size_t count : counts) {
            if (count == 0 || Sum(at, at + count) > kLeafCapacity)
                return false;
            at += count;
        }
        return at == Size();
    }
    // Branches: one item goes up between nodes; every node within the capacity.
    bool BranchesFit(const std::vector<size_t>& counts) const
    {
        size_t at = 0;
        for (size_t k = 0; k < counts.size(); ++k) {
            if (at + counts[k] > Size() || Sum(at, at + counts[k]) > kBranchCapacity)
                return false;
            at += counts[k] + (k + 1 < counts.size() ? 1 : 0);
        }
        return at == Size();
    }

private:
    std::vector<int> m_prefix;
};

std::vector<size_t> AnyLeafCut(const Fills& f, int nodes)
{
    // Fills are positive, so a node's fill grows with its count. For a left count, the one
    // middle count worth trying is the smallest that leaves the right node within the capacity;
    // once the left node is over, every larger one is too. Linear: a run of chunks too large
    // for three nodes asks this of every item pair before it is halved.
    const size_t n = f.Size();
    size_t tail = n; // the first item the right node can start at
    while (tail > 0 && f.Sum(tail - 1, n) <= kLeafCapacity)
        --tail;
    for (size_t a = 1; a < n && f.Sum(0, a) <= kLeafCapacity; ++a) {
        if (nodes == 2) {
            if (a >= tail)
                return {a, n - a};
            continue;
        }
        const size_t b = tail > a ? tail - a : 1;
        if (a + b < n && f.Sum(a, a + b) <= kLeafCapacity)
            return {a, b, n - a - b};
    }
    return {};
}

std::vector<size_t> AnyBranchCut(const Fills& f, int nodes)
{
    const size_t n = f.Size();
    for (size_t a = 0; a < n; ++a) {
        if (nodes == 2) {
            if (f.BranchesFit({a, n - a - 1}))
                return {a, n - a - 1};
            continue;
        }
        for (size_t b = 0; a + b + 2 <= n; ++b)
            if (f.BranchesFit({a, b, n - a - b - 2}))
                return {a, b, n - a - b - 2};
    }
    return {};
}

std::vector<size_t> TwoLeaves(const Fills& f, int target)
{
    const size_t n = f.Size();
    const size_t left = f.TakeUpTo(0, n - 1, target); // never the last item
    std::vector<size_t> counts{left, n - left};
    return f.LeavesFit(counts) ? counts : std::vector<size_t>{};
}

std::vector<size_t> TwoBranches(const Fills& f, int target)
{
    // The left node takes items while its fill plus the next item stays below the target;
    // that next item goes up.
    const size_t n = f.Size();
    size_t i = 0;
    int fill = 0;
    while (i < n && fill + f.Item(i) < target)
        fill += f.Item(i++);
    if (i >= n)
        return {};
    std::vector<size_t> counts{i, n - i - 1};
    return f.BranchesFit(counts) ? counts : std::vector<size_t>{};
}

} // namespace

std::vector<size_t> FirstLeafCut(const std::vector<int>& fills, int nodes)
{
    return AnyLeafCut(Fills(fills), nodes);
}

std::vector<size_t> SplitLeafItems(const std::vector<int>& fills, int freeLeft, int freeRight,
                                   bool rightIsLast)
{
    const Fills f(fills);
    const size_t n = f.Size();
    if (n < 2)
        return {};
    for (int target : {kLeafCapacity - (freeLeft + freeRight) / 2, kLeafCapacity})
        if (auto counts = TwoLeaves(f, target); !counts.empty())
            return counts;
    const int balanced = kLeafCapacity - (freeLeft + freeRight + kLeafCapacity) / 3;
    std::vector<std::pair<int, int>> targets;
    if (rightIsLast)
        targets = {{kLeafCapacity, kEndMiddleTarget}};
    else
        targets = {{balanced, balanced}};
    targets.emplace_back(kLeafCapacity, kLeafCapacity);
    for (auto [leftTarget, middleTarget] : targets) {
        const size_t left = f.TakeUpTo(0, n - 1, leftTarget);
        const size_t middle = f.TakeUpTo(left, n - 1, middleTarget);
        std::vector<size_t> counts{left, middle, n - left - middle};
        if (f.LeavesFit(counts))
            return counts;
    }
    return AnyLeafCut(f, 3);
}

std::vector<size_t> SplitBranchItems(const std::vector<int>& fills, int freeLeft, int freeRight,
                                     int storedCount)
{
    const Fills f(fills);
    const size_t n = f.Size();
    if (auto counts = TwoBranches(f, kBranchCapacity - (freeLeft + freeRight) / 2); !counts.empty())
        return counts;

    const int target = kBranchCapacity - (freeLeft + freeRight + kBranchCapacity) / 3;
    int counter = storedCount;
    size_t i = 0;
    std::vector<size_t> counts;
    for (int node = 0; node < 2; ++node) {
        const size_t from = i;
        int fill = 0;
        // Never past the capacity, whatever the target says.
        while (i < n && fill < target && counter > 4 && fill + f.Item(i) <= kBranchCapacity) {
            fill += f.Item(i++);
            --counter;
        }
        counts.push_back(i - from);
        ++i; // goes up as a separator
        --counter;
    }
    if (i <= n) {
        counts.push_back(n - i);
        if (f.BranchesFit(counts))
            return counts;
    }
    if (auto cut = AnyBranchCut(f, 2); !cut.empty())
        return cut;
    return AnyBranchCut(f, 3);
}

std::vector<size_t> BalanceLeafItems(const std::vector<int>& fills, int freeLeft, int freeRight)
{
    const Fills f(fills);
    if (f.Size() < 2)
        return {};
    for (int target : {kLeafCapacity - (freeLeft + freeRight) / 2, kLeafCapacity})
        if (auto counts = TwoLeaves(f, target); !counts.empty())
            return counts;
    return AnyLeafCut(f, 2);
}

std::vector<size_t> BalanceBranchItems(const std::vector<int>& fills, int freeLeft, int freeRight)
{
    const Fills f(fills);
    if (auto counts = TwoBranches(f, kBranchCapacity - (freeLeft + freeRight) / 2); !counts.empty())
        return counts;
    return AnyBranchCut(f, 2);
}

} // namespace qx
