// CRecordListBox: the record list control inside every record list view: the records of one
// record set in one of the database's sort orders, one row per record, up to six columns of
// field text, a side heading with each row's mark glyph, and column headings that re-sort the
// list when clicked. The rows, the highlighted records and the selection rule are its
// RecordListModel (headless); this class draws them and turns the grid's mouse, key and
// heading notifications into the model's operations.
//
// The view hears of the control through RecordListEvents, each optional and each called from
// the event loop, never from inside a paint:
//   - selectionChanged: the current row (and with it the selection) changed;
//   - editRecord: a double-click or Enter on a row (Edit Record);
//   - deleteRecord: the Delete key (Delete Record);
//   - goTo(text): a typed printable character; the view opens Go To with it and answers
//     with GoTo(text, order) on OK;
//   - orderChosen(order): a heading click switched the list to another sort order (the
//     database's current order becomes it);
//   - beginDrag: a press on a highlighted row; true when the highlighted records were
//     dragged (drag and drop);
//   - contextMenu(point): a right-click, at a point of the list window.
// A mark glyph click toggles the row's record in the marked set and the document broadcasts
// kHintMarkedSetChanged; the view answers that hint with RepaintMarks.
#pragma once

#include <wx/bitmap.h>

#include <wx/font.h>

#include <functional>
#include <string>

#include "database/lists/record_list_layout.h"
#include "database/lists/record_list_model.h"
#include "foundation/grid/grid_list_box_ui.h"
#include "foundation/grid/styled_cell_painter_ui.h"

namespace qx {

class DBDocument;

struct RecordListEvents {
    std::function<void()> selectionChanged;
    std::function<void()> editRecord;
    std::function<void()> deleteRecord;
    std::function<void(const std::string& text)> goTo;
    std::function<void(unsigned order)> orderChosen;
    std::function<bool()> beginDrag;
    std::function<void(const wxPoint& point)> contextMenu;
};

// The list window style of a record list: both headings and a vertical scroll bar.
inline constexpr long kRecordListStyle = kListTopHeading | kListSideHeading | wxVSCROLL;

class CRecordListBox : public CGridListBox {
public:
    CRecordListBox();
    ~CRecordListBox() override;

    // Creates the list window in `parent` and binds to it and the document.
    GridListWindow* Create(wxWindow* parent, DBDocument& doc, wxWindowID id = wxID_ANY);
    // Binds to an existing list window (made with kRecordListStyle) and the document.
    void Bind(GridListWindow* window, DBDocument& doc);

    RecordListModel& Model() { return m_model; }
    RecordListEvents& Events() { return m_events; }

    // --- The set shown (see RecordListModel).
    void ShowSet(const RecordSet& set) { m_model.ShowSet(set); }
    void RebuildFromSet(const RecordSet& set) { m_model.RebuildFromSet(set); }
    void Refresh() { m_model.Refresh(); }
    // Takes the order (order 0 when it cannot be prepared) and refreshes the rows.
    void SetOrder(unsigned order, bool ascending);
    unsigned GetOrder() const { return m_model.Order(); }
    bool IsAscending() const { return m_model.Ascending(); }

    // --- Rows and selection.
    int32_t GetCurrentRow() const { return m_model.CurrentRow(); }
    // The current row's record number, -1 when none.
    int32_t GetCurrentRecord() const { return m_model.CurrentRecord(); }
    // A navigation move: the row becomes current and the only one highlighted.
    void MoveToRow(int32_t row) { m_model.MoveToRow(row); }
    void SelectAll() { m_model.SelectAll(); }
    void ClearSelection() { m_model.ClearSelection(); }
    const RecordSet& GetSelection() const { return m_model.Selection(); }
    int32_t GetSelectionCount() const { return m_model.GetSelectionCount(); }
    // Rows of marked records for First/Last/Next/Previous Marked; -1 when none.
    int32_t FirstMarkedRow() { return m_model.FirstMarkedRow(); }
    int32_t LastMarkedRow() { return m_model.LastMarkedRow(); }
    int32_t NextMarkedRow() { return m_model.NextMarkedRow(); }
    int32_t PreviousMarkedRow() { return m_model.PreviousMarkedRow(); }
    // The marked set changed: the glyphs are drawn again.
    void RepaintMarks();

    // Go To answered OK with a text and an order: another order is prepared for the list set
    // (false, nothing changed, when that fails) and taken ascending; then the first row at or
    // after the text becomes current. The database's current order is not changed.
    bool GoTo(const std::string& text, unsigned order);

    // --- Layout.
    // The font of the record lists ("Font Name", "Font Size") and the layout's shown columns,
    // each its share of the grid's width; the rows are refreshed.
    void ApplyLayout(const RecordListLayout& layout);
    // The grid's widths of the shown columns into the layout, in order.
    void ReadColumnWidths(RecordListLayout& layout) const;

    // --- CGridListBox.
    void CreateGdiObjects() override;
    void LayoutChildren() override;
    void OnDestroyWindow() override;
    void OnDrawCell(int32_t column, int32_t row, GridNotification& record) override;
    void OnDrawSideHeading(int32_t row, GridNotification& record) override;
    void OnDrawTopHeading(int32_t column, GridNotification& record) override;
    void OnCurrentRowChanged(int32_t row, GridNotification& record) override;
    void OnCellClick(int32_t row, GridNotification& record) override;
    void OnCellRightClick(int32_t row, GridNotification& record) override;
    void OnCellDoubleClick(int32_t row, GridNotification& record) override;
    void OnEnterKey(int32_t row, GridNotification& record) override;
    void OnGridChar(int32_t row, GridNotification& record) override;
    void OnTopHeadingClick(int32_t column, GridNotification& record) override;
    void OnSideHeadingClick(int32_t row, GridNotification& record) override;
    void OnColumnSizeStart(int32_t column, GridNotification& record) override;
    void OnColumnSizing(int32_t column, GridNotification& record) override;
    void OnColumnSized(int32_t column, GridNotification& record) override;

private:
    void InstallHooks();
    void OnGridMouse(wxMouseEvent& event);
    void UnbindGridMouse();
    // Shows a row's read failure after the paint.
    void ShowReadFailureLater(const RowReadFailure& failure);
    void PostSelectionChanged();
    // Widths after column k was dragged to w, applied to the grid; the new width of k.
    int ApplyResize(int32_t column, int width);

    RecordListModel m_model;
    RecordListEvents m_events;
    StyledCellPainter m_painter;
    DBDocument* m_doc = nullptr;
    wxSize m_glyph;
    // The side heading's check box, unmarked and marked, drawn once: the toolkit's renderer
    // takes about a third of a millisecond for each box of each paint.
    wxBitmap m_checkBoxes[2];
    bool m_selectionPosted = false;
    // Relative widths of the layout last applied, fitted again when the grid's width changes.
    RecordListLayout m_layout;
};

} // namespace qx
