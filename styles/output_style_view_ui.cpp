/*
 * Builds a panel with one label and refreshes that label from the document's title on each update
 * notice; the static factory places the panel in the frame's window.
 */
#include "styles/output_style_view_ui.h"

#include <wx/sizer.h>
#include <wx/stattext.h>

#include "foundation/text/text_edge_ui.h"
#include "platform/docview/document.h"
#include "platform/docview/mdi_frame_ui.h"

namespace qx {

COutputStyleView::COutputStyleView(wxWindow* parent)
    : wxPanel(parent), m_title(new wxStaticText(this, wxID_ANY, wxEmptyString))
{
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(m_title, 0, wxALL, 8);
    SetSizer(sizer);
}

// The arguments are ignored, since the title is read afresh each time; without a document the
// label keeps its text.
void COutputStyleView::OnUpdate(CView*, uint32_t, CObject*)
{
    if (CDocument* doc = GetDocument())
        m_title->SetLabel(Utf8ToWx(doc->GetTitle()));
}

CView* COutputStyleView::Create(CFrame& frame, CDocument&)
{
    return new COutputStyleView(FrameWindow(frame));
}

} // namespace qx
