/*
 * Keeps a notebook panel the size of its parent by listening to the parent's size events. Every
 * trigger ends in RecalcLayout: a new page and a parent resize call it at once, Apply Now defers
 * it with CallAfter, and a page change does both. The handlers skip their events so that other
 * handlers still see them.
 */
#include "foundation/views/property_sheet_view_ui.h"

#include <wx/sizer.h>

namespace qx {

CPropertySheetView::CPropertySheetView(wxWindow* parent, wxWindowID id)
    : wxPanel(parent, id, wxPoint(0, 0), parent->GetClientSize(), wxTAB_TRAVERSAL)
{
    m_notebook = new wxNotebook(this, wxID_ANY);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(m_notebook, 1, wxEXPAND);
    SetSizer(sizer);
    m_notebook->Bind(wxEVT_NOTEBOOK_PAGE_CHANGED, &CPropertySheetView::OnPageChanged, this);
    Bind(wxEVT_BUTTON, &CPropertySheetView::OnApplyNow, this, kApplyNowId);
    Bind(wxEVT_MENU, &CPropertySheetView::OnApplyNow, this, kApplyNowId);
    // The sheet fills its parent whether or not the parent lays out with a sizer.
    parent->Bind(wxEVT_SIZE, &CPropertySheetView::OnParentSize, this);
}

CPropertySheetView::~CPropertySheetView()
{
    // Unbinds from the current parent, so the sheet must still have the parent it was constructed
    // with.
    GetParent()->Unbind(wxEVT_SIZE, &CPropertySheetView::OnParentSize, this);
}

bool CPropertySheetView::AddPage(wxWindow* page, const wxString& title, bool select)
{
    const bool added = m_notebook->AddPage(page, title, select);
    RecalcLayout();
    return added;
}

void CPropertySheetView::RecalcLayout()
{
    SetSize(wxRect(wxPoint(0, 0), GetParent()->GetClientSize()));
    Layout();
    m_notebook->Layout();
    // Null while the notebook has no page. Pages that are not showing get their layout when a tab
    // change brings them up.
    if (wxWindow* page = m_notebook->GetCurrentPage())
        page->Layout();
}

void CPropertySheetView::OnPageChanged(wxBookCtrlEvent& event)
{
    RecalcLayout();
    CallAfter(&CPropertySheetView::RecalcLayout);
    event.Skip();
}

void CPropertySheetView::OnApplyNow(wxCommandEvent& event)
{
    CallAfter(&CPropertySheetView::RecalcLayout);
    event.Skip();
}

void CPropertySheetView::OnParentSize(wxSizeEvent& event)
{
    if (event.GetEventObject() == GetParent())
        RecalcLayout();
    // Without this the parent's own size handling, such as its sizer layout, would not run.
    event.Skip();
}

} // namespace qx
