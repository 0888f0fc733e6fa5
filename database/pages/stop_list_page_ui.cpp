/*
 * Edits the page's own copies of two stop lists through one sorted list box. The box holds the
 * working state of the list that m_shown points to; that list catches up only when SaveShown runs,
 * on a switch of lists or in SavePage. GetAuthorList and GetGenericList therefore include the
 * latest edits only after SavePage. Add and Edit take their text from the modal term dialog and
 * hand it to AddAndSelect, which keeps one entry per term.
 */
#include "database/pages/stop_list_page_ui.h"

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/listbox.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "foundation/messages/messages.h"
#include "foundation/text/text_edge_ui.h"
#include "platform/prompt.h"
#include "resources/strings_database_document.h"

namespace qx {

namespace {

// These are positions in the choice, so they must match the order of the strings the constructor
// gives it.
constexpr int kAuthorList = 0;
constexpr int kGenericList = 1;

} // namespace

CStopListTermDlg::CStopListTermDlg(wxWindow* parent, const wxString& term, const wxString& caption)
    : wxDialog(parent, kDialogId, caption.empty() ? wxString(wxS("Edit Stop List Term")) : caption)
{
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(new wxStaticText(this, wxID_ANY, wxS("Stop List &Term:")), 0,
             wxALIGN_CENTER_VERTICAL | wxRIGHT, 8);
    m_edit = new wxTextCtrl(this, kTermId, term, wxDefaultPosition, wxSize(240, -1));
    m_edit->SetMaxLength(kMaxTerm);
    row->Add(m_edit, 1, wxEXPAND);
    auto* top = new wxBoxSizer(wxVERTICAL);
    top->Add(row, 0, wxEXPAND | wxALL, 12);
    top->Add(CreateStdDialogButtonSizer(wxOK | wxCANCEL), 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM,
             12);
    SetSizerAndFit(top);
    // OK only with a term.
    auto update = [this] {
        if (wxWindow* ok = FindWindow(wxID_OK))
            ok->Enable(!m_edit->GetValue().empty());
    };
    m_edit->Bind(wxEVT_TEXT, [update](wxCommandEvent&) { update(); });
    // The edit got its first text before the handler was bound, so this call sets the button's
    // first state: disabled for a new, empty term.
    update();
    m_edit->SetFocus();
}

wxString CStopListTermDlg::GetTerm() const
{
    return m_edit->GetValue();
}

CStopListPage::CStopListPage(wxWindow* parent, const StopWordList& authors,
                             const StopWordList& generic, bool readOnly)
    : CSettingsPage(parent, kDialogId), m_authors(authors), m_generic(generic), m_shown(&m_generic),
      m_readOnly(readOnly)
{
    auto* choiceRow = new wxBoxSizer(wxHORIZONTAL);
    choiceRow->Add(new wxStaticText(this, wxID_ANY, wxS("Stop &List:")), 0,
                   wxALIGN_CENTER_VERTICAL | wxRIGHT, 8);
    const wxString lists[] = {wxS("Author"), wxS("Generic")};
    m_choice = new wxChoice(this, kListChoiceId, wxDefaultPosition, wxDefaultSize, 2, lists);
    choiceRow->Add(m_choice, 0);
    m_terms = new wxListBox(this, kTermsId, wxDefaultPosition, wxSize(220, 200), 0, nullptr,
                            wxLB_SINGLE | wxLB_SORT);
    m_add = new wxButton(this, kAddId, wxS("&Add..."));
    m_edit = new wxButton(this, kEditId, wxS("&Edit..."));
    m_delete = new wxButton(this, kDeleteId, wxS("&Delete"));
    auto* buttons = new wxBoxSizer(wxVERTICAL);
    for (wxButton* button : {m_add, m_edit, m_delete})
        buttons->Add(button, 0, wxEXPAND | wxBOTTOM, 6);
    auto* body = new wxBoxSizer(wxHORIZONTAL);
    body->Add(m_terms, 1, wxEXPAND | wxRIGHT, 8);
    body->Add(buttons, 0);
    auto* top = new wxBoxSizer(wxVERTICAL);
    top->Add(choiceRow, 0, wxALL, 12);
    top->Add(body, 1, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 12);
    SetSizer(top);

    // SetSelection sends no wxEVT_CHOICE, so the terms are loaded explicitly. The selection must
    // agree with m_shown, which starts at m_generic.
    m_choice->SetSelection(kGenericList);
    LoadShown();
    if (m_terms->GetCount() > 0)
        m_terms->SetSelection(0);
    UpdateButtons();

    m_choice->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) { ShowList(m_choice->GetSelection()); });
    m_terms->Bind(wxEVT_LISTBOX, [this](wxCommandEvent&) { UpdateButtons(); });
    m_terms->Bind(wxEVT_LISTBOX_DCLICK, [this](wxCommandEvent&) { OnEdit(); });
    m_add->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnAdd(); });
    m_edit->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnEdit(); });
    m_delete->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnDelete(); });
}

bool CStopListPage::SavePage()
{
    SaveShown();
    return true;
}

// Rebuilds the stored list from the box, which is how deleted terms leave it. It must run while
// m_shown still points to the list on display.
void CStopListPage::SaveShown()
{
    m_shown->Words().clear();
    for (unsigned i = 0; i < m_terms->GetCount(); ++i)
        m_shown->Add(WxToStored(m_terms->GetString(i)));
}

void CStopListPage::LoadShown()
{
    m_terms->Clear();
    for (const std::string& word : m_shown->Words())
        m_terms->Append(StoredToWx(word));
}

void CStopListPage::ShowList(int which)
{
    // Saving comes before m_shown moves; the other way round, the terms on display would overwrite
    // the other list.
    SaveShown();
    m_shown = which == kAuthorList ? &m_authors : &m_generic;
    // Keeps the choice in step when ShowList is called directly. Any value but kAuthorList shows
    // the generic list.
    m_choice->SetSelection(which == kAuthorList ? kAuthorList : kGenericList);
    LoadShown();
    // Reloading cleared the selection, so Edit and Delete become disabled until a term is picked.
    UpdateButtons();
}

void CStopListPage::UpdateButtons()
{
    const bool selected = m_terms->GetSelection() != wxNOT_FOUND;
    m_add->Enable(!m_readOnly);
    m_edit->Enable(!m_readOnly && selected);
    m_delete->Enable(!m_readOnly && selected);
}

void CStopListPage::AddAndSelect(const wxString& term)
{
    // One entry per term whatever its letter case: the one just typed stays.
    const int same = m_terms->FindString(term, false);
    // With "The" listed, adding "the" deletes "The" first, and only "the" remains.
    if (same != wxNOT_FOUND)
        m_terms->Delete(static_cast<unsigned>(same));
    // In a sorted box Append answers the position where the term landed, so the selection follows
    // it there.
    m_terms->SetSelection(m_terms->Append(term));
}

void CStopListPage::OnAdd()
{
    if (m_readOnly)
        return;
    CStopListTermDlg dialog(this, wxString(), ResourceStringToWx(IDS_NEW_STOP_LIST_TERM));
    if (dialog.ShowModal() == wxID_OK && !dialog.GetTerm().empty())
        AddAndSelect(dialog.GetTerm());
    UpdateButtons();
}

void CStopListPage::OnEdit()
{
    const int selected = m_terms->GetSelection();
    // A double click arrives here without passing the Edit button, so its disabled state is not
    // enough to protect a read-only page.
    if (m_readOnly || selected == wxNOT_FOUND)
        return;
    CStopListTermDlg dialog(this, m_terms->GetString(static_cast<unsigned>(selected)), wxString());
    if (dialog.ShowModal() == wxID_OK && !dialog.GetTerm().empty()) {
        // The old term is deleted before AddAndSelect, which can shift positions and make selected
        // point to another term. Changing a term into one already listed merges the two.
        m_terms->Delete(static_cast<unsigned>(selected));
        AddAndSelect(dialog.GetTerm());
    }
    UpdateButtons();
}

void CStopListPage::OnDelete()
{
    const int selected = m_terms->GetSelection();
    if (m_readOnly || selected == wxNOT_FOUND)
        return;
    const wxString term = m_terms->GetString(static_cast<unsigned>(selected));
    if (MessageBoxById(IDS_DELETE_STOP_LIST_TERM, {TextArg(WxToUtf8(term))},
                       MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    m_terms->Delete(static_cast<unsigned>(selected));
    const int count = static_cast<int>(m_terms->GetCount());
    // The selection stays at the same position, or moves to the new last term. Deleting position 2
    // of three leaves two terms and selects position 1; deleting position 0 selects the term that
    // moved up. An emptied list has no selection.
    if (count > 0)
        m_terms->SetSelection(selected < count ? selected : count - 1);
    UpdateButtons();
}

} // namespace qx
