// Splitting a pane of a window at run time, and taking the split away again (the database
// window's preview pane, the search panes, the web import windows).
//
// A split wraps the existing pane and a new pane (both children of the same parent) into a new
// PaneSplitter that takes the existing pane's place: its id, its rectangle and, when the parent
// lays out with a sizer, its sizer slot. The panes get the ids of their cells (kFirstPaneId +
// row * 16 + column).
//
// | function              | existing pane       | new pane            |
// |-----------------------|---------------------|---------------------|
// | SplitIntoColumns      | row 0, column 1     | row 0, column 0     |
// | SplitIntoRowsNewAbove | row 1, column 0     | row 0, column 0     |
// | SplitIntoRowsNewBelow | row 0, column 0     | row 1, column 0     |
//
// The left column starts at a third of the existing pane's width; rows start at half the
// height. Each answers false (nothing moved) when the splitter window cannot be made.
#pragma once

#include <wx/splitter.h>

namespace qx {

// The id of the first pane of a frame, and the base of the cell ids (inside the toolkit's range
// of window ids, which ends below 0x7FFF).
inline constexpr int kFirstPaneId = 0x7E00;

// A splitter of two panes that the split functions make; the window system deletes it with its
// window, so it is always made on the heap and never deleted by hand.
class PaneSplitter : public wxSplitterWindow {
public:
    static constexpr int kMinimumPaneSize = 16;
    PaneSplitter() = default;
    bool Create(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size);
    // Forgets both panes (they were moved elsewhere), so destroying the splitter leaves them.
    void ReleasePanes() { m_windowOne = m_windowTwo = nullptr; }
};

bool SplitIntoColumns(wxWindow* existing, wxWindow* added);
bool SplitIntoRowsNewAbove(wxWindow* existing, wxWindow* added);
bool SplitIntoRowsNewBelow(wxWindow* existing, wxWindow* added);

// Undoes a split: the other pane takes the splitter's parent, id, rectangle and sizer slot; the
// given pane goes back to that parent, hidden, with id kFirstPaneId, for the caller to destroy;
// the splitter is destroyed. False (nothing changed) when the pane's parent is not a
// PaneSplitter or the splitter holds no other pane.
bool RemoveSplitterPane(wxWindow* pane);

} // namespace qx
