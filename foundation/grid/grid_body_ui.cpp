/*
 * Paints a scrolling grid with its column and row headings, and turns mouse, key, focus and scroll
 * events into notification records. The body holds the shared geometry: both headings read the top
 * row, row height and column positions from it, and it repaints them when these change. For each
 * visible cell a record goes to the notifier first, and the default drawing follows only if the
 * handler did not mark it drawn. Handlers can also answer by changing a record, so its fields are
 * read again after the call.
 */
#include "foundation/grid/grid_body_ui.h"

#include <cairo.h>
#include <wx/dcbuffer.h>
#include <wx/graphics.h>
#include <wx/renderer.h>
#include <wx/settings.h>

#include <algorithm>
#include <cstdlib>
#include <optional>

#include "foundation/text/stored_text.h"
#include "foundation/text/text_edge_ui.h"

namespace qx {

namespace {

constexpr int kDividerSlop = 3;     // pixels either side of a column edge that grab it
constexpr int kHorizontalLine = 20; // pixels a horizontal scroll line moves
constexpr int kWheelRows = 3;

wxColour System(wxSystemColour index)
{
    return wxSystemSettings::GetColour(index);
}

// The virtual-key code of a wx key that the character notification reports, 0 for others.
int32_t VirtualKeyOf(int keyCode)
{
    // Keypad keys share the code of their main-block twins. The function keys are mapped by
    // distance, so F3 gives VK_F1 + 2, while F11 and above give 0 and are left to the toolkit.
    switch (keyCode) {
    case WXK_BACK:
        return VK_BACK;
    case WXK_TAB:
        return VK_TAB;
    case WXK_ESCAPE:
        return VK_ESCAPE;
    case WXK_END:
    case WXK_NUMPAD_END:
        return VK_END;
    case WXK_HOME:
    case WXK_NUMPAD_HOME:
        return VK_HOME;
    case WXK_INSERT:
    case WXK_NUMPAD_INSERT:
        return VK_INSERT;
    case WXK_DELETE:
    case WXK_NUMPAD_DELETE:
        return VK_DELETE;
    default:
        return keyCode >= WXK_F1 && keyCode <= WXK_F10 ? VK_F1 + (keyCode - WXK_F1) : 0;
    }
}

wxRect ToWxRect(const GridRect& r)
{
    return {r.x, r.y, r.width, r.height};
}

// Draws a heading cell the way the theme draws list headings, with the handler's text.
void DrawHeadingCell(wxWindow* window, wxDC& dc, const GridNotification& record)
{
    wxHeaderButtonParams params;
    params.m_labelText = GridText(record.text);
    params.m_labelFont = window->GetFont();
    // Any alignment other than TA_RIGHT is drawn as left.
    params.m_labelAlignment = record.alignment == TA_RIGHT ? wxALIGN_RIGHT : wxALIGN_LEFT;
    wxRendererNative::Get().DrawHeaderButton(window, dc, ToWxRect(record.rect), 0,
                                             wxHDR_SORT_ICON_NONE, &params);
}

} // namespace

wxColour ToWxColour(GridColour colour)
{
    // Red sits in bits 16 to 23, green in 8 to 15 and blue in 0 to 7: 0xFF8000 becomes red 255,
    // green 128, blue 0.
    return wxColour((colour >> 16) & 0xFF, (colour >> 8) & 0xFF, colour & 0xFF);
}

GridColour FromWxColour(const wxColour& colour)
{
    // The inverse of ToWxColour. Red and green are widened before the shift, so the arithmetic is
    // done in GridColour and not in int.
    return (GridColour{colour.Red()} << 16) | (GridColour{colour.Green()} << 8) | colour.Blue();
}

wxString GridText(const std::string& bytes, int charSet)
{
    // The stored bytes depend on their character set, so they are turned into UTF-8 first and only
    // then into a toolkit string.
    return Utf8ToWx(StoredRunToUtf8(bytes, static_cast<std::uint8_t>(charSet)));
}

int32_t GridKeyState(const wxKeyboardState& state)
{
    return (state.ControlDown() ? kGridKeyCtrl : 0) | (state.ShiftDown() ? kGridKeyShift : 0);
}

// --- GridBody

GridBody::GridBody(wxWindow* parent, GridNotifier& notifier, long scrollStyle)
    : wxWindow(parent, kGridChildId, wxDefaultPosition, wxDefaultSize,
               wxBORDER_NONE | wxWANTS_CHARS | (scrollStyle & (wxVSCROLL | wxHSCROLL))),
      m_notifier(notifier), m_scrollStyle(scrollStyle), m_lineColour(System(wxSYS_COLOUR_BTNFACE))
{
    // wxAutoBufferedPaintDC requires this style; the paint handler then fills the whole background
    // itself.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    SetFontHeight(GetCharHeight());
    Bind(wxEVT_PAINT, &GridBody::OnPaint, this);
    Bind(wxEVT_SIZE, &GridBody::OnSize, this);
    for (auto type :
         {wxEVT_LEFT_DOWN, wxEVT_LEFT_UP, wxEVT_LEFT_DCLICK, wxEVT_RIGHT_DOWN, wxEVT_RIGHT_UP})
        Bind(type, &GridBody::OnMouse, this);
    Bind(wxEVT_MOUSEWHEEL, &GridBody::OnWheel, this);
    Bind(wxEVT_KEY_DOWN, &GridBody::OnKeyDown, this);
    Bind(wxEVT_CHAR, &GridBody::OnChar, this);
    Bind(wxEVT_SET_FOCUS, &GridBody::OnFocus, this);
    Bind(wxEVT_KILL_FOCUS, &GridBody::OnFocus, this);
    Bind(wxEVT_SCROLLWIN_TOP, &GridBody::OnScroll, this);
    Bind(wxEVT_SCROLLWIN_BOTTOM, &GridBody::OnScroll, this);
    Bind(wxEVT_SCROLLWIN_LINEUP, &GridBody::OnScroll, this);
    Bind(wxEVT_SCROLLWIN_LINEDOWN, &GridBody::OnScroll, this);
    Bind(wxEVT_SCROLLWIN_PAGEUP, &GridBody::OnScroll, this);
    Bind(wxEVT_SCROLLWIN_PAGEDOWN, &GridBody::OnScroll, this);
    // Both the dragging and the release of the scroll box are needed: without live scrolling
    // OnScroll ignores the first and moves the rows on the second.
    Bind(wxEVT_SCROLLWIN_THUMBTRACK, &GridBody::OnScroll, this);
    Bind(wxEVT_SCROLLWIN_THUMBRELEASE, &GridBody::OnScroll, this);
}

// Either heading may be null; the code here tests the pointers before each use, so the body also
// works without headings.
void GridBody::SetHeadings(GridTopHeading* top, GridSideHeading* side)
{
    m_top = top;
    m_side = side;
}

bool GridBody::SetFont(const wxFont& font)
{
    const bool changed = wxWindow::SetFont(font);
    // The grid's geometry keeps its own copy of the character height, which would otherwise still
    // belong to the old font.
    SetFontHeight(GetCharHeight());
    return changed;
}

void GridBody::SetLineColour(const wxColour& colour)
{
    m_lineColour = colour;
    RepaintAll();
}

void GridBody::MoveCurrentRow(int32_t row, int32_t keyState)
{
    // The keys travel through a member because SetCurrentRow takes none: OnCurrentRowSet puts them
    // into the notification. They go back to 0 afterwards, so a row set by the program reports no
    // keys held.
    m_keyState = keyState;
    SetCurrentRow(row);
    m_keyState = 0;
}

// Follows a pointer that may have left the grid while dragging. The count must be at least 1,
// because std::clamp needs its upper bound to be no lower than 0.
void GridBody::DragCurrentRow(int y, int32_t count, int32_t keyState)
{
    const int height = std::max(GetRowHeight(), 1);
    // With top row 10 and height 16, y = 40 gives row 12 and y = -5 gives row 9. Negative
    // positions have their own case because integer division rounds toward zero: -5 / 16 is 0 and
    // would stay on the top row.
    const int32_t row = y < 0 ? GetTopRow() - 1 : GetTopRow() + y / height;
    const int32_t target = std::clamp(row, 0, count - 1);
    // A drag within the same row sends no further change notification.
    if (target != GetCurrentRow())
        MoveCurrentRow(target, keyState);
}

void GridBody::OnCurrentRowSet(int32_t)
{
    Send(kGridCurrentRowChanged, GetCurrentRow(), m_keyState);
}

void GridBody::OnTopRowSet()
{
    // Vertical scrolling moves the row headings along with the rows, but leaves the column
    // headings where they are, so the top heading is not repainted.
    UpdateScrollbars();
    Refresh();
    if (m_side)
        m_side->Refresh();
}

void GridBody::OnShapeChanged()
{
    UpdateScrollbars();
    RepaintHeadings();
}

void GridBody::OnRepaint(int32_t row)
{
    // A negative row asks for the whole grid, headings included.
    if (row < 0) {
        Refresh();
        RepaintHeadings();
        return;
    }
    // Rows scrolled out of view have nothing on screen to repaint.
    if (row < GetTopRow() || row >= GetTopRow() + GetVisibleRowCount())
        return;
    // With top row 10 and height 16, row 12 starts at y = 32. The same strip is repainted in the
    // side heading, whose rows line up with these.
    const int y = (row - GetTopRow()) * GetRowHeight();
    RefreshRect(wxRect(0, y, GetClientSize().x, GetRowHeight()));
    if (m_side)
        m_side->RefreshRect(wxRect(0, y, m_side->GetClientSize().x, GetRowHeight()));
}

int GridBody::MeasureText(const std::string& text) const
{
    // Measured after the same conversion that drawing uses, so the width fits the text as shown
    // and not its stored bytes.
    return GetTextExtent(GridText(text)).x;
}

void GridBody::OnPaint(wxPaintEvent&)
{
    wxAutoBufferedPaintDC dc(this);
    PaintRows(dc, GetClientSize());
}

void GridBody::PaintRows(wxDC& dc, const wxSize& size)
{
    const wxColour window = System(wxSYS_COLOUR_WINDOW);
    dc.SetBackground(wxBrush(window));
    dc.Clear();
    dc.SetFont(GetFont());
    // Cells are clipped on the cairo context itself where there is one: the DC's clipping
    // region costs a query, a new clip and a reset per cell.
    cairo_t* cr = CairoContextOf(dc);
    // One past the last row to paint: the visible rows, cut off where the data ends. With top row
    // 10, 8 visible rows and 15 rows in total it is 15.
    const int32_t end = std::min(GetRowCount(), GetTopRow() + GetVisibleRowCount());
    const int gap = ColumnGap();
    for (int32_t row = GetTopRow(); row < end; ++row) {
        for (int32_t column = 0; column < GetColumnCount(); ++column) {
            GridRect cell = CellRect(column, row);
            // A column wholly to the left of the view is passed over, but the first one beyond the
            // right edge ends the row, since the columns run from left to right.
            if (cell.Right() <= 0)
                continue;
            if (cell.x >= size.x)
                break;
            // The gap at the column's right edge is kept out of the cell for the dividing line
            // painted later. A column narrower than the gap gets width 0, not a negative one.
            cell.width = std::max(cell.width - gap, 0);
            const bool selected = IsCellSelected(column, row);
            GridNotification record;
            record.code = kGridDrawCell;
            record.column = column;
            record.row = row;
            record.flags = selected ? 1 : 0;
            // These colours are defaults. The handler may overwrite them, and the drawing below
            // takes them from the record after the call.
            record.textColour = FromWxColour(
                System(selected ? wxSYS_COLOUR_HIGHLIGHTTEXT : wxSYS_COLOUR_WINDOWTEXT));
            record.backColour = FromWxColour(selected ? System(wxSYS_COLOUR_HIGHLIGHT) : window);
            record.dc = &dc;
            record.rect = cell;
            // Declared inside the loop so that its clipping ends with this cell; it stays empty
            // when the cairo context does the clipping.
            std::optional<wxDCClipper> clipper;
            if (cr) {
                // The save is undone by the cairo_restore at the end of this cell. Without that
                // pair the clips would intersect from cell to cell, and nothing after the first
                // would show.
                cairo_save(cr);
                cairo_rectangle(cr, cell.x, cell.y, cell.width, cell.height);
                cairo_clip(cr);
            } else {
                clipper.emplace(dc, ToWxRect(cell));
            }
            m_notifier.Notify(kGridChildId, record);
            // The handler may have filled in just the text and colours; the background and a
            // single line of text are then painted here.
            if (!record.drawn) {
                dc.SetPen(*wxTRANSPARENT_PEN);
                dc.SetBrush(wxBrush(ToWxColour(record.backColour)));
                dc.DrawRectangle(ToWxRect(cell));
                dc.SetTextForeground(ToWxColour(record.textColour));
                dc.DrawText(GridText(record.text), cell.x + 2, cell.y + 1);
            }
            if (cr)
                cairo_restore(cr);
        }
    }
    // With no row painted there are no lines to draw, and end - 1 below would not name a painted
    // row.
    if (end <= GetTopRow())
        return;
    // The lines under the rows and the gaps between columns, each a rectangle in the line
    // colour, drawn once the cells are.
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(m_lineColour));
    // Each line takes the last pixel of its row and runs across the full client width, past the
    // last column. It is drawn over the cells, so a cell's background cannot hide it.
    if (RowLines()) {
        for (int32_t row = GetTopRow(); row < end; ++row)
            dc.DrawRectangle(0, CellRect(0, row).Bottom() - 1, size.x, 1);
    }
    // The strips run from the top of the first painted row to the bottom of the last, so the empty
    // area below the data stays without lines.
    if (gap > 0) {
        const int top = CellRect(0, GetTopRow()).y;
        const int bottom = CellRect(0, end - 1).Bottom();
        for (int32_t column = 0; column < GetColumnCount(); ++column) {
            const GridRect cell = CellRect(column, GetTopRow());
            dc.DrawRectangle(cell.Right() - gap, top, gap, bottom - top);
        }
    }
}

void GridBody::OnSize(wxSizeEvent& event)
{
    const wxSize size = GetClientSize();
    // The new size goes in first, because the scrollbars and repaints that follow work from the
    // geometry it sets.
    SetViewSize(size.x, size.y);
    UpdateScrollbars();
    Refresh();
    RepaintHeadings();
    event.Skip();
}

void GridBody::Send(int32_t code, int32_t row, int32_t flags, int32_t button)
{
    GridNotification record;
    record.code = code;
    record.row = row;
    record.column = 0;
    record.flags = flags;
    record.button = button;
    m_notifier.Notify(kGridChildId, record);
}

// A press inside a cell moves the current row and is remembered until its release; a press
// elsewhere is reported as a click outside the cells. Presses carry button 1 and releases button 0
// under the same click code.
void GridBody::OnMouse(wxMouseEvent& event)
{
    const wxEventType type = event.GetEventType();
    if (type == wxEVT_LEFT_DOWN || type == wxEVT_RIGHT_DOWN)
        SetFocus();
    const int32_t row = RowAt(event.GetY());
    const int32_t column = ColumnAt(event.GetX());
    const int32_t keys = GridKeyState(event);
    GridNotification record;
    record.row = row;
    record.column = column;
    record.flags = keys;
    record.pointX = event.GetX();
    record.pointY = event.GetY();
    if (type == wxEVT_LEFT_DOWN || type == wxEVT_RIGHT_DOWN) {
        if (row < 0 || column < 0) {
            record.code = kGridClickOutsideCells;
            record.button = 1;
            m_notifier.Notify(kGridChildId, record);
            // No row takes a right-click here: the toolkit makes it a context-menu request
            // for the list's owner (an empty list still has its menu).
            if (type == wxEVT_RIGHT_DOWN)
                event.Skip();
            return;
        }
        // The move comes before the click record is sent, so the handler first hears of the new
        // current row and then of the click on it.
        MoveCurrentRow(row, keys);
        m_pressedRow = row;
        record.code = type == wxEVT_LEFT_DOWN ? kGridClick : kGridRightClick;
        record.button = 1;
    } else if (type == wxEVT_LEFT_UP || type == wxEVT_RIGHT_UP) {
        // A release counts only after a press that began in a cell. This also drops the release
        // that follows a double-click, because the double-click does not set m_pressedRow.
        if (m_pressedRow < 0)
            return;
        // A release beyond the rows is reported for the pressed row: pressed on row 4 and let go
        // below the last row, it still says row 4. The column stays the one found under the
        // pointer.
        record.row = row < 0 ? m_pressedRow : row;
        m_pressedRow = -1;
        record.code = type == wxEVT_LEFT_UP ? kGridClick : kGridRightClick;
        record.button = 0;
    } else if (type == wxEVT_LEFT_DCLICK) {
        if (row < 0 || column < 0)
            return;
        record.code = kGridDoubleClick;
        record.button = 1;
    } else {
        return;
    }
    m_notifier.Notify(kGridChildId, record);
}

void GridBody::OnWheel(wxMouseEvent& event)
{
    // Whole notches: a rotation of 240 with a delta of 120 is 2, which moves 6 rows or 40 pixels.
    // The lower bound of 1 keeps a delta of 0 from dividing by zero.
    const int notches = event.GetWheelRotation() / std::max(event.GetWheelDelta(), 1);
    // A positive turn adds to the horizontal offset but is subtracted from the top row, so turning
    // the wheel away from the user goes toward the first row.
    if (event.GetWheelAxis() == wxMOUSE_WHEEL_HORIZONTAL)
        ScrollHorizontally(HorizontalOffset() + notches * kHorizontalLine);
    else
        ScrollVertically(GetTopRow() - notches * kWheelRows);
}

void GridBody::OnKeyDown(wxKeyEvent& event)
{
    const int code = event.GetKeyCode();
    const int32_t keys = GridKeyState(event);
    GridMove move;
    switch (code) {
    case WXK_UP:
    case WXK_NUMPAD_UP:
        move = GridMove::up;
        break;
    case WXK_DOWN:
    case WXK_NUMPAD_DOWN:
        move = GridMove::down;
        break;
    case WXK_PAGEUP:
    case WXK_NUMPAD_PAGEUP:
        move = GridMove::pageUp;
        break;
    case WXK_PAGEDOWN:
    case WXK_NUMPAD_PAGEDOWN:
        move = GridMove::pageDown;
        break;
    case WXK_RETURN:
    case WXK_NUMPAD_ENTER:
        // Without a current row Enter is still consumed, but nothing is reported.
        if (GetCurrentRow() >= 0)
            Send(kGridEnterKey, GetCurrentRow(), keys);
        return;
    default:
        // These keys are not skipped, so the toolkit makes no character event from them and OnChar
        // does not report them a second time.
        if (const int32_t vk = VirtualKeyOf(code)) {
            Send(kGridChar, GetCurrentRow(), GridKeyFlags(vk));
            if (vk == VK_TAB) // reported, and still moves the focus on
                Navigate(event.ShiftDown() ? wxNavigationKeyEvent::IsBackward
                                           : wxNavigationKeyEvent::IsForward);
            return;
        }
        // Skipping lets the toolkit go on to produce the character event; letters and digits would
        // otherwise not reach OnChar.
        event.Skip();
        return;
    }
    bool pastLast = false, beforeFirst = false;
    // RowAfterMove only works out the target. A step beyond either end is reported in place of a
    // move, and a negative target without such a report does nothing.
    const int32_t target = RowAfterMove(move, pastLast, beforeFirst);
    if (pastLast)
        Send(kGridMovePastLastRow, GetCurrentRow(), 1);
    else if (beforeFirst)
        Send(kGridMoveBeforeFirstRow, GetCurrentRow(), 1);
    else if (target >= 0)
        MoveCurrentRow(target, keys);
}

void GridBody::OnChar(wxKeyEvent& event)
{
    const wxChar c = event.GetUnicodeKey();
    // Characters above 255 do not fit the single-byte text that notifications deal in, and Ctrl
    // and Alt combinations are left to menus and accelerators.
    if (c == WXK_NONE || event.ControlDown() || event.AltDown() || c > 255) {
        event.Skip();
        return;
    }
    // Zero means the character is not one to report, so it goes back to the toolkit.
    if (const int32_t flags = GridCharFlags(static_cast<int32_t>(c)))
        Send(kGridChar, GetCurrentRow(), flags);
    else
        event.Skip();
}

void GridBody::OnFocus(wxFocusEvent& event)
{
    if (event.GetEventType() == wxEVT_KILL_FOCUS)
        Send(kGridKillFocus, GetCurrentRow());
    // Repainted on gaining and on losing focus, so the row can show the new state. The event is
    // then skipped because the toolkit's own focus handling must still run.
    RepaintRow(GetCurrentRow());
    event.Skip();
}

void GridBody::OnScroll(wxScrollWinEvent& event)
{
    const wxEventType type = event.GetEventType();
    if (type == wxEVT_SCROLLWIN_THUMBTRACK && !LiveScrolling())
        return; // the rows move when the scroll box is let go
    if (event.GetOrientation() == wxHORIZONTAL) {
        const int page = std::max(GetClientWidth(), 1);
        int offset = HorizontalOffset();
        if (type == wxEVT_SCROLLWIN_TOP)
            offset = 0;
        else if (type == wxEVT_SCROLLWIN_BOTTOM)
            offset = TotalColumnWidth();
        else if (type == wxEVT_SCROLLWIN_LINEUP)
            offset -= kHorizontalLine;
        else if (type == wxEVT_SCROLLWIN_LINEDOWN)
            offset += kHorizontalLine;
        else if (type == wxEVT_SCROLLWIN_PAGEUP)
            offset -= page;
        else if (type == wxEVT_SCROLLWIN_PAGEDOWN)
            offset += page;
        else
            offset = event.GetPosition();
        // Steps may lead below 0 or beyond the last column here; ScrollHorizontally reads the
        // offset back after setting it instead of relying on this value.
        ScrollHorizontally(offset);
        return;
    }
    // A page is one row less than fits, so a row of the old page stays in view: 10 full rows
    // scroll by 9. It is at least 1, so that paging still moves in a very low window.
    const int32_t page = std::max(GetFullRowCount() - 1, 1);
    // Held in 64 bits so that adding a page to a large top row cannot overflow before the clamp.
    // Paging up by 9 from row 3 gives -6, which the clamp turns into 0.
    int64_t top = GetTopRow();
    if (type == wxEVT_SCROLLWIN_TOP)
        top = 0;
    else if (type == wxEVT_SCROLLWIN_BOTTOM)
        top = GetRowCount();
    else if (type == wxEVT_SCROLLWIN_LINEUP)
        top -= 1;
    else if (type == wxEVT_SCROLLWIN_LINEDOWN)
        top += 1;
    else if (type == wxEVT_SCROLLWIN_PAGEUP)
        top -= page;
    else if (type == wxEVT_SCROLLWIN_PAGEDOWN)
        top += page;
    else
        top = event.GetPosition();
    ScrollVertically(static_cast<int32_t>(std::clamp<int64_t>(top, 0, GetRowCount())));
}

void GridBody::ScrollVertically(int32_t top)
{
    // The top row is compared before and after, because the one asked for may not be the one that
    // was set; an unchanged view is not repainted.
    const int32_t before = GetTopRow();
    SyncTopRow(top);
    if (GetTopRow() != before)
        OnTopRowSet();
    else
        UpdateScrollbars(); // puts back a scroll box the user let go past the end
}

void GridBody::ScrollHorizontally(int offset)
{
    const int before = HorizontalOffset();
    SetHorizontalOffset(offset);
    // Done even when the offset stays the same, so that a scroll box dragged too far returns to
    // the real position.
    UpdateScrollbars();
    if (HorizontalOffset() != before) {
        Refresh();
        // The column headings move sideways with the cells; the row headings do not.
        if (m_top)
            m_top->Refresh();
    }
}

void GridBody::UpdateScrollbars()
{
    // Only the scrollbars chosen at construction are touched. The vertical one counts in rows and
    // the horizontal one in pixels, which is how OnScroll reads their positions.
    if (m_scrollStyle & wxVSCROLL)
        SetScrollbar(wxVERTICAL, GetTopRow(), GetFullRowCount(), GetRowCount());
    if (m_scrollStyle & wxHSCROLL)
        SetScrollbar(wxHORIZONTAL, HorizontalOffset(), std::max(GetClientWidth(), 1),
                     TotalColumnWidth());
}

void GridBody::RepaintHeadings()
{
    if (m_top)
        m_top->Refresh();
    if (m_side)
        m_side->Refresh();
}

// --- GridTopHeading

GridTopHeading::GridTopHeading(wxWindow* parent, GridNotifier& notifier, GridBody& grid)
    : wxWindow(parent, kTopHeadingId, wxDefaultPosition, wxSize(20, 20), wxBORDER_NONE),
      m_notifier(notifier), m_grid(grid)
{
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Bind(wxEVT_PAINT, &GridTopHeading::OnPaint, this);
    // Motion and leaving are bound here, unlike in the other two windows, for the sizing cursor
    // and for dragging a column edge.
    for (auto type : {wxEVT_LEFT_DOWN, wxEVT_LEFT_UP, wxEVT_LEFT_DCLICK, wxEVT_RIGHT_DOWN,
                      wxEVT_RIGHT_UP, wxEVT_MOTION, wxEVT_LEAVE_WINDOW})
        Bind(type, &GridTopHeading::OnMouse, this);
}

int GridTopHeading::ColumnLeft(int32_t column) const
{
    // Any row would do, as only x is used; taking it from the body keeps the headings in line with
    // the scrolled cells.
    return m_grid.CellRect(column, m_grid.GetTopRow()).x;
}

int32_t GridTopHeading::DividerAt(int x) const
{
    for (int32_t c = 0; c < m_grid.GetColumnCount(); ++c) {
        // An edge at x = 100 is grabbed from 97 to 103. Where the ranges of two edges overlap, as
        // with a very narrow column, the left one wins because the search stops at the first
        // match.
        const int right = ColumnLeft(c) + m_grid.DrawnColumnWidth(c);
        if (std::abs(x - right) <= kDividerSlop)
            return c;
    }
    return -1;
}

void GridTopHeading::OnPaint(wxPaintEvent&)
{
    wxAutoBufferedPaintDC dc(this);
    const wxSize size = GetClientSize();
    dc.SetBackground(wxBrush(System(wxSYS_COLOUR_BTNFACE)));
    dc.Clear();
    dc.SetFont(GetFont());
    // Starting at minus the scroll offset puts the headings above their columns: scrolled by 30, a
    // first column 80 wide runs from -30 to 50.
    int x = -m_grid.HorizontalOffset();
    for (int32_t c = 0; c < m_grid.GetColumnCount() && x < size.x; ++c) {
        const int width = m_grid.DrawnColumnWidth(c);
        GridNotification record;
        record.code = kGridDrawCell;
        record.column = c;
        record.row = -1;
        record.textColour = FromWxColour(System(wxSYS_COLOUR_BTNTEXT));
        record.backColour = FromWxColour(System(wxSYS_COLOUR_BTNFACE));
        record.dc = &dc;
        record.rect = {x, 0, width, size.y};
        // A column entirely to the left of the view is neither reported nor drawn, but its width
        // still moves x on.
        if (x + width > 0) {
            wxDCClipper clip(dc, ToWxRect(record.rect));
            m_notifier.Notify(kTopHeadingId, record);
            if (!record.drawn)
                DrawHeadingCell(this, dc, record);
        }
        x += width;
    }
    // The space after the last column is drawn as an empty heading, without a notification, since
    // it belongs to no column.
    if (x < size.x) {
        GridNotification rest;
        rest.rect = {x, 0, size.x - x, size.y};
        DrawHeadingCell(this, dc, rest);
    }
}

void GridTopHeading::Send(int32_t code, int32_t column, int32_t flags, int32_t button,
                          const wxMouseEvent& at)
{
    GridNotification record;
    record.code = code;
    record.column = column;
    record.row = -1;
    record.flags = flags;
    record.button = button;
    record.pointX = at.GetX();
    record.pointY = at.GetY();
    m_notifier.Notify(kTopHeadingId, record);
}

// While a column is being sized, its motion and release are handled first and other events are
// swallowed. Otherwise a left press near an edge starts sizing, and the remaining events become
// clicks on a column.
void GridTopHeading::OnMouse(wxMouseEvent& event)
{
    const wxEventType type = event.GetEventType();
    const int32_t keys = GridKeyState(event);
    // No explicit capture while sizing: the press's implicit grab brings the motion and the
    // release here, and a failed grab would leave the toolkit's capture stack naming us.
    if (m_sizing >= 0) {
        if (type == wxEVT_MOTION && event.LeftIsDown()) {
            GridNotification record;
            record.code = kGridColumnSizing;
            record.column = m_sizing;
            record.row = -1;
            // The proposed width is the distance from the column's left edge: left 50 and pointer
            // at 130 give 80. A pointer to the left of the column gives 0.
            record.flags = std::max(event.GetX() - ColumnLeft(m_sizing), 0);
            m_notifier.Notify(kTopHeadingId, record);
            // Clamped after the notification because the handler may have replaced the width in
            // flags. The result lies between 0 and kMaxColumnWidth - 1.
            m_grid.SetColumnWidth(m_sizing, std::clamp(record.flags, 0, kMaxColumnWidth - 1));
        } else if (type == wxEVT_LEFT_UP || type == wxEVT_MOTION) {
            // A motion without the button means the release went elsewhere.
            const int32_t column = m_sizing;
            // Cleared before the notification, so a handler that causes more mouse events does not
            // find the sizing still active. The column was copied first because the record needs
            // it.
            m_sizing = -1;
            Send(kGridColumnSized, column, m_grid.GetColumnWidth(column), 0, event);
        }
        return;
    }
    const int32_t divider = DividerAt(event.GetX());
    if (type == wxEVT_MOTION || type == wxEVT_LEAVE_WINDOW) {
        // Leaving the window restores the normal cursor even if the last position was on an edge.
        SetCursor(divider >= 0 && type == wxEVT_MOTION ? wxCursor(wxCURSOR_SIZEWE) : wxNullCursor);
        return;
    }
    if (type == wxEVT_LEFT_DOWN && divider >= 0) {
        GridNotification record;
        record.code = kGridColumnSizeStart;
        record.column = divider;
        record.row = -1;
        // Preset to 1 for consent; a handler refuses the sizing by setting it to 0, and m_sizing
        // then stays unset.
        record.flags = 1;
        m_notifier.Notify(kTopHeadingId, record);
        if (record.flags == 0)
            return; // the list refused
        m_sizing = divider;
        return;
    }
    // Reached by left presses away from an edge, and by the other buttons and releases wherever
    // they fall. The area after the last column sends nothing.
    const int32_t column = m_grid.ColumnAt(event.GetX());
    if (column < 0)
        return;
    if (type == wxEVT_LEFT_DOWN || type == wxEVT_LEFT_UP)
        Send(kGridClick, column, keys, type == wxEVT_LEFT_DOWN ? 1 : 0, event);
    else if (type == wxEVT_RIGHT_DOWN || type == wxEVT_RIGHT_UP)
        Send(kGridRightClick, column, keys, type == wxEVT_RIGHT_DOWN ? 1 : 0, event);
    else if (type == wxEVT_LEFT_DCLICK)
        Send(kGridDoubleClick, column, keys, 1, event);
}

// --- GridSideHeading

GridSideHeading::GridSideHeading(wxWindow* parent, GridNotifier& notifier, GridBody& grid)
    : wxWindow(parent, kSideHeadingId, wxDefaultPosition, wxSize(40, 40), wxBORDER_NONE),
      m_notifier(notifier), m_grid(grid)
{
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Bind(wxEVT_PAINT, &GridSideHeading::OnPaint, this);
    for (auto type :
         {wxEVT_LEFT_DOWN, wxEVT_LEFT_UP, wxEVT_LEFT_DCLICK, wxEVT_RIGHT_DOWN, wxEVT_RIGHT_UP})
        Bind(type, &GridSideHeading::OnMouse, this);
}

// Walks the same range of rows as the body, with its top row and row height, so the headings stay
// level with their rows. With top row 10 and height 16, row 12 is drawn at y = 32.
void GridSideHeading::OnPaint(wxPaintEvent&)
{
    wxAutoBufferedPaintDC dc(this);
    const wxSize size = GetClientSize();
    dc.SetBackground(wxBrush(System(wxSYS_COLOUR_BTNFACE)));
    dc.Clear();
    dc.SetFont(GetFont());
    const int height = m_grid.GetRowHeight();
    const int32_t top = m_grid.GetTopRow();
    const int32_t end = std::min(m_grid.GetRowCount(), top + m_grid.GetVisibleRowCount());
    for (int32_t row = top; row < end; ++row) {
        GridNotification record;
        record.code = kGridDrawCell;
        record.column = -1;
        record.row = row;
        record.textColour = FromWxColour(System(wxSYS_COLOUR_BTNTEXT));
        record.backColour = FromWxColour(System(wxSYS_COLOUR_BTNFACE));
        record.dc = &dc;
        record.rect = {0, (row - top) * height, size.x, height};
        // Lives for one pass of the loop, so the next heading starts with a clipping region of its
        // own.
        wxDCClipper clip(dc, ToWxRect(record.rect));
        m_notifier.Notify(kSideHeadingId, record);
        if (!record.drawn)
            DrawHeadingCell(this, dc, record);
    }
}

// Reports the row under the pointer for presses and releases alike. Unlike the body it neither
// moves the current row nor remembers the press; both are left to the handler.
void GridSideHeading::OnMouse(wxMouseEvent& event)
{
    const int32_t row = m_grid.RowAt(event.GetY());
    if (row < 0)
        return;
    const wxEventType type = event.GetEventType();
    GridNotification record;
    record.row = row;
    record.column = -1;
    record.flags = GridKeyState(event);
    record.pointX = event.GetX();
    record.pointY = event.GetY();
    if (type == wxEVT_LEFT_DOWN || type == wxEVT_LEFT_UP) {
        record.code = kGridClick;
        record.button = type == wxEVT_LEFT_DOWN ? 1 : 0;
    } else if (type == wxEVT_RIGHT_DOWN || type == wxEVT_RIGHT_UP) {
        record.code = kGridRightClick;
        record.button = type == wxEVT_RIGHT_DOWN ? 1 : 0;
    } else {
        // Of the five bound events only the left double-click is left for this branch.
        record.code = kGridDoubleClick;
        record.button = 1;
    }
    m_notifier.Notify(kSideHeadingId, record);
}

} // namespace qx
