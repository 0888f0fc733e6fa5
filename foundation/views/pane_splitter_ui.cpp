/*
 * Splits a pane by putting a new splitter in its place and moving the old and the added pane into
 * it; RemoveSplitterPane reverses this. The splitter takes over the pane's id, sizer slot and
 * rectangle, so the surrounding layout is kept and a pane can be split again inside a splitter.
 * Ids inside a splitter follow the cell's row and column.
 */
#include "foundation/views/pane_splitter_ui.h"

#include <wx/sizer.h>

namespace qx {
namespace {

enum class Layout { Columns, NewAbove, NewBelow };

// Rows are 16 ids apart: cell (0, 1) is kFirstPaneId + 1 and cell (1, 0) is kFirstPaneId + 16.
int CellId(int row, int column)
{
    return kFirstPaneId + row * 16 + column;
}

// Puts `replacement` where `old` was: the sizer slot when the parent has one that holds it,
// and always the rectangle.
void TakePlace(wxWindow* old, wxWindow* replacement, const wxRect& rect)
{
    // The search is recursive because the slot may lie in a nested sizer.
    if (wxSizer* sizer = old->GetParent()->GetSizer(); sizer && sizer->GetItem(old, true))
        sizer->Replace(old, replacement, true);
    replacement->SetSize(rect);
}

bool Split(wxWindow* existing, wxWindow* added, Layout layout)
{
    wxWindow* parent = existing->GetParent();
    const wxRect rect = existing->GetRect();
    auto* splitter = new PaneSplitter;
    // The splitter has no parent until Create succeeds, so on failure it is deleted directly and
    // both panes are still untouched.
    if (!splitter->Create(parent, existing->GetId(), rect.GetPosition(), rect.GetSize())) {
        delete splitter;
        return false;
    }
    // Must come before the reparenting: TakePlace finds the sizer through the old pane's parent,
    // which would by then be the splitter.
    TakePlace(existing, splitter, rect);
    existing->Reparent(splitter);
    added->Reparent(splitter);
    existing->Show();
    added->Show();
    switch (layout) {
    case Layout::Columns:
        existing->SetId(CellId(0, 1));
        added->SetId(CellId(0, 0));
        // The new left column gets a third of the width, 300 of 900. A position of 0 makes the
        // toolkit split in the middle, as it does for the rows below.
        splitter->SplitVertically(added, existing, std::max(0, rect.GetWidth() / 3));
        break;
    case Layout::NewAbove:
        existing->SetId(CellId(1, 0));
        added->SetId(CellId(0, 0));
        splitter->SplitHorizontally(added, existing);
        break;
    case Layout::NewBelow:
        existing->SetId(CellId(0, 0));
        added->SetId(CellId(1, 0));
        splitter->SplitHorizontally(existing, added);
        break;
    }
    parent->Layout();
    splitter->Refresh();
    return true;
}

} // namespace

bool PaneSplitter::Create(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size)
{
    if (!wxSplitterWindow::Create(parent, id, pos, size, wxSP_3D | wxSP_LIVE_UPDATE))
        return false;
    // A fixed split: dragging the sash to an edge must not take a pane away.
    SetMinimumPaneSize(kMinimumPaneSize);
    return true;
}

bool SplitIntoColumns(wxWindow* existing, wxWindow* added)
{
    return Split(existing, added, Layout::Columns);
}

bool SplitIntoRowsNewAbove(wxWindow* existing, wxWindow* added)
{
    return Split(existing, added, Layout::NewAbove);
}

bool SplitIntoRowsNewBelow(wxWindow* existing, wxWindow* added)
{
    return Split(existing, added, Layout::NewBelow);
}

bool RemoveSplitterPane(wxWindow* pane)
{
    auto* splitter = dynamic_cast<PaneSplitter*>(pane->GetParent());
    if (!splitter)
        return false;
    // Stays null when the splitter holds no other pane; nothing has been changed by then.
    wxWindow* survivor = nullptr;
    for (wxWindow* cell : {splitter->GetWindow1(), splitter->GetWindow2()}) {
        if (cell && cell != pane) {
            survivor = cell;
            break;
        }
    }
    if (!survivor)
        return false;
    wxWindow* parent = splitter->GetParent();
    const wxRect rect = splitter->GetRect();
    splitter->ReleasePanes();
    // The removed pane is not destroyed: it ends as a hidden child of the splitter's parent, with
    // the id of a first pane.
    pane->Hide();
    pane->Reparent(parent);
    pane->SetId(kFirstPaneId);
    survivor->Reparent(parent);
    // The survivor gets back the id that the splitter took over when the split was made.
    survivor->SetId(splitter->GetId());
    // The splitter must still be in its parent's sizer here, so that the survivor can take its
    // slot.
    TakePlace(splitter, survivor, rect);
    // Destroying a window destroys its children, so both panes must have left the splitter by now.
    splitter->Destroy();
    parent->Layout();
    survivor->Refresh();
    return true;
}

} // namespace qx
