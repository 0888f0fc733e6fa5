// Reading objects out of a damaged file: nothing read from a page is trusted before it is
// checked, and damage moves the cursor on instead of raising.
#include <unordered_set>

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
class SalvageWalk {
public:
    SalvageWalk(const ChunkedObjectTree& tree, BTreeCursor& cursor) : m_tree(tree), m_cursor(cursor)
    {
    }

    // Reads the cursor's leaf; false (cursor past the end) when it is not a sound leaf.
    bool Start()
    {
        if (m_cursor.Index() < 0 || !Load(m_cursor.Page()))
            return Fail();
        return SettleOnItem(false) == WalkStep::moved;
    }

    ItemBytes Item() const { return NodeView(m_page.Image()).Item(m_cursor.Index()); }

    // To the next item. With checkLinks, a new leaf must name the one before it.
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
        while (m_cursor.Index() >= NodeView(m_page.Image()).Count()) {
            const uint32_t from = m_cursor.Page();
            const uint32_t next = NodeView(m_page.Image()).Next();
            if (next == 0) {
                PutPastEnd(m_cursor);
                return WalkStep::endOfTree;
            }
            if (!Load(next) || (checkLinks && NodeView(m_page.Image()).Prev() != from)) {
                PutPastEnd(m_cursor);
                return WalkStep::damaged;
            }
            m_cursor.SetPosition(next, 0, BTreeCursor::onItem);
        }
        return WalkStep::moved;
    }

    // Reads the page and accepts it only as a well-formed leaf met for the first time (a leaf
    // met again means the chain loops). Offsets that name no page of the file are damage too.
    bool Load(uint32_t offset)
    {
        if (!m_visited.insert(offset).second)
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
                WalkStep step;
                while ((step = walk.Next(false)) == WalkStep::moved &&
                       GetTieValue(walk.Item()) != 0) {
                }
                if (step != WalkStep::moved)
                    walk.Fail();
                return false;
            }
            const ItemBytes data = ChunkData(item);
            if (!data.empty())
                stream.Write(data.data(), static_cast<unsigned>(data.size()));
            const WalkStep step = walk.Next(true);
            if (step == WalkStep::damaged)
                return false;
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
