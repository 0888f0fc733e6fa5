// RecordListModel: the headless part of the record list control (CRecordListBox). It shows
// the records of one record set in one of the database's sort orders, one row per record and
// up to six columns of field text, and keeps the highlighted records as a set of its own.
//
// Rows are read on demand into a cache of 100 (row n in slot n mod 100) through a cursor on
// the sorted list of the current order: a row next to a cached one is one cursor step from
// it, any other is counted from the nearer end of the list. A row whose record cannot be
// found or read is remembered as read (record -1, or the texts filled so far), so a repaint
// never tries it again, and the failure goes to the onReadFailure hook, which the window
// shows after the paint, never inside it.
//
// The model drives a grid through GridOperations (row count, current and top rows, redraw,
// repainting rows). The grid's current-row notification comes back as OnRowChanged; the
// model's own moves of the current row apply the selection rule themselves when the grid
// does not call back (a grid without a window never does).
#pragma once

#include <array>
#include <cstdint>
#include <exception>
#include <functional>
#include <string>
#include <vector>

#include "database/index/sorted_record_cursor.h"
#include "database/lists/record_list_layout.h"
#include "database/record_set.h"
#include "foundation/grid/grid_operations.h"
#include "foundation/styled_string.h"

namespace qx {

class DBDocument;
class DBRecord;
class CView;

inline constexpr int kRecordListColumns = 6;
inline constexpr int32_t kRecordListCacheRows = 100;
inline constexpr unsigned kRecordListDefaultOrder = 0;
inline constexpr const char* kUnknownWorkformName = "<Unknown>";

// Mouse states of the selection rule.
enum class ListMouseState : int32_t { idle = 0, armed = 1, dragging = 2, dropped = 3 };

struct RecordListColumn {
    std::string heading;
    uint8_t code = 0;
    bool operator==(const RecordListColumn&) const = default;
};

struct RecordListRow {
    int32_t row = -1; // -1: an empty slot
    std::array<CStyledString, kRecordListColumns> texts;
    uint32_t page = 0; // where the cursor stood on this row's record
    int32_t item = 0;
    int32_t record = -1; // -1: no record (not found)
    void Empty();
};

// What went wrong while a row was read; shown once, after the paint.
struct RowReadFailure {
    int32_t row = -1;
    int32_t record = -1;    // -1 when the cursor found no record for the row
    unsigned messageId = 0; // a message of the string table, or 0
    std::string text;       // an exception's own text when messageId is 0
    // The exception itself, for the program's failure reports (damage closes the database).
    std::exception_ptr failure;
};

struct RecordListHooks {
    std::function<void(const RowReadFailure&)> onReadFailure;
    // The current row changed (the window posts its selection-change event).
    std::function<void()> onSelectionChanged;
    // A heading click found no matching order.
    std::function<void()> onBeep;
    // A heading click switched to another order: the database's current order becomes it.
    std::function<void(unsigned order)> onOrderChosen;
    // A press on a highlighted row: starts dragging the highlighted records; true when a
    // drag took place.
    std::function<bool()> tryDrag;
    // Around counting rows from an end (long for large lists): the window shows a wait cursor.
    std::function<void(bool busy)> onBusy;
};

class RecordListModel {
public:
    RecordListModel();
    ~RecordListModel();
    RecordListModel(const RecordListModel&) = delete;
    RecordListModel& operator=(const RecordListModel&) = delete;

    // The grid (not owned) and the document (not owned); set both before showing a set.
    void SetGrid(GridOperations* grid) { m_grid = grid; }
    GridOperations* Grid() const { return m_grid; }
    void SetDocument(DBDocument* doc) { m_doc = doc; }
    DBDocument* Document() const { return m_doc; }
    RecordListHooks& Hooks() { return m_hooks; }

    // --- Columns: up to six (heading, code); the grid gets their count.
    void SetColumns(const std::vector<RecordListColumn>& columns);
    int32_t ColumnCount() const { return static_cast<int32_t>(m_columns.size()); }
    const RecordListColumn& Column(int32_t index) const;
    // The shown columns of a layout, in its order.
    static std::vector<RecordListColumn> ColumnsOf(const RecordListLayout& layout);

    // --- The set shown.
    // A new set: cache emptied, rows = its count, selection cleared, the order checked for it
    // (order 0 when it cannot be prepared), row 0 current and, with rows, the only one
    // highlighted. Redrawing is off meanwhile.
    void ShowSet(const RecordSet& set);
    // The set after a change (records added, changed or deleted; a group changed): the
    // selection keeps the records still in it and the position is kept (KeepPosition).
    void RebuildFromSet(const RecordSet& set);
    // After a change of order or columns: the cache emptied and the position kept.
    void Refresh();
    const RecordSet& ListSet() const { return m_listSet; }
    int32_t RowCount() const { return m_listSet.Count(); }

    // --- Order.
    // Prepares order n for the list set (order 0 when that fails) and takes its sorted list.
    // Does not refresh the rows.
    void SetOrder(unsigned order, bool ascending);
    unsigned Order() const { return m_order; }
    bool Ascending() const { return m_ascending; }
    // A heading click on column `column`: reverses the direction when the order's first key
    // is the column's code, else switches to the first definition that starts with it (see
    // FindHeadingOrder), prepared for the list set; beeps when none matches. True when the
    // rows changed.
    bool HeadingClick(int32_t column);

    // --- Rows.
    // Row n (an empty row outside 0 to count - 1).
    const RecordListRow& GetRow(int32_t n);
    // The row of a record in the list, -1 when it is not shown.
    int32_t RowOfRecord(int32_t record);
    // The first row at or after the text (the order's first key) in the list's direction;
    // the last row when no row follows it; -1 when the list is empty.
    int32_t RowOfText(const std::string& text);

    // --- Current row.
    int32_t CurrentRow() const { return m_currentRow; }
    int32_t CurrentRecord() const { return m_currentRecord; }
    // Moves the current row as a navigation command does: the row becomes the only one
    // highlighted. Rows outside the list are ignored.
    void MoveToRow(int32_t row);
    // The grid's current row changed to `row` with the key state (kGridKeyCtrl,
    // kGridKeyShift): the selection rule, then the row and its record become current.
    void OnRowChanged(int32_t row, int32_t keyState);
    void SetNavigating(bool on) { m_navigating = on; }

    // --- Mouse.
    void OnRowButton(int32_t row, bool down, int32_t keyState);
    void OnRowButtonAgain(int32_t row);
    ListMouseState MouseState() const { return m_mouse; }
    int32_t AnchorRow() const { return m_anchor; }

    // --- Selection; each repaints the rows it changes.
    void SelectOnly(int32_t row);
    void SelectRow(int32_t row);
    void DeselectRow(int32_t row);
    void ToggleRow(int32_t row);
    // Every row between the current row (exclusive) and `row` (inclusive).
    void ExtendSelectionFromRow(int32_t row);
    void DragSelectTo(int32_t row);
    void ClearSelection();
    void SelectAll();
    bool IsRowSelected(int32_t row);
    int32_t GetSelectionCount() const { return m_selection.Count(); }
    const RecordSet& Selection() const { return m_selection; }

    // --- Marks (the document's marked set).
    bool IsRowMarked(int32_t row);
    // Adds or removes the row's record and broadcasts the marks' change (sender: `sender`).
    void ToggleMark(int32_t row, CView* sender = nullptr);
    // Rows of the first, last, next and previous marked records of the list; -1 when none.
    int32_t FirstMarkedRow();
    int32_t LastMarkedRow();
    int32_t NextMarkedRow();
    int32_t PreviousMarkedRow();

    // Empties the cache (the rows are read again when asked for).
    void ClearCache();

private:
    // Takes the sorted list of (order, list set); none without a document.
    void TakeList();
    // Cache emptied, the set copied, the grid's row count, the order checked and its list.
    void TakeSet(const RecordSet& set);
    // Order check when the set changed: prepared, else order 0.
    void CheckOrder();
    // Reading rows (record_list_rows.cpp).
    int32_t SeekRow(int32_t n);
    // The record of row n reached by stepping from a row read within half the cache of it,
    // or -1 (none near, or the step failed).
    int32_t StepFromNearbyRow(int32_t n);
    void FillRow(RecordListRow& slot);
    bool ReadRecordOf(RecordListRow& slot, DBRecord& record);
    void ReportFailure(const RecordListRow& slot, unsigned messageId, const std::string& text,
                       std::exception_ptr failure = nullptr);
    // Counts the members before `number` in list order; -1 when it is not in the list.
    int32_t CountBefore(int32_t number);
    // Whether the list's items are just the set's records, so a row is an item's ordinal.
    bool ListIsTheSet();
    // The row of the record found by its item through the list's leaf counts (ListIsTheSet);
    // -1 when the record cannot be read or has no item.
    int32_t RowOfRecordByKey(int32_t number);
    // Selects or deselects rows first to last (clamped to the list).
    void SelectRows(int32_t first, int32_t last, bool select);
    // The record numbers of rows first to last, in order, stepped over without reading them.
    void ForEachRecordInRows(int32_t first, int32_t last,
                             const std::function<void(int32_t)>& visit);
    // Position keeping after Rebuild and Refresh.
    void KeepPosition(bool refresh);
    // The row of the first highlighted record in list order; -1 when none is shown.
    int32_t FirstSelectedRow();
    // Makes the row current without the selection rule.
    void SetRowQuietly(int32_t row);
    // Makes the row current with the selection rule.
    void SetRowWithRule(int32_t row, int32_t keyState);
    void RepaintRow(int32_t row);
    void RepaintAll();
    // Steps over marked members from the cursor's position; see the marked rows above.
    int32_t MarkedRowFromEnd(bool fromFirst);
    int32_t MarkedRowFromCurrent(bool forward);
    const RecordSet& Marked();

    GridOperations* m_grid = nullptr;
    DBDocument* m_doc = nullptr;
    RecordListHooks m_hooks;
    RecordSet m_listSet;
    RecordSet m_selection;
    std::vector<RecordListColumn> m_columns;
    std::array<RecordListRow, kRecordListCacheRows> m_cache;
    RecordListRow m_none;
    SortedRecordCursor m_cursor;
    SortedRecordListRef m_list;
    unsigned m_order = kRecordListDefaultOrder;
    bool m_ascending = true;
    int32_t m_currentRow = 0;
    int32_t m_currentRecord = -1;
    ListMouseState m_mouse = ListMouseState::idle;
    int32_t m_pressedKeys = 0;
    int32_t m_anchor = 0;
    bool m_navigating = false;
    bool m_quiet = false; // the model moves the grid's row itself
    bool m_rowNotified = false;
};

} // namespace qx
