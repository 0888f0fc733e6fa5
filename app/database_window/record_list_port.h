// What the record list commands need of the list they work on: the list control's sets, rows
// and order, and the few things only the window can do (the Go To dialog, the keyboard state).
// The record list view implements it over its control; tests implement it over plain values.
#pragma once

#include <cstdint>

namespace qx {

class RecordSet;

// The marked-record moves of the list, from the current row.
enum class MarkedStep { first, last, next, previous };

class RecordListPort {
public:
    virtual ~RecordListPort() = default;

    // The records the list shows and the highlighted ones (owned by the control).
    virtual const RecordSet& GetListSet() const = 0;
    virtual const RecordSet& GetSelection() const = 0;
    virtual int32_t GetRowCount() const = 0;
    // The current row; -1 when no row is current.
    virtual int32_t GetCurrentRow() const = 0;
    // The sort order (0-53) and direction the list shows.
    virtual unsigned GetSortOrder() const = 0;
    virtual bool IsAscending() const = 0;
    // Takes order `order` in direction `ascending` and shows its rows again (the position
    // kept). The order has been prepared (DocumentSorts::PrepareSortIndex).
    virtual void SetOrder(unsigned order, bool ascending) = 0;
    // Makes `row` current with the selection following it (only that row highlighted).
    virtual void MoveToRow(int32_t row) = 0;
    // The row of the marked record the step reaches from the current row; -1 when none.
    virtual int32_t FindMarkedRow(MarkedStep step) = 0;
    virtual void SelectAll() = 0;
    // The Go To dialog with an empty text; the list moves to what it finds.
    virtual void GoTo() = 0;
    // Whether Ctrl is held now (the toolbar's Go to commands act as their marked forms).
    virtual bool IsCtrlHeld() const = 0;
};

} // namespace qx
