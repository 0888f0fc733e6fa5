// IndexKeyRows: the rows of a list of named record sets (the terms of a term index, the groups
// of a database): column 0 the set's name with its style runs, column 1 (with counts) its
// member count in decimal. The headless part of CIndexKeyListBox.
#pragma once

#include <cstdint>

#include "database/lists/btree_row_cursor.h"
#include "database/record_set.h"
#include "foundation/grid/cursor_list.h"
#include "foundation/grid/grid_notification.h"

namespace qx {

class TextKeyTree;

class IndexKeyRows : public CursorList {
public:
    // The grid must be set (SetGrid) first. The tree (or none) is not owned.
    void Bind(const TextKeyTree* tree, bool withCounts);
    // Shows another tree (or none).
    void SetTree(const TextKeyTree* tree);
    const TextKeyTree* Tree() const { return m_tree; }
    bool WithCounts() const { return m_withCounts; }

    // The current row's record set: false when no row is current or it is not below the row
    // count, or the set cannot be read (damage is caught here: the list only shows).
    bool GetCurrentRecordSet(RecordSet& set);
    // The current row's set name with its runs; false (out unchanged) when none is current or
    // the set cannot be read.
    bool GetCurrentItem(CStyledString& out);

    BTreeRowCursor& Source() { return m_source; }
    // Objects read so far (rows filled), for tests and benchmarks.
    uint64_t ObjectReads() const { return m_reads; }
    void ResetObjectReads() { m_reads = 0; }

protected:
    void ReadRow(RowCursor& cursor, ListRow& row) override;

private:
    bool ReadCurrent(RecordSet& set);

    BTreeRowCursor m_source;
    const TextKeyTree* m_tree = nullptr;
    bool m_withCounts = false;
    uint64_t m_reads = 0;
};

} // namespace qx
