/*
 * A list box filled from the vector that InsertFieldItems returns, in the same order, so a list
 * index is also an index into m_items. OK and a double-click run one handler, which closes the
 * dialog only after Choose has copied the selected item.
 */
#include "output/style_editor/insert_field_dialog_ui.h"

#include <wx/button.h>
#include <wx/listbox.h>
#include <wx/sizer.h>

#include "foundation/text/text_edge_ui.h"

namespace qx {

namespace {
constexpr int kListId = 2322;
}

CInsertFieldDlg::CInsertFieldDlg(const FieldLabels& labels, bool inText, wxWindow* parent)
    : wxDialog(parent, wxID_ANY, wxS("Insert Field")), m_items(InsertFieldItems(labels, inText)),
      m_list(new wxListBox(this, kListId, wxDefaultPosition, wxSize(280, 300)))
{
    for (const std::string& item : m_items)
        m_list->Append(StoredToWx(item));
    // An empty list gets no selection; Choose then answers false and OK leaves the dialog open.
    if (!m_items.empty())
        m_list->SetSelection(0);

    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(m_list, 1, wxEXPAND | wxALL, 10);
    sizer->Add(CreateStdDialogButtonSizer(wxOK | wxCANCEL | wxHELP), 0,
               wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 10);
    SetSizerAndFit(sizer);

    const auto accept = [this](wxCommandEvent&) {
        if (Choose())
            EndModal(wxID_OK);
    };
    Bind(wxEVT_BUTTON, accept, wxID_OK);
    m_list->Bind(wxEVT_LISTBOX_DCLICK, accept);
}

bool CInsertFieldDlg::Choose()
{
    const int selection = m_list->GetSelection();
    if (selection == wxNOT_FOUND)
        return false;
    m_chosen = m_items.at(static_cast<std::size_t>(selection));
    return true;
}

} // namespace qx
