// The windows a grid list is made of: the grid (rows drawn on demand, its own scroll bars),
// the top heading with column sizing, and the side heading. Each builds a notification record
// per event on its own stack and hands it to its GridNotifier (the list window), which calls
// the list's handlers; cells and headings are drawn by those handlers.
//
// The grid scrolls by itself rather than through wxVScrolledWindow so that it owns the top
// row (GridOperations 1173/1174) and can hold the rows still while the scroll box is dragged
// (1194 off).
#pragma once

#include <wx/window.h>

#include "foundation/grid/grid_notification.h"
#include "foundation/grid/grid_state.h"
#include "foundation/text/kept_layouts_ui.h"

class wxDC;
typedef struct _cairo cairo_t;

namespace qx {

class GridNotifier {
public:
    virtual ~GridNotifier() = default;
    // Delivers a notification of child childId to the list's handlers.
    virtual void Notify(int childId, GridNotification& record) = 0;
};

wxColour ToWxColour(GridColour colour);
GridColour FromWxColour(const wxColour& colour);
// An 8-bit text of the given character set (0 and 1 Windows-1252) for the toolkit, through
// the text edge (stored_text.h).
wxString GridText(const std::string& bytes, int charSet = 0);

class GridTopHeading;
class GridSideHeading;

class GridBody : public wxWindow, public GridState {
public:
    // scrollStyle: wxVSCROLL and/or wxHSCROLL.
    GridBody(wxWindow* parent, GridNotifier& notifier, long scrollStyle);

    void SetHeadings(GridTopHeading* top, GridSideHeading* side);
    bool SetFont(const wxFont& font) override;
    // Colour of the lines between columns and rows.
    void SetLineColour(const wxColour& colour);
    // The current row with the key state its notification carries (mouse and keys).
    void MoveCurrentRow(int32_t row, int32_t keyState);
    // A drag with the button down at `y` (client pixels) over `count` rows: the row under the
    // pointer becomes current; above or below the rows the pointer pulls the next row in, so
    // the list scrolls.
    void DragCurrentRow(int y, int32_t count, int32_t keyState);
    // Draws the rows on screen into dc (what a paint draws), for a client area of that size.
    void PaintRows(wxDC& dc, const wxSize& size);

protected:
    void OnCurrentRowSet(int32_t previous) override;
    void OnTopRowSet() override;
    void OnShapeChanged() override;
    void OnRepaint(int32_t row) override;
    int MeasureText(const std::string& text) const override;

private:
    void OnPaint(wxPaintEvent& event);
    void OnSize(wxSizeEvent& event);
    void OnMouse(wxMouseEvent& event);
    void OnWheel(wxMouseEvent& event);
    void OnKeyDown(wxKeyEvent& event);
    void OnChar(wxKeyEvent& event);
    void OnFocus(wxFocusEvent& event);
    void OnScroll(wxScrollWinEvent& event);
    void Send(int32_t code, int32_t row, int32_t flags = 0, int32_t button = 0);
    void UpdateScrollbars();
    void ScrollVertically(int32_t top);
    void ScrollHorizontally(int offset);
    void RepaintHeadings();

    GridNotifier& m_notifier;
    GridTopHeading* m_top = nullptr;
    GridSideHeading* m_side = nullptr;
    long m_scrollStyle;
    int32_t m_keyState = 0; // carried by the next current-row notification
    int32_t m_pressedRow = -1;
    wxColour m_lineColour;
};

class GridTopHeading : public wxWindow {
public:
    GridTopHeading(wxWindow* parent, GridNotifier& notifier, GridBody& grid);

private:
    void OnPaint(wxPaintEvent& event);
    void OnMouse(wxMouseEvent& event);
    // The column whose right edge lies within a few pixels of x, -1 when none.
    int32_t DividerAt(int x) const;
    int ColumnLeft(int32_t column) const;
    void Send(int32_t code, int32_t column, int32_t flags, int32_t button, const wxMouseEvent& at);

    GridNotifier& m_notifier;
    GridBody& m_grid;
    int32_t m_sizing = -1; // column being sized
};

class GridSideHeading : public wxWindow {
public:
    GridSideHeading(wxWindow* parent, GridNotifier& notifier, GridBody& grid);

private:
    void OnPaint(wxPaintEvent& event);
    void OnMouse(wxMouseEvent& event);

    GridNotifier& m_notifier;
    GridBody& m_grid;
};

// The key state of a mouse or key event as notifications carry it.
int32_t GridKeyState(const wxKeyboardState& state);

} // namespace qx
