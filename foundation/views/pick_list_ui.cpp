/*
 * Builds the controls around a list whose selection stays with its owner, and keeps the count line
 * in step with that selection. A click on either button runs PickAll, which has the owner select
 * and then goes through Changed to recount and notify. The list's own events are not bound here,
 * so the owner calls Changed itself when the user alters the selection. LayOutPickDialog puts the
 * finished sizers into a dialog.
 */
#include "foundation/views/pick_list_ui.h"

#include "foundation/text/text_edge_ui.h"

#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

namespace qx {

PickList::PickList(wxWindow* parent, wxWindow* list, const wxString& label, const char* countFormat,
                   Calls calls)
    : m_countFormat(countFormat), m_calls(std::move(calls))
{
    m_count = new wxStaticText(parent, kCountId, wxEmptyString, wxDefaultPosition, wxDefaultSize,
                               wxALIGN_RIGHT | wxST_NO_AUTORESIZE);
    m_listSizer = new wxBoxSizer(wxVERTICAL);
    m_listSizer->Add(new wxStaticText(parent, wxID_ANY, label), 0, wxBOTTOM, 4);
    m_listSizer->Add(list, 1, wxEXPAND);
    m_listSizer->Add(m_count, 0, wxEXPAND | wxTOP, 4);

    m_buttonSizer = new wxBoxSizer(wxVERTICAL);
    auto* all = new wxButton(parent, kSelectAllId, wxS("Select &All"));
    auto* none = new wxButton(parent, kSelectNoneId, wxS("Select &None"));
    m_buttonSizer->Add(all, 0, wxEXPAND | wxBOTTOM, 4);
    m_buttonSizer->Add(none, 0, wxEXPAND);
    // Both handlers hold this, so the object must live as long as its buttons can be clicked.
    all->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { PickAll(true); });
    none->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { PickAll(false); });
    // Set directly and not through Changed, so changed is not called during construction; count
    // must already be able to answer.
    m_count->SetLabel(wxString::Format(Utf8ToWx(m_countFormat), m_calls.count()));
}

wxString PickList::GetCountText() const
{
    return m_count->GetLabel();
}

void PickList::PickAll(bool select)
{
    // The selection has to change first, because Changed asks count for the new number.
    m_calls.selectAll(select);
    Changed();
}

void PickList::Changed()
{
    m_count->SetLabel(wxString::Format(Utf8ToWx(m_countFormat), m_calls.count()));
    if (m_calls.changed)
        m_calls.changed();
}

wxButton* LayOutPickDialog(wxDialog& dialog, wxSizer* column, const PickList& pick)
{
    auto* buttons = new wxBoxSizer(wxVERTICAL);
    auto* ok = new wxButton(&dialog, wxID_OK, wxS("OK"));
    ok->SetDefault();
    buttons->Add(ok, 0, wxEXPAND | wxBOTTOM, 4);
    buttons->Add(new wxButton(&dialog, wxID_CANCEL, wxS("Cancel")), 0, wxEXPAND | wxBOTTOM, 4);
    buttons->Add(new wxButton(&dialog, wxID_HELP, wxS("&Help")), 0, wxEXPAND | wxBOTTOM, 12);
    buttons->Add(pick.ButtonSizer(), 0, wxEXPAND);

    auto* top = new wxBoxSizer(wxHORIZONTAL);
    top->Add(column, 1, wxEXPAND | wxALL, 8);
    top->Add(buttons, 0, wxTOP | wxRIGHT | wxBOTTOM, 8);
    dialog.SetSizerAndFit(top);
    dialog.CentreOnParent();
    return ok;
}

} // namespace qx
