/*
 * Joins a grid window to the record list model. Grid notifications and mouse events become model
 * calls, and the model's hooks come back as repaints, messages and the owner's callbacks. The
 * hooks are set at construction, while the document and the grid arrive in Bind, so the methods
 * that can run earlier test for them. Read failures, selection changes and edit requests are
 * posted with CallAfter, so that they run after the grid has finished the event that caused them.
 * Column widths live in the grid and are read back from it when a layout is saved or a column
 * resized.
 */
#include "database/lists/record_list_box_ui.h"

#include <wx/dc.h>
#include <wx/dcmemory.h>
#include <wx/renderer.h>
#include <wx/settings.h>
#include <wx/utils.h>

#include <algorithm>

#include "database/db_document.h"
#include "database/lists/record_list_arithmetic.h"
#include "foundation/messages/failure_boundary.h"
#include "foundation/messages/messages.h"
#include "foundation/settings_table.h"
#include "foundation/window/font_settings.h"
#include "platform/exceptions.h"
#include "platform/prompt.h"

namespace qx {

namespace {

// Added to the check box width for the side heading. A box 13 wide makes the heading 19 wide, and
// centring leaves 3 pixels on either side.
constexpr int kGlyphMargin = 6;

wxRect ToRect(const GridRect& r)
{
    return wxRect(r.x, r.y, r.width, r.height);
}

GridColour SystemColour(wxSystemColour index)
{
    return FromWxColour(wxSystemSettings::GetColour(index));
}

} // namespace

CRecordListBox::CRecordListBox()
{
    // The hooks capture this, so the object must stay at one address for as long as the model can
    // call them.
    InstallHooks();
}

CRecordListBox::~CRecordListBox()
{
    // The window belongs to its parent and may outlive this object; a handler still bound would
    // then call into a destroyed box.
    UnbindGridMouse();
}

GridListWindow* CRecordListBox::Create(wxWindow* parent, DBDocument& doc, wxWindowID id)
{
    auto* window = new GridListWindow(parent, id, wxDefaultPosition, wxDefaultSize,
                                      kRecordListStyle | wxBORDER_THEME);
    Bind(window, doc);
    return window;
}

void CRecordListBox::Bind(GridListWindow* window, DBDocument& doc)
{
    m_doc = &doc;
    // This has to come before AttachWindow, while GridWindow() still answers the grid that was
    // bound earlier.
    UnbindGridMouse();
    AttachWindow(window);
    m_model.SetGrid(GridWindow());
    m_model.SetDocument(&doc);
    // Bound after the grid's own handlers, so these run first: the press is the model's
    // before the row moves, and a drag over rows extends the selection.
    for (auto type : {wxEVT_LEFT_DOWN, wxEVT_LEFT_UP, wxEVT_MOTION})
        GridWindow()->Bind(type, &CRecordListBox::OnGridMouse, this);
}

void CRecordListBox::UnbindGridMouse()
{
    // Unbinding a handler that is not bound merely answers false in wxWidgets, so this may run
    // more than once, from Bind, OnDestroyWindow and the destructor.
    if (GridBody* grid = GridWindow())
        for (auto type : {wxEVT_LEFT_DOWN, wxEVT_LEFT_UP, wxEVT_MOTION})
            grid->Unbind(type, &CRecordListBox::OnGridMouse, this);
}

void CRecordListBox::InstallHooks()
{
    RecordListHooks& hooks = m_model.Hooks();
    hooks.onReadFailure = [this](const RowReadFailure& failure) { ShowReadFailureLater(failure); };
    hooks.onSelectionChanged = [this] { PostSelectionChanged(); };
    hooks.onBeep = [] { wxBell(); };
    hooks.onOrderChosen = [this](unsigned order) {
        if (m_events.orderChosen)
            m_events.orderChosen(order);
    };
    // Without a beginDrag callback the answer is false; otherwise the callback decides.
    hooks.tryDrag = [this] { return m_events.beginDrag && m_events.beginDrag(); };
    // wxWidgets counts the nested busy cursor calls, so each true from the model needs its false,
    // or the cursor stays busy.
    hooks.onBusy = [](bool busy) {
        if (busy)
            wxBeginBusyCursor();
        else
            wxEndBusyCursor();
    };
}

void CRecordListBox::ShowReadFailureLater(const RowReadFailure& failure)
{
    if (!Window())
        return;
    // Rows are also read while cells are drawn, and a message box there would run an event loop
    // inside the paint. The failure is captured by value, because the reference may be gone when
    // the call runs. An exception comes before a message number, and a number before plain text.
    Window()->CallAfter([failure] {
        if (failure.failure) {
            // Damage shows the program's damage message and closes the database.
            try {
                // Thrown again so that TakeCurrentFailure finds it as the exception being handled.
                std::rethrow_exception(failure.failure);
            } catch (...) {
                TakeCurrentFailure();
            }
        } else if (failure.messageId != 0)
            MessageBoxById(failure.messageId, MB_OK | MB_ICONEXCLAMATION);
        else if (!failure.text.empty())
            tell(failure.text, MB_ICONEXCLAMATION);
    });
}

void CRecordListBox::PostSelectionChanged()
{
    // Changes that come while a call is waiting are covered by that call, so a drag over many rows
    // does not queue one notice per row.
    if (!Window() || m_selectionPosted)
        return;
    m_selectionPosted = true;
    Window()->CallAfter([this] {
        // Cleared before the callback runs, so a selection change made by the callback posts a new
        // notice.
        m_selectionPosted = false;
        if (m_events.selectionChanged)
            m_events.selectionChanged();
    });
}

void CRecordListBox::SetOrder(unsigned order, bool ascending)
{
    m_model.SetOrder(order, ascending);
    m_model.Refresh();
    // The heading draws the sort arrow, so it has to follow a change of order or direction.
    if (TopHeading())
        TopHeading()->Refresh();
}

void CRecordListBox::RepaintMarks()
{
    if (SideHeading())
        SideHeading()->Refresh();
}

bool CRecordListBox::GoTo(const std::string& text, unsigned order)
{
    if (!m_doc)
        return false;
    // The index is prepared before the switch, so a failure answers false with the list still in
    // its current order.
    if (order != m_model.Order()) {
        if (!m_doc->Sorts().PrepareSortIndex(order, m_model.ListSet()))
            return false;
        SetOrder(order, true);
    }
    const int32_t row = m_model.RowOfText(text);
    // A negative row leaves the current row where it is, and the answer is still true: false is
    // kept for a missing document or index.
    if (row >= 0)
        m_model.MoveToRow(row);
    return true;
}

void CRecordListBox::ApplyLayout(const RecordListLayout& layout)
{
    m_layout = layout;
    SetFont(MakeLogFont(settings::RecordListFontName.Get(), settings::RecordListFontSize.Get(),
                        false, false, false));
    m_model.SetColumns(RecordListModel::ColumnsOf(layout));
    if (GridBody* grid = GridWindow()) {
        const std::vector<int> widths = ShownColumnWidths(layout, grid->GetClientWidth());
        // The widths are numbered by shown column, as the grid's columns are, and are held below
        // kMaxColumnWidth.
        for (size_t i = 0; i < widths.size(); ++i)
            grid->SetColumnWidth(static_cast<int32_t>(i),
                                 std::clamp(widths[i], 0, kMaxColumnWidth - 1));
    }
    m_model.Refresh();
    if (TopHeading())
        TopHeading()->Refresh();
}

void CRecordListBox::ReadColumnWidths(RecordListLayout& layout) const
{
    const GridBody* grid = GridWindow();
    if (!grid)
        return;
    // The grid knows shown columns only, so its index advances just for those. With layout columns
    // 0 and 2 shown, column 2 reads grid column 1; a hidden column keeps the width it had.
    int32_t shown = 0;
    for (int i = 0; i < kLayoutColumns; ++i)
        if (layout.IsShown(i))
            layout.Column(i).width = static_cast<uint32_t>(grid->GetColumnWidth(shown++));
}

// --- CGridListBox

void CRecordListBox::CreateGdiObjects()
{
    CGridListBox::CreateGdiObjects();
    GridBody* grid = GridWindow();
    m_glyph = wxRendererNative::Get().GetCheckBoxSize(grid);
    // Both states are drawn once, index 0 unmarked and 1 marked, on a transparent ground, so
    // painting a row only copies a bitmap.
    for (int marked = 0; marked < 2; ++marked) {
        wxBitmap& box = m_checkBoxes[marked];
        box.Create(m_glyph, 32);
        box.UseAlpha();
        // The memory DC ends with each turn of the loop, which releases the bitmap before it is
        // drawn elsewhere.
        wxMemoryDC dc(box);
        dc.SetBackground(*wxTRANSPARENT_BRUSH);
        dc.Clear();
        wxRendererNative::Get().DrawCheckBox(
            SideHeading() ? static_cast<wxWindow*>(SideHeading()) : grid, dc, wxRect(m_glyph),
            marked ? int{wxCONTROL_CHECKED} : 0);
    }
    // This depends on m_glyph, measured above.
    SetSideHeadingWidth(m_glyph.x + kGlyphMargin);
    grid->SetColumnGap(1);
    grid->SetRowLines(true);
    grid->StretchLastColumn(true);
}

void CRecordListBox::LayoutChildren()
{
    CGridListBox::LayoutChildren();
    // Fitting comes after the base class has placed the windows, and is left out until the model
    // has columns.
    if (GridWindow() && m_model.ColumnCount() > 0)
        FitColumnsToWidth(m_model.ColumnCount());
}

void CRecordListBox::OnDestroyWindow()
{
    // The handlers go while GridWindow() can still answer the grid.
    UnbindGridMouse();
    m_model.SetGrid(nullptr); // the grid goes with the window
}

void CRecordListBox::OnDrawCell(int32_t column, int32_t row, GridNotification& record)
{
    CStyledString text;
    bool selected = false;
    // An exception must not leave a paint handler. If the row cannot be read at all, the cell is
    // drawn empty and unselected.
    try {
        const RecordListRow& cached = m_model.GetRow(row);
        if (column >= 0 && column < kRecordListColumns)
            text = cached.texts[static_cast<size_t>(column)];
        // A row with a negative record is never drawn as selected.
        selected = cached.record >= 0 && m_model.Selection().Contains(cached.record);
    } catch (const CException&) {
        // The row shows what was read; its slot keeps it from being read again.
    }
    record.alignment = TA_LEFT;
    record.textColour =
        SystemColour(selected ? wxSYS_COLOUR_HIGHLIGHTTEXT : wxSYS_COLOUR_WINDOWTEXT);
    record.backColour = SystemColour(selected ? wxSYS_COLOUR_HIGHLIGHT : wxSYS_COLOUR_WINDOW);
    m_painter.Draw(text, record, GridWindow()->GetFont());
    record.drawn = true;
}

void CRecordListBox::OnDrawSideHeading(int32_t row, GridNotification& record)
{
    wxDC& dc = *record.dc;
    const wxRect cell = ToRect(record.rect);
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(ToWxColour(record.backColour)));
    dc.DrawRectangle(cell);
    // If the mark cannot be read, the box is drawn unmarked.
    bool marked = false;
    try {
        marked = m_model.IsRowMarked(row);
    } catch (const CException&) {
    }
    dc.DrawBitmap(m_checkBoxes[marked ? 1 : 0], cell.x + (cell.width - m_glyph.x) / 2,
                  cell.y + (cell.height - m_glyph.y) / 2, true);
    record.drawn = true;
}

void CRecordListBox::OnDrawTopHeading(int32_t column, GridNotification& record)
{
    if (column < 0 || column >= m_model.ColumnCount())
        return;
    // Set before the early returns, so the grid has the text when it draws the heading itself.
    record.text = m_model.Column(column).heading;
    wxHeaderSortIconType arrow = wxHDR_SORT_ICON_NONE;
    // The sort spec is asked for only while the database is open. The arrow goes to the column
    // that matches the order's first key; later keys show none.
    if (m_doc && m_doc->IsDatabaseOpen()) {
        const SortSpec& spec = m_doc->GetSortSpec(m_model.Order());
        if (spec.keyCount > 0 && spec.keys[0].keyCode == m_model.Column(column).code)
            arrow = m_model.Ascending() ? wxHDR_SORT_ICON_UP : wxHDR_SORT_ICON_DOWN;
    }
    if (arrow == wxHDR_SORT_ICON_NONE || !record.dc)
        return; // the grid draws the plain heading
    wxHeaderButtonParams params;
    params.m_labelText = GridText(record.text);
    params.m_labelFont = TopHeading()->GetFont();
    wxRendererNative::Get().DrawHeaderButton(TopHeading(), *record.dc, ToRect(record.rect), 0,
                                             arrow, &params);
    record.drawn = true;
}

void CRecordListBox::OnCurrentRowChanged(int32_t row, GridNotification& record)
{
    m_model.OnRowChanged(row, record.flags);
}

// In wxWidgets an event that is not skipped goes no further. A press on a cell, a release while
// there are rows, and a move during a model drag end here; everything else is passed on to the
// grid's own handlers.
void CRecordListBox::OnGridMouse(wxMouseEvent& event)
{
    GridBody* grid = GridWindow();
    const wxEventType type = event.GetEventType();
    const int32_t count = m_model.RowCount();
    if (!grid || count == 0) {
        event.Skip();
        return;
    }
    const int32_t keys = GridKeyState(event);
    if (type == wxEVT_LEFT_DOWN) {
        const int32_t row = grid->RowAt(event.GetY());
        if (row < 0 || grid->ColumnAt(event.GetX()) < 0) {
            event.Skip(); // the grid reports a press outside the cells
            return;
        }
        // The press is not skipped, so the usual focus change on a click has to be made here.
        grid->SetFocus();
        m_model.OnRowButton(row, true, keys);
        if (row == grid->GetCurrentRow())
            m_model.OnRowChanged(row, keys); // no move, but the rule still applies
        else
            grid->MoveCurrentRow(row, keys);
    } else if (type == wxEVT_LEFT_UP) {
        // Unlike a press, a release is handed over even when it lies outside the rows, so the row
        // may be negative.
        const int32_t row = grid->RowAt(event.GetY());
        m_model.OnRowButton(row, false, keys);
    } else if (event.LeftIsDown() && m_model.MouseState() == ListMouseState::dragging) {
        grid->DragCurrentRow(event.GetY(), count, keys);
    } else {
        event.Skip();
    }
}

// Left presses on cells are dealt with in OnGridMouse.
void CRecordListBox::OnCellClick(int32_t, GridNotification&) {}

void CRecordListBox::OnCellRightClick(int32_t, GridNotification& record)
{
    if (record.button == 0 && m_events.contextMenu)
        m_events.contextMenu(wxPoint(record.pointX, record.pointY));
}

void CRecordListBox::OnCellDoubleClick(int32_t, GridNotification&)
{
    // Posted, so the grid is done with the click or key before editing starts. The callback is
    // tested again when the call runs, as it may have been removed by then.
    if (m_model.RowCount() > 0 && m_events.editRecord && Window())
        Window()->CallAfter([this] {
            if (m_events.editRecord)
                m_events.editRecord();
        });
}

void CRecordListBox::OnEnterKey(int32_t row, GridNotification& record)
{
    OnCellDoubleClick(row, record);
}

void CRecordListBox::OnGridChar(int32_t, GridNotification& record)
{
    const int32_t count = m_model.RowCount();
    if (count == 0)
        return;
    const int32_t flags = record.flags;
    // Characters arrive as positive values and keys as negated key codes, which keeps Delete (46)
    // apart from a typed full stop (also 46). A blank, 32, is below the range and starts no
    // search.
    if (flags >= 33 && flags <= 127) {
        if (m_events.goTo)
            m_events.goTo(std::string(1, static_cast<char>(flags)));
    } else if (flags == -VK_DELETE) {
        if (m_events.deleteRecord)
            m_events.deleteRecord();
    } else if (flags == -VK_HOME) {
        m_model.MoveToRow(0);
    } else if (flags == -VK_END) {
        m_model.MoveToRow(count - 1);
    }
}

void CRecordListBox::OnTopHeadingClick(int32_t column, GridNotification& record)
{
    if (record.button != 1)
        return;
    try {
        m_model.HeadingClick(column);
    } catch (const CUserException&) {
        // reported where it was raised
    }
    // Repainted even after an exception, so the arrow agrees with whatever order the model ended
    // up with.
    if (TopHeading())
        TopHeading()->Refresh();
}

void CRecordListBox::OnSideHeadingClick(int32_t row, GridNotification& record)
{
    if (record.button != 1)
        return;
    m_model.ToggleMark(row);
    // Cells show the selection but not the marks, so the side heading alone needs repainting.
    RepaintMarks();
}

// Clearing flags refuses the sizing. With three columns, 0 and 1 can be sized and 2 cannot.
void CRecordListBox::OnColumnSizeStart(int32_t column, GridNotification& record)
{
    // The last column's right edge is the list's.
    if (column >= m_model.ColumnCount() - 1)
        record.flags = 0;
}

// Sets the other columns and returns the width for the sized one, which the caller must apply. In
// a grid 300 wide with three columns of 100, sizing column 1 to 150 sets column 2 to 50 and
// returns 150.
int CRecordListBox::ApplyResize(int32_t column, int width)
{
    GridBody* grid = GridWindow();
    std::vector<int> widths;
    // Read afresh on each call, so every step of a drag starts from the widths the step before
    // left, not from those at its start.
    for (int32_t i = 0; i < grid->GetColumnCount(); ++i)
        widths.push_back(grid->GetColumnWidth(i));
    const std::vector<int> resized = ResizeColumns(widths, column, width, grid->GetClientWidth());
    for (size_t i = 0; i < resized.size(); ++i)
        if (static_cast<int32_t>(i) != column)
            grid->SetColumnWidth(static_cast<int32_t>(i),
                                 std::clamp(resized[i], 0, kMaxColumnWidth - 1));
    // A column the grid does not have gets its width back unchanged.
    return column >= 0 && static_cast<size_t>(column) < resized.size()
               ? resized[static_cast<size_t>(column)]
               : width;
}

void CRecordListBox::OnColumnSizing(int32_t column, GridNotification& record)
{
    // While the drag lasts, the width allowed goes back to the grid through flags.
    record.flags = ApplyResize(column, record.flags);
}

void CRecordListBox::OnColumnSized(int32_t column, GridNotification& record)
{
    // At the end of the drag the sized column is set here as well, since ApplyResize leaves it
    // out.
    GridWindow()->SetColumnWidth(
        column, std::clamp(ApplyResize(column, record.flags), 0, kMaxColumnWidth - 1));
}

} // namespace qx
