// Reading objects out of a damaged file: nothing read from a page is trusted before it is
// checked, and damage moves the cursor on instead of raising.
#include <algorithm>
#include <unordered_set>
#include <vector>

#include "database/storage/chunked_object_tree.h"
#include "database/storage/storage_damage.h"
#include "database/storage/stream_file.h"
#include "foundation/files/file_services.h"
#include "foundation/messages/error_reports.h"

namespace qx {
namespace {

enum class WalkStep { moved, endOfTree, damaged };

void PutPastEnd(BTreeCursor& cursor)
{
    cursor.SetPosition(0, 0, BTreeCursor::afterLast);
}

} // namespace

// The walk of one salvage: the cursor, the leaf it is in, and the checks of every leaf reached.
// Leaves are taken along their chain; where the chain ends or breaks at a damaged leaf, the
// walk goes on with the leaf that follows in the order the tree's branches give, so a damaged
// leaf loses only the objects it holds.
class SalvageWalk {
public:
    SalvageWalk(const ChunkedObjectTree& tree, BTreeCursor& cursor) : m_tree(tree), m_cursor(cursor)
    {
    }

    // Reads the cursor's leaf (or, when it is damaged, the next sound one); false (cursor past
    // the end) when there is none.
    bool Start()
    {
        if (m_cursor.Index() < 0)
            return Fail();
        if (!Load(m_cursor.Page())) {
            const uint32_t after = LeafAfter(m_cursor.Page());
            if (after == 0)
                return Fail();
            m_cursor.SetPosition(after, 0, BTreeCursor::onItem);
        }
        return SettleOnItem(false) == WalkStep::moved;
    }

    ItemBytes Item() const { return NodeView(m_page.Image()).Item(m_cursor.Index()); }

    // To the next item. With checkLinks, a new leaf must name the one before it. `damaged`
    // when a damaged leaf was passed over: the cursor then rests on the first item after it
    // (or past the end).
    WalkStep Next(bool checkLinks)
    {
        m_cursor.SetPosition(m_cursor.Page(), m_cursor.Index() + 1, BTreeCursor::onItem);
        return SettleOnItem(checkLinks);
    }

    bool Fail()
    {
        PutPastEnd(m_cursor);
        return false;
    }

private:
    // Moves on through leaves until the cursor's index names an item.
    WalkStep SettleOnItem(bool checkLinks)
    {
        bool passedDamage = false;
        while (m_cursor.Index() >= NodeView(m_page.Image()).Count()) {
            const uint32_t from = m_cursor.Page();
            const uint32_t next = NodeView(m_page.Image()).Next();
            if (next != 0 && Load(next) &&
                (!checkLinks || NodeView(m_page.Image()).Prev() == from)) {
                m_cursor.SetPosition(next, 0, BTreeCursor::onItem);
                continue;
            }
            // The chain ends here or breaks: the branches may know a leaf after this one.
            passedDamage = passedDamage || next != 0;
            const uint32_t after = LeafAfter(from);
            if (after == 0) {
                PutPastEnd(m_cursor);
                return passedDamage ? WalkStep::damaged : WalkStep::endOfTree;
            }
            passedDamage = true;
            m_cursor.SetPosition(after, 0, BTreeCursor::onItem);
        }
        return passedDamage ? WalkStep::damaged : WalkStep::moved;
    }

    // The first sound leaf not yet met that follows `leaf` in the branches' order (the first
    // of all when `leaf` is not among them), loaded; 0 when there is none.
    uint32_t LeafAfter(uint32_t leaf)
    {
        if (m_leaves.empty())
            CollectLeaves(m_tree.Header().root, m_tree.Header().height, 0);
        auto it = std::find(m_leaves.begin(), m_leaves.end(), leaf);
        it = it == m_leaves.end() ? m_leaves.begin() : std::next(it);
        for (; it != m_leaves.end(); ++it)
            if (Load(*it))
                return *it;
        return 0;
    }

    // The leaves under the node at `offset`, `height` levels above them, in key order; damaged
    // branches and loops are left out.
    void CollectLeaves(uint32_t offset, uint16_t height, int depth)
    {
        if (offset == 0 || height == 0 || depth > kMaxLevels || !m_branches.insert(offset).second)
            return;
        if (height == 1) {
            m_leaves.push_back(offset);
            return;
        }
        std::vector<uint32_t> children;
        try {
            const PageRef page = m_tree.GetPage(offset);
            const NodeView node(page.Image());
            if (node.Type() != kBranchNode)
                return;
            node.Validate(m_tree.File()->DamagePath(), offset);
            for (int i = 0; i <= node.Count(); ++i)
                children.push_back(node.ChildAt(i));
        } catch (const CDatabaseDamageException&) {
            return;
        }
        for (const uint32_t child : children)
            CollectLeaves(child, static_cast<uint16_t>(height - 1), depth + 1);
    }

    // Reads the page and accepts it only as a well-formed leaf met for the first time (a leaf
    // met again means the chain loops). Offsets that name no page of the file are damage too.
    bool Load(uint32_t offset)
    {
        if (offset == 0 || !m_visited.insert(offset).second)
            return false;
        PageRef page;
        try {
            page = m_tree.GetPage(offset);
            const NodeView node(page.Image());
            if (node.Type() != kLeafNode || node.Slot(0) != kLeafItemsAt || node.Count() < 0 ||
                node.Free() < 0 || node.Free() > kLeafCapacity)
                return false;
            node.Validate(m_tree.File()->DamagePath(), offset);
        } catch (const CDatabaseDamageException&) {
            return false;
        }
        page.Buffer()->checked = true;
        m_page = std::move(page);
        return true;
    }

    const ChunkedObjectTree& m_tree;
    BTreeCursor& m_cursor;
    PageRef m_page;
    std::unordered_set<uint32_t> m_visited;
    std::unordered_set<uint32_t> m_branches;
    std::vector<uint32_t> m_leaves; // in key order, once a chain has ended or broken
};

bool ChunkedObjectTree::SalvageObjectInto(CObject& fresh, BTreeCursor& cursor, Bytes& mainKey) const
{
    if (cursor.State() != BTreeCursor::onItem || cursor.Page() == 0 || !File())
        return false;
    try {
        SalvageWalk walk(*this, cursor);
        if (!walk.Start())
            return false;
        const ItemBytes first = walk.Item();
        mainKey.assign(first.begin(), first.begin() + MainKeyLength(first));
        CStreamFile stream;
        for (uint32_t expected = 0;; ++expected) {
            const ItemBytes item = walk.Item();
            const int order = ComparePrimaryKeys(item, mainKey);
            if (order > 0)
                break;
            const bool whole = MainKeyLength(item) + kChunkFieldsLength <= item.size();
            if (order < 0 || !whole || GetTieValue(item) != expected) {
                // Damage: on to the next object's first chunk.
                while (walk.Next(false) != WalkStep::endOfTree &&
                       cursor.State() == BTreeCursor::onItem && GetTieValue(walk.Item()) != 0) {
                }
                return false;
            }
            const ItemBytes data = ChunkData(item);
            if (!data.empty())
                stream.Write(data.data(), static_cast<unsigned>(data.size()));
            const WalkStep step = walk.Next(true);
            if (step == WalkStep::damaged) {
                // Its rest may have been on the damaged leaf: a chunk of it after the damage
                // says so, and a cut image does not load below.
                if (cursor.State() == BTreeCursor::onItem &&
                    ComparePrimaryKeys(walk.Item(), mainKey) == 0)
                    return false;
                break;
            }
            if (step == WalkStep::endOfTree)
                break;
        }
        if (stream.GetLength() == 0)
            return true;
        stream.SeekToBegin();
        try {
            SerializeToFile(fresh, stream, true);
        } catch (const CException&) {
            return false;
        }
        return true;
    } catch (const CException& e) {
        ReportException(e);
        return false;
    }
}

} // namespace qx
