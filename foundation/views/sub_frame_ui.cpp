/*
 * Lays out a panel by hand, without a sizer. Creation binds the size handler, lets the subclass
 * make its views and then runs a first layout; later size events repeat it. The layout works
 * inwards from the borders: top bars, then bottom bars, and the main pane gets what is left.
 */
#include "foundation/views/sub_frame_ui.h"

#include <wx/toplevel.h>

#include "foundation/views/pane_splitter_ui.h"

namespace qx {

bool CSubFrame::Create(wxWindow* parent, wxWindowID id, long style)
{
    if (!wxPanel::Create(parent, id, wxDefaultPosition, wxDefaultSize, style | wxTAB_TRAVERSAL))
        return false;
    Bind(wxEVT_SIZE, &CSubFrame::OnSize, this);
    // Destroy deletes this object, so it must have been made with new, and the caller must not
    // touch it after this failure.
    if (CreatePanel() == -1) {
        Destroy();
        return false;
    }
    return true;
}

int CSubFrame::CreatePanel()
{
    if (!CreateViews())
        return -1;
    RecalcLayout(true);
    return 0;
}

wxWindow* CSubFrame::CreateChildView(const std::function<wxWindow*(wxWindow* parent)>& make,
                                     wxWindowID id)
{
    wxWindow* view = make ? make(this) : nullptr;
    if (!view)
        return nullptr;
    view->SetId(id);
    view->Show();
    return view;
}

void CSubFrame::AddControlBar(wxWindow* bar, bool top)
{
    (top ? m_topBars : m_bottomBars).push_back(bar);
}

void CSubFrame::RecalcLayout(bool)
{
    if (m_inLayout)
        return;
    m_inLayout = true;
    ++m_layouts;
    const wxSize size = GetClientSize();
    int left = m_borders.x, top = m_borders.y;
    int right = size.x - m_borders.width, bottom = size.y - m_borders.height;
    const int width = std::max(0, right - left);
    for (wxWindow* bar : m_topBars) {
        // A hidden bar takes no space, so the pane grows into its strip at the next layout.
        if (!bar->IsShown())
            continue;
        const int height = bar->GetBestSize().y;
        bar->SetSize(left, top, width, height);
        top += height;
    }
    for (wxWindow* bar : m_bottomBars) {
        if (!bar->IsShown())
            continue;
        const int height = bar->GetBestSize().y;
        // Bottom bars stack upwards in the order they were added: with bottom at 300, bars of
        // height 20 and 30 land at 280 and 250.
        bottom -= height;
        bar->SetSize(left, bottom, width, height);
    }
    for (wxWindow* child : GetChildren()) {
        if (child->GetId() == kFirstPaneId) {
            child->SetSize(left, top, width, std::max(0, bottom - top));
            break;
        }
    }
    m_inLayout = false;
}

bool CSubFrame::IsMinimized() const
{
    const auto* frame =
        dynamic_cast<const wxTopLevelWindow*>(wxGetTopLevelParent(const_cast<CSubFrame*>(this)));
    return frame && frame->IsIconized();
}

void CSubFrame::OnSize(wxSizeEvent& event)
{
    event.Skip();
    if (!IsMinimized())
        RecalcLayout(true);
}

} // namespace qx
