/*
 * Shows a document's path, or its title while it has no path, in one static text. The label starts
 * empty and is read afresh from the document at each OnUpdate; Create makes the panel a child of
 * the frame's window.
 */
#include "app/document_title_view_ui.h"

#include <wx/sizer.h>
#include <wx/stattext.h>

#include "foundation/text/text_edge_ui.h"
#include "platform/docview/document.h"
#include "platform/docview/mdi_frame_ui.h"

namespace qx {

CDocumentTitleView::CDocumentTitleView(wxWindow* parent)
    : wxPanel(parent), m_title(new wxStaticText(this, wxID_ANY, wxEmptyString))
{
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(m_title, 0, wxALL, 8);
    SetSizer(sizer);
}

void CDocumentTitleView::OnUpdate(CView*, uint32_t, CObject*)
{
    if (CDocument* doc = GetDocument())
        m_title->SetLabel(doc->GetPathName().empty() ? Utf8ToWx(doc->GetTitle())
                                                     : FileNameToWx(doc->GetPathName()));
}

CView* CDocumentTitleView::Create(CFrame& frame, CDocument&)
{
    return new CDocumentTitleView(FrameWindow(frame));
}

} // namespace qx
