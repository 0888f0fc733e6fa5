/*
 * Shows lines of a word and a description in a two-column list and hands back the word of the
 * selected row. CanChoose is the one test behind the OK button, a double click and GetWord, so the
 * three agree on which rows count. Rows are added in the order of m_lines and not sorted, so a row
 * number is also an index into m_lines.
 */
#include "app/search/search_fields_dialog_ui.h"

#include <wx/listctrl.h>
#include <wx/sizer.h>

#include "app/search/search_menus.h"
#include "app/search/search_text_insert.h"
#include "foundation/text/text_edge_ui.h"

namespace qx {

CSearchFieldsDlg::CSearchFieldsDlg(wxWindow* parent, std::vector<std::string> lines)
    : wxDialog(parent, wxID_ANY, wxS("Search Fields"), wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER),
      m_lines(std::move(lines))
{
    auto* top = new wxBoxSizer(wxVERTICAL);
    m_list = new wxListView(this, kListId, wxDefaultPosition, FromDIP(wxSize(360, 300)),
                            wxLC_REPORT | wxLC_NO_HEADER | wxLC_SINGLE_SEL);
    m_list->AppendColumn(wxString(), wxLIST_FORMAT_LEFT, FromDIP(110));
    m_list->AppendColumn(wxString(), wxLIST_FORMAT_LEFT, FromDIP(220));
    for (size_t i = 0; i < m_lines.size(); ++i) {
        const std::string& line = m_lines[i];
        const size_t tab = line.find('\t');
        const long row = m_list->InsertItem(static_cast<long>(i), StoredToWx(WordOfLine(line)));
        if (tab != std::string::npos)
            m_list->SetItem(row, 1, StoredToWx(std::string_view(line).substr(tab + 1)));
    }
    if (!m_lines.empty()) {
        m_list->Select(0);
        m_list->Focus(0);
    }
    top->Add(m_list, 1, wxEXPAND | wxALL, FromDIP(10));
    top->Add(CreateStdDialogButtonSizer(wxOK | wxCANCEL), 0, wxEXPAND | wxALL, FromDIP(10));
    SetSizerAndFit(top);
    CentreOnParent();

    // The OK button asks for its state whenever the interface updates, so no selection handler has
    // to enable it.
    Bind(
        wxEVT_UPDATE_UI, [this](wxUpdateUIEvent& e) { e.Enable(CanChoose()); }, wxID_OK);
    // Activating a row bypasses the OK button, so the test is repeated here.
    m_list->Bind(wxEVT_LIST_ITEM_ACTIVATED, [this](wxListEvent&) {
        if (CanChoose())
            EndModal(wxID_OK);
    });
    m_list->SetFocus();
}

bool CSearchFieldsDlg::CanChoose() const
{
    // GetFirstSelected gives -1 when no row is selected, and the test on row keeps that from
    // indexing m_lines.
    const long row = m_list->GetFirstSelected();
    return row >= 0 && IsChoosableFieldLine(m_lines[static_cast<size_t>(row)]);
}

std::string CSearchFieldsDlg::GetWord() const
{
    if (!CanChoose())
        return {};
    return std::string(WordOfLine(m_lines[static_cast<size_t>(m_list->GetFirstSelected())]));
}

} // namespace qx
