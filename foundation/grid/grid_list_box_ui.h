// CGridListBox: the multi-column list control. A plain object bound to a list window
// (GridListWindow) that holds the grid and, when its style asks, a top heading (kListTopHeading)
// and a side heading (kListSideHeading). The window lays the children out, paints the corner
// box where the headings meet and turns every notification into a call of the object's
// handlers (GridListHandlers); derived lists override them to draw cells and react.
//
// Either the object or its window may be destroyed first; notifications still queued then
// are dropped. Colours come from the system
// theme and the heading font is the system's default GUI font until SetFont.
#pragma once

#include <wx/font.h>
#include <wx/window.h>

#include "foundation/grid/grid_body_ui.h"
#include "foundation/grid/grid_layout.h"
#include "foundation/grid/grid_notification.h"
#include "foundation/window/font_settings.h"

namespace qx {

// Style bits of a list window; wxVSCROLL and wxHSCROLL in the style go to the grid.
inline constexpr long kListTopHeading = 0x10;
inline constexpr long kListSideHeading = 0x40;

class CGridListBox;

class GridListWindow : public wxWindow, public GridNotifier {
public:
    // style: kListTopHeading, kListSideHeading, wxVSCROLL, wxHSCROLL and a wx border style.
    GridListWindow(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size,
                   long style);
    ~GridListWindow() override;

    CGridListBox* List() const { return m_list; }
    long ListStyle() const { return m_listStyle; }
    // Passes the font on to the grid and both headings and lays them out again.
    bool SetFont(const wxFont& font) override;
    void Notify(int childId, GridNotification& record) override;

private:
    friend class CGridListBox;
    void OnSize(wxSizeEvent& event);
    void OnPaint(wxPaintEvent& event);
    void OnMouse(wxMouseEvent& event);
    void OnFocus(wxFocusEvent& event);

    CGridListBox* m_list = nullptr;
    long m_listStyle;
};

class CGridListBox : public GridListHandlers {
public:
    CGridListBox() = default;
    // Unbinds the window that may still exist; does not destroy it.
    ~CGridListBox() override;
    CGridListBox(const CGridListBox&) = delete;
    CGridListBox& operator=(const CGridListBox&) = delete;

    // Creates a list window (id kListWindowId) in parent and attaches to it.
    virtual GridListWindow* CreateListWindow(long style, wxWindow* parent, int x, int y, int width,
                                             int height);
    // Binds to an existing list window: creates its children, then CreateGdiObjects. True.
    // Binding again to the window it already has changes nothing.
    virtual bool AttachWindow(GridListWindow* window);
    // Places the grid and the headings (LayoutGridChildren).
    virtual void LayoutChildren();
    bool SetSideHeadingWidth(int width);
    int GetColumnWidth(int32_t column) const;
    // Rescales the first n columns (0 = all) to fill the grid's client width.
    void FitColumnsToWidth(int n);
    // A font made from the logical font, for the grid and both headings.
    void SetFont(const LogFont& font);
    void SetOverlap(bool on) { m_overlap = on; }

    GridListWindow* Window() const { return m_window; }
    GridBody* GridWindow() const { return m_grid; }
    GridOperations& Grid() { return *m_grid; }
    GridTopHeading* TopHeading() const { return m_top; }
    GridSideHeading* SideHeading() const { return m_side; }
    // The corner box's rectangle (empty unless both headings exist).
    GridRect CornerBox() const;

    // --- Window slots.
    // Once the children exist: the default GUI font, whole-row selection, line colour.
    virtual void CreateGdiObjects();
    virtual void OnDestroyWindow() {}
    virtual void OnPaint(wxDC& dc);
    // Mouse on the list window itself: the corner box's clicks. False when ignored.
    virtual bool OnMouseMessage(const wxMouseEvent& event);
    // A character typed on the list window itself; true when handled (base: false).
    virtual bool OnChar(const wxKeyEvent&) { return false; }

protected:
    // Queues a command event (object: the list window, int: value) for the window's parent,
    // or for the window alone when toParent is false. It waits in the window's own queue, so
    // it is dropped when the window goes or the list lets go of it before it is delivered.
    void QueueCommand(wxEventType type, int id, int value, bool toParent = true);

private:
    friend class GridListWindow;
    void CreateGridChildren();
    void Detach();

    GridListWindow* m_window = nullptr;
    GridTopHeading* m_top = nullptr;
    GridSideHeading* m_side = nullptr;
    GridBody* m_grid = nullptr;
    int m_borderOffset = 0;
    wxFont m_font;
    bool m_overlap = false;
};

} // namespace qx
