/*
 * Holds the state of a record list without drawing it: the record set, its sort order and
 * direction, the current row and the highlighted records. The selection is kept as record numbers,
 * not rows, so it survives a new order. A new set or order passes through TakeList, which renews
 * the sorted list and its cursor, and KeepPosition then finds the current row again. User moves
 * reach OnRowChanged, which applies the selection rule according to the mouse state and keys,
 * while moves made by the model itself run under m_quiet and change no selection there.
 */
#include "database/lists/record_list_model.h"

#include <algorithm>

#include "database/db_database.h"
#include "database/db_document.h"
#include "database/db_header.h"
#include "database/db_index_set.h"
#include "database/lists/record_list_arithmetic.h"
#include "database/storage/btree_cursor.h"

namespace qx {

namespace {

// Sets a flag for a scope and puts back what it was.
class FlagScope {
public:
    explicit FlagScope(bool& flag) : m_flag(flag), m_was(flag) { m_flag = true; }
    // Restoring the earlier value rather than false lets scopes nest: SetRowQuietly ends its own
    // scope inside ShowSet, which must stay quiet.
    ~FlagScope() { m_flag = m_was; }
    FlagScope(const FlagScope&) = delete;
    FlagScope& operator=(const FlagScope&) = delete;

private:
    bool& m_flag;
    bool m_was;
};

} // namespace

RecordListModel::RecordListModel() = default;
RecordListModel::~RecordListModel() = default;

void RecordListModel::SetColumns(const std::vector<RecordListColumn>& columns)
{
    m_columns.assign(columns.begin(),
                     columns.begin() + std::min<size_t>(columns.size(), kRecordListColumns));
    if (m_grid)
        m_grid->SetColumnCount(ColumnCount());
    ClearCache();
}

const RecordListColumn& RecordListModel::Column(int32_t index) const
{
    return m_columns.at(static_cast<size_t>(index));
}

std::vector<RecordListColumn> RecordListModel::ColumnsOf(const RecordListLayout& layout)
{
    std::vector<RecordListColumn> columns;
    // Positions count shown columns only: with the default layout, list column 0 is Author, which
    // is layout column 1.
    for (int i = 0; i < kLayoutColumns; ++i)
        if (layout.IsShown(i))
            columns.push_back({layout.GetHeading(i), static_cast<uint8_t>(layout.GetFieldCode(i))});
    return columns;
}

// --- Set and order

void RecordListModel::TakeList()
{
    ClearCache();
    // The cursor is built on the list's pointer, so it must be replaced whenever the list is.
    // Without a document both get null.
    m_list.Reset(m_doc ? m_doc->Sorts().GetSortIndex(m_order, m_listSet) : nullptr);
    m_cursor = SortedRecordCursor(m_list.Get());
}

void RecordListModel::CheckOrder()
{
    if (m_doc && !m_doc->Sorts().PrepareSortIndex(m_order, m_listSet))
        m_order = kRecordListDefaultOrder;
}

void RecordListModel::SetOrder(unsigned order, bool ascending)
{
    // The range is checked first because the number is then used to prepare an index. m_order must
    // be set before TakeList, which reads it.
    if (order >= kSortIndexCount)
        order = kRecordListDefaultOrder;
    if (m_doc && !m_doc->Sorts().PrepareSortIndex(order, m_listSet))
        order = kRecordListDefaultOrder;
    m_order = order;
    m_ascending = ascending;
    TakeList();
}

// Needs a grid; callers check for it. The press state is dropped because row numbers now stand for
// other records. CheckOrder goes before TakeList since it may fall back to the default order.
void RecordListModel::TakeSet(const RecordSet& set)
{
    ClearCache();
    m_listSet.AssignMembers(set);
    m_grid->SetRowCount(m_listSet.Count());
    m_mouse = ListMouseState::idle;
    CheckOrder();
    TakeList();
}

// Starts afresh: row 0 becomes current and its record the only one highlighted. An empty set ends
// with row 0, record -1 and no selection. The selection hook is not called.
void RecordListModel::ShowSet(const RecordSet& set)
{
    if (!m_grid)
        return;
    GridRedrawLock lock(*m_grid);
    FlagScope quiet(m_quiet);
    m_selection.Clear();
    TakeSet(set);
    m_currentRow = 0;
    m_currentRecord = -1;
    if (RowCount() == 0)
        return;
    SetRowQuietly(0);
    if (m_currentRecord >= 0)
        m_selection.Add(m_currentRecord);
    RepaintAll();
}

void RecordListModel::RebuildFromSet(const RecordSet& set)
{
    if (!m_grid)
        return;
    GridRedrawLock lock(*m_grid);
    FlagScope quiet(m_quiet);
    TakeSet(set);
    // Records that left the set must leave the selection too, before KeepPosition looks for a
    // highlighted row.
    m_selection.IntersectWith(m_listSet);
    KeepPosition(false);
}

void RecordListModel::Refresh()
{
    if (!m_grid)
        return;
    GridRedrawLock lock(*m_grid);
    FlagScope quiet(m_quiet);
    ClearCache();
    KeepPosition(true);
    RepaintAll();
}

// Picks the row to stand on after the rows changed: the current record's new row if it is still
// highlighted, else the first highlighted row, else the old row index. A refresh with no current
// record leaves the selection alone and only resets the position.
void RecordListModel::KeepPosition(bool refresh)
{
    const int32_t count = RowCount();
    if (count == 0 || (refresh && m_currentRecord < 0)) {
        m_currentRow = 0;
        m_currentRecord = -1;
        return;
    }
    const int32_t top = m_grid->GetTopRow();
    int32_t row = -1;
    if (m_currentRecord >= 0 && m_selection.Contains(m_currentRecord))
        row = CountBefore(m_currentRecord);
    if (row < 0 && m_selection.Count() > 0)
        row = FirstSelectedRow();
    if (row >= 0) {
        SetRowQuietly(row);
    } else {
        // Nothing highlighted (the current record may be gone): the same row index, or the
        // last row, and only its record highlighted.
        m_selection.Clear();
        // With row 9 current and 7 rows left, row 6 is taken.
        SetRowQuietly(std::clamp(m_currentRow, 0, count - 1));
        if (m_currentRecord >= 0)
            m_selection.Add(m_currentRecord);
    }
    // The top row read before the move is put back, so moving the current row does not scroll the
    // list.
    m_grid->SetTopRow(top);
    RepaintAll();
}

int32_t RecordListModel::FirstSelectedRow()
{
    const int32_t first = m_cursor.MoveToNth(0, m_listSet, m_ascending);
    if (first < 0)
        return -1;
    if (m_selection.Contains(first))
        return 0;
    // The cursor stands on row 0, so the number of rows it steps over is the row number of the
    // record found.
    const int32_t passed = m_cursor.StepToMember(m_listSet, m_selection, m_ascending);
    return passed > 0 ? passed : -1;
}

bool RecordListModel::HeadingClick(int32_t column)
{
    if (!m_doc || !m_grid || column < 0 || column >= ColumnCount())
        return false;
    const uint8_t code = m_columns[static_cast<size_t>(column)].code;
    const DBIndexSet& indexes = m_doc->GetDatabase().GetIndexes();
    const SortSpec& current = indexes.GetSortSpec(m_order);
    // The list is already sorted by this column first, so only the direction flips and the order
    // hook is not called.
    if (current.keyCount >= 1 && current.keys[0].keyCode == code) {
        m_ascending = !m_ascending;
        Refresh();
        return true;
    }
    // Pushed in order number sequence, so the index found is itself the order number.
    std::vector<SortSpec> definitions;
    for (unsigned i = 0; i < kSortIndexCount; ++i)
        definitions.push_back(indexes.GetSortSpec(i));
    const std::optional<unsigned> found =
        FindHeadingOrder(definitions, WantedHeadingOrder(current, code));
    if (!found) {
        if (m_hooks.onBeep)
            m_hooks.onBeep();
        return false;
    }
    // On failure nothing has been assigned yet, so the list keeps its order and direction.
    if (!m_doc->Sorts().PrepareSortIndex(*found, m_listSet))
        return false;
    m_order = *found;
    m_ascending = true;
    TakeList();
    Refresh();
    if (m_hooks.onOrderChosen)
        m_hooks.onOrderChosen(m_order);
    return true;
}

// --- Current row

void RecordListModel::SetRowQuietly(int32_t row)
{
    {
        FlagScope quiet(m_quiet);
        // A notification sent during this call reaches OnRowChanged while quiet and only records
        // the row. The assignments below set the same values if none is sent.
        m_grid->SetCurrentRow(row);
    }
    m_currentRow = row;
    m_currentRecord = GetRow(row).record;
}

void RecordListModel::SetRowWithRule(int32_t row, int32_t keyState)
{
    // OnRowChanged sets this flag. If the grid did not notify during the call, the rule is run
    // here, so it is applied once either way.
    m_rowNotified = false;
    m_grid->SetCurrentRow(row);
    if (!m_rowNotified)
        OnRowChanged(row, keyState);
}

void RecordListModel::MoveToRow(int32_t row)
{
    if (!m_grid || row < 0 || row >= RowCount())
        return;
    // Makes OnRowChanged highlight only this row, whatever key state the grid's notification
    // carries.
    FlagScope navigating(m_navigating);
    SetRowWithRule(row, 0);
}

void RecordListModel::OnRowChanged(int32_t row, int32_t keyState)
{
    m_rowNotified = true;
    if (m_quiet) {
        m_currentRow = std::max(row, 0);
        m_currentRecord = GetRow(row).record;
        return;
    }
    if (RowCount() == 0 || row < 0 || row >= RowCount())
        return;
    // m_currentRow must still be the previous row here, because ExtendSelectionFromRow and
    // DragSelectTo measure from it; it is updated after the switch. A row change after a drag and
    // drop leaves the selection as it is. The first change after an armed press follows the keys,
    // and later ones select by dragging.
    switch (m_mouse) {
    case ListMouseState::dropped:
        m_mouse = ListMouseState::idle;
        break;
    case ListMouseState::dragging:
        DragSelectTo(row);
        break;
    default:
        if (m_navigating)
            SelectOnly(row);
        else if (keyState & 2)
            ExtendSelectionFromRow(row);
        else if (keyState & 1)
            ToggleRow(row);
        else
            SelectOnly(row);
        if (m_mouse == ListMouseState::armed)
            m_mouse = ListMouseState::dragging;
    }
    m_currentRow = row;
    m_currentRecord = GetRow(row).record;
    if (m_hooks.onSelectionChanged)
        m_hooks.onSelectionChanged();
}

// --- Mouse

void RecordListModel::OnRowButton(int32_t row, bool down, int32_t keyState)
{
    if (RowCount() == 0)
        return;
    if (!down) {
        m_mouse = ListMouseState::idle;
        return;
    }
    // A press on an unhighlighted row only arms the mouse and sets the anchor; the row change that
    // follows does the highlighting. A press on a highlighted row offers the drag first, while all
    // highlighted records are still selected.
    if (!IsRowSelected(row)) {
        m_mouse = ListMouseState::armed;
        m_pressedKeys = keyState;
        m_anchor = row;
        return;
    }
    const bool dragged = m_hooks.tryDrag && m_hooks.tryDrag();
    m_mouse = dragged ? ListMouseState::dropped : ListMouseState::idle;
    if (!dragged)
        m_pressedKeys = 0;
}

void RecordListModel::OnRowButtonAgain(int32_t row)
{
    if (!m_grid || RowCount() == 0 || row < 0 || row >= RowCount())
        return;
    const bool dragged = m_hooks.tryDrag && m_hooks.tryDrag();
    m_mouse = dragged ? ListMouseState::dropped : ListMouseState::idle;
    // After a drag the dropped state is used up here and the selection stays; otherwise the row
    // becomes the only one highlighted.
    SetRowWithRule(row, 0);
}

// --- Selection

void RecordListModel::RepaintRow(int32_t row)
{
    if (m_grid)
        m_grid->RepaintRow(row);
}

void RecordListModel::RepaintAll()
{
    if (m_grid)
        m_grid->RepaintAll();
}

bool RecordListModel::IsRowSelected(int32_t row)
{
    const int32_t record = GetRow(row).record;
    return record >= 0 && m_selection.Contains(record);
}

void RecordListModel::SelectRow(int32_t row)
{
    const int32_t record = GetRow(row).record;
    if (record < 0)
        return;
    m_selection.Add(record);
    RepaintRow(row);
}

void RecordListModel::DeselectRow(int32_t row)
{
    const int32_t record = GetRow(row).record;
    if (record < 0)
        return;
    m_selection.Remove(record);
    RepaintRow(row);
}

void RecordListModel::ToggleRow(int32_t row)
{
    if (IsRowSelected(row))
        DeselectRow(row);
    else
        SelectRow(row);
}

void RecordListModel::SelectOnly(int32_t row)
{
    const int32_t record = GetRow(row).record;
    if (record < 0)
        return;
    if (m_selection.Count() != 1 || !m_grid) {
        m_selection.Clear();
        m_selection.Add(record);
        RepaintAll();
        return;
    }
    // One row highlighted: only it and the new row are repainted.
    const int32_t top = m_grid->GetTopRow();
    // Only visible rows are searched; if the old row is scrolled out of view, there is nothing to
    // repaint for it.
    const int32_t end = std::min(RowCount(), top + m_grid->GetVisibleRowCount());
    int32_t old = -1;
    for (int32_t r = std::max(top, 0); r < end && old < 0; ++r)
        if (IsRowSelected(r))
            old = r;
    // Cleared before the old row is repainted, so that it is drawn without its highlight.
    m_selection.Clear();
    if (old >= 0)
        RepaintRow(old);
    m_selection.Add(record);
    RepaintRow(row);
}

void RecordListModel::SelectRows(int32_t first, int32_t last, bool select)
{
    first = std::max(first, 0);
    last = std::min(last, RowCount() - 1);
    if (first > last)
        return;
    // A few rows: read through the cache and repainted one by one. More (Shift+End in a
    // large list): the records are stepped over without reading them, then all repainted.
    if (last - first < kRecordListCacheRows) {
        for (int32_t r = first; r <= last; ++r) {
            if (select)
                SelectRow(r);
            else
                DeselectRow(r);
        }
        return;
    }
    ForEachRecordInRows(first, last, [this, select](int32_t record) {
        if (select)
            m_selection.Add(record);
        else
            m_selection.Remove(record);
    });
    RepaintAll();
}

// Adds the rows passed, without the starting one: from row 5 to 8 adds 6 to 8, from 5 to 2 adds 2
// to 4. Staying on the same row gives an empty range, which SelectRows ignores.
void RecordListModel::ExtendSelectionFromRow(int32_t row)
{
    const int32_t from = m_currentRow;
    if (row > from)
        SelectRows(from + 1, row, true);
    else
        SelectRows(row, from - 1, true);
}

void RecordListModel::DragSelectTo(int32_t row)
{
    const DragSelectRange range = DragSelectStep(m_anchor, m_currentRow, row);
    SelectRows(range.first, range.last, range.select);
}

void RecordListModel::ClearSelection()
{
    m_selection.Clear();
    RepaintAll();
}

void RecordListModel::SelectAll()
{
    // Copies the list's set, so no row has to be read. The current row does not move.
    m_selection.AssignMembers(m_listSet);
    RepaintAll();
}

void RecordListModel::ToggleMark(int32_t row, CView* sender)
{
    // A row without a record gives -1, and then nothing is toggled or broadcast.
    const int32_t record = GetRow(row).record;
    if (!m_doc || record < 0)
        return;
    DatabaseIndexDoor::ToggleMark(m_doc->GetDatabase(), record);
    m_doc->BroadcastUpdate(sender, kHintMarkedSetChanged, nullptr);
}

} // namespace qx
