/*
 * Fills grid rows from the record sets of a text-key tree. ReadRow reads the object the cursor
 * already stands on, while the current-row getters return to the tree through the position kept
 * with the row.
 */
#include "database/lists/index_key_rows.h"

#include <string>

#include "database/storage/text_key_tree.h"

namespace qx {

void IndexKeyRows::Bind(const TextKeyTree* tree, bool withCounts)
{
    m_withCounts = withCounts;
    m_tree = tree;
    m_source.SetTree(tree);
    CursorList::Bind(tree ? &m_source : nullptr, withCounts ? 2 : 1);
    SetColumnAlignment(1, withCounts ? TA_RIGHT : TA_LEFT);
}

void IndexKeyRows::SetTree(const TextKeyTree* tree)
{
    m_tree = tree;
    m_source.SetTree(tree);
    SetSource(tree ? &m_source : nullptr);
}

void IndexKeyRows::ReadRow(RowCursor&, ListRow& row)
{
    ++m_reads;
    RecordSet set;
    if (!m_source.ReadObject(set))
        return;
    row.texts[0] = set.GetName();
    if (m_withCounts)
        row.texts[1] = std::to_string(set.Count());
}

bool IndexKeyRows::ReadCurrent(RecordSet& set)
{
    const int32_t current = CurrentRow();
    // With 5 rows, a current row of 5 is refused before GetRow is asked for it.
    if (current < 0 || !Grid() || current >= Grid()->GetRowCount())
        return false;
    // This moves m_source to the row's position, so the cursor does not stay where it was.
    return m_source.ReadObjectAt(GetRow(current).position, set);
}

bool IndexKeyRows::GetCurrentRecordSet(RecordSet& set)
{
    return ReadCurrent(set);
}

bool IndexKeyRows::GetCurrentItem(CStyledString& out)
{
    RecordSet set;
    if (!ReadCurrent(set))
        return false;
    out = set.GetName();
    return true;
}

} // namespace qx
