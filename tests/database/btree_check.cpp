/*
 * Checks a B-tree by one depth-first walk from the root, followed by comparisons against what the
 * walk collected. The walk tests each node and the key range it inherits from its parent, and
 * records node offsets per level and the item total. Those records are then compared with the
 * sibling links, the header and, last, the leaf count index. The walk has to come first because
 * the later steps trust its left-to-right order. The first failure ends the run and its text is
 * returned.
 */
#include "tests/database/btree_check.h"
#include "database/storage/leaf_count_index.h"

#include <optional>
#include <unordered_set>
#include <vector>

#include "database/storage/btree.h"

namespace qx {
namespace {

using Bytes = std::vector<uint8_t>;

// Good for one run: the levels, seen nodes and item total accumulate and are not reset.
class Checker {
public:
    explicit Checker(const BTree& tree) : m_tree(tree) {}

    std::string Run()
    {
        const BTreeHeader& h = m_tree.Header();
        if (h.root == 0) {
            if (h.height != 0 || h.firstLeaf != 0 || h.lastLeaf != 0 || h.itemCount != 0)
                return "empty tree with a non-empty header";
            // No levels were collected here, so an index that has entries fails against zero
            // leaves.
            return LeafCountsMatch();
        }
        // Height sizes m_levels, which Walk indexes by depth, so it is bounded before the resize.
        if (h.height == 0 || h.height > kMaxLevels)
            return "bad height " + std::to_string(h.height);
        m_levels.resize(h.height);
        Bytes maxKey;
        if (!Walk(h.root, 0, nullptr, nullptr, maxKey))
            return m_error;
        // Children are visited left to right, so each level lists its nodes in key order. For
        // offsets A, B, C, node B must link back to A and on to C, while the outer links of A and
        // C must be 0.
        for (size_t depth = 0; depth < m_levels.size(); ++depth) {
            const std::vector<uint32_t>& level = m_levels[depth];
            for (size_t i = 0; i < level.size(); ++i) {
                PageRef page = m_tree.GetNode(level[i]);
                const NodeView node(page.Image());
                if (node.Prev() != (i == 0 ? 0 : level[i - 1]) ||
                    node.Next() != (i + 1 == level.size() ? 0 : level[i + 1]))
                    return "level " + std::to_string(depth) + " chain broken at node " +
                           std::to_string(level[i]);
            }
        }
        if (m_levels[0].size() != 1)
            return "more than one node at the root level";
        // Walk accepts a branch with no separators and one child, so that case is caught here for
        // the root.
        if (m_levels.size() > 1 && m_levels[1].size() < 2)
            return "a branch root with a single child";
        const std::vector<uint32_t>& leaves = m_levels.back();
        if (h.firstLeaf != leaves.front() || h.lastLeaf != leaves.back())
            return "header's first or last leaf is wrong";
        if (h.itemCount != m_items)
            return "item count " + std::to_string(h.itemCount) + " but " + std::to_string(m_items) +
                   " items";
        return LeafCountsMatch();
    }

private:
    bool Fail(std::string what, uint32_t offset)
    {
        m_error = what + " (node " + std::to_string(offset) + ")";
        return false;
    }

    // Returns a copy of the key bytes, clamped to the item so that an overlong key length cannot
    // read past it.
    Bytes KeyOf(ItemBytes item) const
    {
        const uint32_t length = m_tree.GetKeyLength(item);
        return Bytes(item.begin(), item.begin() + std::min<size_t>(length, item.size()));
    }

    // Walks the subtree at offset; every key must lie in (lower, upper]. Answers its largest key.
    bool Walk(uint32_t offset, size_t depth, const Bytes* lower, const Bytes* upper, Bytes& maxKey)
    {
        if (offset == 0)
            return Fail("missing child", offset);
        // Recorded before descending, so a child pointer leading back to an ancestor ends the walk
        // instead of recursing forever.
        if (!m_seen.insert(offset).second)
            return Fail("node reached twice", offset);
        m_levels[depth].push_back(offset);
        PageRef page = m_tree.GetNode(offset);
        const NodeView node(page.Image());
        const bool leafLevel = depth + 1 == m_levels.size();
        if (node.IsLeaf() != leafLevel)
            return Fail("node type does not match its level", offset);
        const int count = node.Count();
        // Slot(count) is where the items end. With one 11-byte item they end at 25 and the
        // directory starts at 2044, so bytes 25 to 2043 must be zero.
        for (uint32_t at = node.Slot(count);
             at < kSlotDirectoryEnd - 2 * static_cast<uint32_t>(count); ++at)
            if (page.Image()[at] != 0)
                return Fail("bytes after the items are not zero", offset);
        if (page.Image()[1] != 0)
            return Fail("byte 1 is not zero", offset);

        // Starting from the exclusive lower bound lets the first key be tested like the rest; on
        // the tree's left edge there is none.
        std::optional<Bytes> previous;
        if (lower)
            previous = *lower;
        if (leafLevel) {
            if (count == 0)
                return Fail("empty leaf", offset);
            for (int j = 0; j < count; ++j) {
                const ItemBytes item = node.Item(j);
                if (m_tree.GetItemLength(item) != item.size())
                    return Fail("item length does not match the directory", offset);
                if (previous && m_tree.CompareKeys(item, *previous) <= 0)
                    return Fail("items out of order", offset);
                previous = KeyOf(item);
            }
            // Items are already known to rise, so testing the last one covers the whole leaf.
            if (upper && m_tree.CompareKeys(node.Item(count - 1), *upper) > 0)
                return Fail("item above its separator", offset);
            m_items += static_cast<uint64_t>(count);
            maxKey = *previous;
            return true;
        }
        // A node with count separators has count + 1 children. Within (0, 30], separators 10 and
        // 20 give the children (0, 10], (10, 20] and (20, 30]; the last inherits the parent's
        // upper bound.
        for (int j = 0; j <= count; ++j) {
            Bytes childMax;
            const Bytes* childUpper = upper;
            Bytes separator;
            if (j < count) {
                const ItemBytes key = node.Key(j);
                separator.assign(key.begin(), key.end());
                if (previous && m_tree.CompareKeys(separator, *previous) <= 0)
                    return Fail("separators out of order", offset);
                childUpper = &separator;
            }
            if (!Walk(node.ChildAt(j), depth + 1, previous ? &*previous : nullptr, childUpper,
                      childMax))
                return false;
            // Stricter than the range check: a separator left too high after a removal would still
            // bound its child, but fails here.
            if (j < count && childMax != separator)
                return Fail("separator is not its child's largest key", offset);
            previous = j < count ? separator : childMax;
        }
        maxKey = *previous;
        return true;
    }

    std::string LeafCountsMatch()
    {
        const LeafCountIndex* index = m_tree.GetLeafCountIndex();
        if (!index || index->IsEmpty())
            return {};
        const std::vector<uint32_t> none;
        const std::vector<uint32_t>& leaves = m_levels.empty() ? none : m_levels.back();
        const auto& entries = index->Entries();
        // One kept in memory covers the chain only as far as lookups have needed.
        if (index->InMemory() ? entries.size() > leaves.size() : entries.size() != leaves.size())
            return "leaf count index has " + std::to_string(entries.size()) + " entries for " +
                   std::to_string(leaves.size()) + " leaves";
        // The size check above keeps i within leaves, so a shorter in-memory index is compared as
        // a prefix of the chain.
        for (size_t i = 0; i < entries.size(); ++i) {
            PageRef page = m_tree.GetNode(leaves[i]);
            const LeafCountIndex::Entry expected{leaves[i],
                                                 m_tree.CountObjectsInLeaf(NodeView(page.Image()))};
            if (!(entries[i] == expected))
                return "leaf count index entry " + std::to_string(i) + " is wrong";
        }
        return {};
    }

    const BTree& m_tree;
    // Node offsets by depth: the root at 0, the leaves last.
    std::vector<std::vector<uint32_t>> m_levels;
    std::unordered_set<uint32_t> m_seen;
    uint64_t m_items = 0;
    std::string m_error;
};

} // namespace

std::string CheckBTree(const BTree& tree)
{
    return Checker(tree).Run();
}

} // namespace qx
