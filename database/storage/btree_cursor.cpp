/*
 * Moves a cursor over the leaf chain of a B-tree object by object, where an object is a run of
 * items sharing a main key and starting at tie value 0. The tree does the single steps through
 * Advance and StepBack, which update the cursor in place; the code here decides when to stop.
 * Nodes are fetched again from the stored page and index after each step, so no page is held
 * between calls. Walks that step item by item carry a budget taken from the header's item count,
 * which turns an endless chain into a damage error.
 */
#include "database/storage/btree_cursor.h"
#include "database/storage/leaf_count_index.h"

#include <algorithm>

#include "database/storage/btree.h"
#include "database/storage/storage_damage.h"

namespace qx {
namespace {

// A walk makes at most as many item moves as the tree has items; more means its leaf chain
// loops (a damaged file), which would otherwise never end.
class MoveBudget {
public:
    explicit MoveBudget(const BTree& tree)
        : m_tree(tree), m_left(uint64_t{tree.Header().itemCount} + 1)
    {
    }
    void Spend()
    {
        if (m_left-- == 0)
            ThrowDamage(m_tree.File() ? m_tree.File()->DamagePath() : std::filesystem::path(),
                        "leaf chain loops");
    }

private:
    const BTree& m_tree;
    uint64_t m_left;
};

} // namespace

bool BTreeCursor::OnExistingItem() const
{
    // The index may equal the leaf's item count after a seek beyond its last key, so a nonzero
    // page alone does not prove there is an item to read.
    if (!m_tree || m_page == 0 || m_index < 0)
        return false;
    PageRef page = m_tree->GetNode(m_page);
    const NodeView node(page.Image());
    return node.IsLeaf() && m_index < node.Count();
}

std::vector<uint8_t> BTreeCursor::GetKey() const
{
    if (!OnExistingItem())
        return {};
    PageRef page = m_tree->GetNode(m_page);
    const ItemBytes item = NodeView(page.Image()).Item(m_index);
    // A damaged item may claim a key longer than itself; the clamp keeps the copy inside the
    // item's bytes.
    const uint32_t length =
        std::min<uint32_t>(m_tree->GetKeyLength(item), static_cast<uint32_t>(item.size()));
    return std::vector<uint8_t>(item.begin(), item.begin() + length);
}

bool BTreeCursor::MoveFirst()
{
    if (!m_tree)
        return false;
    // Relies on the header alone: no page is read here, so a damaged first leaf shows up only when
    // the item is used.
    const uint32_t first = m_tree->Header().firstLeaf;
    if (first == 0) {
        SetPosition(0, 0, beforeFirst);
        return false;
    }
    SetPosition(first, 0, onItem);
    return true;
}

bool BTreeCursor::MoveLast()
{
    if (!m_tree)
        return false;
    const uint32_t last = m_tree->Header().lastLeaf;
    if (last == 0) {
        SetPosition(0, 0, afterLast);
        return false;
    }
    int count;
    {
        PageRef page = m_tree->GetNode(last);
        count = NodeView(page.Image()).Count();
    }
    if (count <= 0) {
        SetPosition(0, 0, afterLast);
        return false;
    }
    SetPosition(last, count - 1, onItem);
    // The last item may be a late chunk. With tie values 0, 1 in one leaf and 2, 3 in the last,
    // the walk starts at 3 and steps back across the leaf boundary to 0.
    MoveBudget budget(*m_tree);
    for (;;) {
        budget.Spend();
        PageRef page = m_tree->GetNode(m_page);
        if (m_tree->GetTieValue(NodeView(page.Image()).Item(m_index)) == 0)
            return true;
        if (!m_tree->StepBack(*this))
            return false;
    }
}

bool BTreeCursor::MoveNext()
{
    if (!m_tree || m_page == 0)
        return false;
    MoveBudget budget(*m_tree);
    if (!OnExistingItem()) {
        // Past the last item of its leaf (a seek beyond every key): the next item, if any.
        while (m_tree->Advance(*this)) {
            budget.Spend();
            if (OnExistingItem()) {
                m_state = onItem;
                return true;
            }
        }
        return false;
    }
    // A copy of the key, since the cursor leaves this item while later ones are still compared
    // with it.
    const std::vector<uint8_t> key = GetKey();
    while (m_tree->Advance(*this)) {
        budget.Spend();
        PageRef page = m_tree->GetNode(m_page);
        const int order = m_tree->ComparePrimaryKeys(NodeView(page.Image()).Item(m_index), key);
        // Equal main keys are further chunks of the same object and are skipped. The budget starts
        // anew with each call, so a loop spread over several calls is caught by this order check
        // instead.
        if (order < 0)
            ThrowKeysOutOfOrder();
        if (order > 0) {
            m_state = onItem;
            return true;
        }
    }
    return false;
}

bool BTreeCursor::MovePrev()
{
    if (!m_tree || m_page == 0)
        return false;
    const std::vector<uint8_t> key = GetKey();
    MoveBudget budget(*m_tree);
    while (m_tree->StepBack(*this)) {
        budget.Spend();
        PageRef page = m_tree->GetNode(m_page);
        const ItemBytes item = NodeView(page.Image()).Item(m_index);
        if (m_tree->GetTieValue(item) == 0) {
            // Equality is allowed: from a later chunk, the first tie value 0 met is that of the
            // same object. Off an item the key is empty and there is nothing to compare.
            if (!key.empty() && m_tree->ComparePrimaryKeys(item, key) > 0)
                ThrowKeysOutOfOrder();
            m_state = onItem;
            return true;
        }
    }
    return false;
}

void BTreeCursor::ThrowKeysOutOfOrder() const
{
    ThrowDamage(m_tree->File() ? m_tree->File()->DamagePath() : std::filesystem::path(),
                "objects out of key order along the leaf chain");
}

bool BTreeCursor::MoveToIndex(uint32_t n)
{
    if (!m_tree)
        return false;
    if (LeafCountIndex* index = m_tree->GetLeafCountIndex()) {
        uint32_t page = 0;
        int32_t item = 0;
        if (!index->FindNth(n, page, item))
            return false;
        SetPosition(page, item, onItem);
        return true;
    }
    // Walks with a separate cursor, so a failed search leaves this one where it was.
    BTreeCursor walk(m_tree);
    if (!walk.MoveFirst())
        return false;
    uint32_t seen = 0;
    MoveBudget budget(*m_tree);
    do {
        budget.Spend();
        PageRef page = m_tree->GetNode(walk.m_page);
        // The count rises only on items with tie value 0, and is compared before it rises: for n =
        // 2, the first two objects take it to 2 and the third matches.
        if (m_tree->GetTieValue(NodeView(page.Image()).Item(walk.m_index)) == 0 && seen++ == n) {
            SetPosition(walk.m_page, walk.m_index, onItem);
            return true;
        }
    } while (m_tree->Advance(walk));
    return false;
}

uint32_t BTreeCursor::CountObjectsBefore() const
{
    if (!m_tree || m_page == 0)
        return 0;
    uint32_t count = 0;
    // Every leaf holds an item, so a chain longer than the item count has a loop.
    uint32_t leaves = 0;
    for (uint32_t leaf = m_tree->Header().firstLeaf;
         leaf != 0 && leaves++ <= m_tree->Header().itemCount;) {
        PageRef page = m_tree->GetNode(leaf);
        const NodeView node(page.Image());
        if (leaf == m_page) {
            // The item at the cursor is not counted, and an index past the end is cut to the
            // leaf's count. With tie values 0, 1, 0, 1, index 2 gives 1 and index 3 gives 2.
            const int end = std::min(m_index, node.Count());
            for (int j = 0; j < end; ++j)
                if (m_tree->GetTieValue(node.Item(j)) == 0)
                    ++count;
            return count;
        }
        count += m_tree->CountObjectsInLeaf(node);
        leaf = node.Next();
    }
    return count;
}

} // namespace qx
