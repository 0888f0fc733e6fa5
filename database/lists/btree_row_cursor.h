// BTreeRowCursor: the rows of a grid list taken from the objects of a B-tree (a term index, a
// group tree, the entries of a list file) through a BTreeCursor. Positions are the cursor's
// (leaf page, item index); the generation moves whenever the tree changed since positions were
// taken, so a list never reads a stale position. Counts the cursor moves, for tests and
// benchmarks that check a list reads only what it shows.
#pragma once

#include <cstdint>

#include "database/storage/btree.h"
#include "database/storage/btree_cursor.h"
#include "foundation/grid/list_row_cache.h"
#include "platform/exceptions.h"

namespace qx {

struct RowCursorCounts {
    uint64_t steps = 0; // MoveNext and MovePrev
    uint64_t ends = 0;  // MoveFirst and MoveLast
    uint64_t seeks = 0; // MoveToIndex and IndexOfText
    uint64_t Total() const { return steps + ends + seeks; }
};

class BTreeRowCursor : public RowCursor {
public:
    explicit BTreeRowCursor(const BTree* tree = nullptr) : m_cursor(tree) { Watch(); }

    // Another tree (or none); not owned.
    void SetTree(const BTree* tree);
    const BTree* Tree() const { return m_cursor.Tree(); }
    // The object at the position last moved to (BTreeCursor::ReadObject).
    template <class T> bool ReadObject(T& object) { return m_cursor.ReadObject(object); }
    // The object at a row's position, taken before; false for a row without one or a read that
    // fails.
    template <class T> bool ReadObjectAt(RowPosition position, T& object)
    {
        if (position.page == 0)
            return false;
        try {
            SetPosition(position);
            return ReadObject(object);
        } catch (const CException&) {
            return false;
        }
    }

    int32_t ObjectCount() const override;
    bool MoveFirst() override;
    bool MoveLast() override;
    bool MoveNext() override;
    bool MovePrev() override;
    bool MoveToIndex(int32_t n) override;
    RowPosition GetPosition() const override { return {m_cursor.Page(), m_cursor.Index()}; }
    void SetPosition(RowPosition position) override;
    // Text-key trees only (-1 for others without objects; see BTreeCursor::IndexOfText).
    int32_t IndexOfText(const std::string& text) override;
    uint64_t Generation() const override;

    const RowCursorCounts& Counts() const { return m_counts; }
    void ResetCounts() { m_counts = {}; }

private:
    void Watch() const;

    BTreeCursor m_cursor;
    RowCursorCounts m_counts;
    // What the tree looked like when the generation last moved.
    mutable uint64_t m_changes = 0;
    mutable BTreeHeader m_header;
    mutable uint64_t m_generation = 0;
};

} // namespace qx
