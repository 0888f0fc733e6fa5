// CSubFrame: a child window laid out like a miniature frame: control bars along its top and
// bottom edges and one main pane (the child with id kFirstPaneId) filling the rest, inside a
// border that is kept free. Base of the Terms panel of the database window and of the remote
// search panel.
//
// Subclasses make their views in CreateViews; Create runs CreatePanel, which fails the creation
// when CreateViews answers false. Layout runs on every size change, except while the window's
// frame is minimised, and never re-enters itself.
#pragma once

#include <functional>
#include <vector>

#include <wx/panel.h>

namespace qx {

class CSubFrame : public wxPanel {
public:
    CSubFrame() = default;
    // The window, then CreatePanel; false (the window is destroyed) when that fails.
    bool Create(wxWindow* parent, wxWindowID id, long style = wxBORDER_NONE);

    // Lays out the bars and the main pane.
    virtual void RecalcLayout(bool notify = true);
    // Makes the subclass's views and bars; the default makes nothing and answers true.
    virtual bool CreateViews() { return true; }
    // CreateViews (false: -1), then the layout; 0.
    virtual int CreatePanel();
    // Makes a child view through `make` (given this window as parent), shows it with the id
    // given; null when `make` gives none.
    wxWindow* CreateChildView(const std::function<wxWindow*(wxWindow* parent)>& make,
                              wxWindowID id);

    // A control bar along the top (or bottom) edge, at its best height and the full width.
    void AddControlBar(wxWindow* bar, bool top = true);
    // Space kept free along the edges before the bars are placed.
    void SetBorders(const wxRect& borders) { m_borders = borders; }
    int LayoutCount() const { return m_layouts; }

private:
    void OnSize(wxSizeEvent& event);
    bool IsMinimized() const;

    bool m_inLayout = false;
    int m_layouts = 0;
    wxRect m_borders; // x, y: left and top; width, height: right and bottom
    std::vector<wxWindow*> m_topBars;
    std::vector<wxWindow*> m_bottomBars;
};

} // namespace qx
