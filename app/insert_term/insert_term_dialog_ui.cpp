#include "app/insert_term/insert_term_dialog_ui.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/display.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include "app/insert_term/insert_term_memory.h"
#include "app/insert_term/insert_term_source.h"
#include "app/insert_term/list_file_combo_box_ui.h"
#include "database/db_document.h"
#include "editing/lists/list_documents.h"
#include "foundation/profile_items.h"
#include "foundation/text/text_edge_ui.h"

namespace qx {

namespace {

CProfileInt AutoClose(kInsertTermSection, "AutoClose", 0);

const char* const kTermLists[] = {"Authors",  "Journals",  "Titles",
                                  "Keywords", "Workforms", "Groups"};
constexpr int kFirstFourTermLists = 4;

} // namespace

CInsertTermDlg::CInsertTermDlg(wxWindow* parent, CDocManager& manager, TermInsertTarget& target,
                               const std::filesystem::path& source, const std::string& termList,
                               bool workformsAndGroups)
    : wxDialog(parent, wxID_ANY, wxS("Insert Term"), wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER),
      m_manager(manager), m_target(target), m_source(source), m_termList(termList)
{
    m_sourceBox = new CListFileComboBox(this, kSourceId);
    m_termsBox = new wxChoice(this, kTermsId);
    const int termLists =
        workformsAndGroups ? static_cast<int>(std::size(kTermLists)) : kFirstFourTermLists;
    for (int i = 0; i < termLists; ++i)
        m_termsBox->Append(Utf8ToWx(kTermLists[i]));
    GridListWindow* grid =
        m_grid.CreateListWindow(kListTopHeading | wxVSCROLL | wxBORDER_THEME, this, 0, 0,
                                ConvertDialogToPixels(wxSize(310, 168)).GetWidth(),
                                ConvertDialogToPixels(wxSize(310, 168)).GetHeight());
    grid->SetMinSize(ConvertDialogToPixels(wxSize(310, 168)));
    m_grid.Bind(grid, nullptr);
    m_insertTerm = new wxButton(this, kInsertTermId, wxS("&Insert Term"));
    m_insertNote = new wxButton(this, kInsertNoteId, wxS("Insert &Note"));
    auto* close = new wxButton(this, wxID_CANCEL, wxS("Close"));
    auto* help = new wxButton(this, wxID_HELP, wxS("&Help"));
    m_closeAfterInsert = new wxCheckBox(this, kCloseAfterInsertId, wxS("&Close after insert"));
    m_closeAfterInsert->SetValue(AutoClose.Get() != 0);
    m_insertTerm->SetDefault();

    auto* top = new wxBoxSizer(wxHORIZONTAL);
    top->Add(new wxStaticText(this, wxID_ANY, wxS("&Source:")), 0,
             wxALIGN_CENTER_VERTICAL | wxRIGHT, 4);
    top->Add(m_sourceBox, 1, wxALIGN_CENTER_VERTICAL | wxRIGHT, 12);
    top->Add(new wxStaticText(this, wxID_ANY, wxS("&Terms:")), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT,
             4);
    top->Add(m_termsBox, 0, wxALIGN_CENTER_VERTICAL);
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->Add(m_closeAfterInsert, 0, wxALIGN_CENTER_VERTICAL);
    buttons->AddStretchSpacer();
    for (wxButton* button : {m_insertTerm, m_insertNote, close, help})
        buttons->Add(button, 0, wxLEFT, 6);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(top, 0, wxEXPAND | wxALL, 8);
    sizer->Add(grid, 1, wxEXPAND | wxLEFT | wxRIGHT, 8);
    sizer->Add(buttons, 0, wxEXPAND | wxALL, 8);
    SetSizerAndFit(sizer);

    m_sourceBox->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) { OnSourceChanged(); });
    m_termsBox->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) { OnTermsChanged(); });
    Bind(
        wxEVT_LISTBOX, [this](wxCommandEvent&) { UpdateButtons(); }, grid->GetId());
    Bind(
        wxEVT_LISTBOX_DCLICK, [this](wxCommandEvent&) { InsertTerm(); }, grid->GetId());
    m_insertTerm->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { InsertTerm(); });
    m_insertNote->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { InsertNote(); });
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { CloseDialog(wxID_CANCEL); }, wxID_CANCEL);
    Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent&) { CloseDialog(wxID_CANCEL); });

    // The sources, the remembered choices (or the first items), then the source's terms.
    ListFileTitles titles;
    CollectInsertTermSources(m_manager, titles);
    m_sourceBox->SetTitles(std::move(titles));
    m_sourceBox->ExchangePath(false, m_source);
    if (m_sourceBox->GetSelection() < 0 && m_sourceBox->GetCount() > 0)
        m_sourceBox->SetSelection(0);
    const int type = m_termsBox->FindString(Utf8ToWx(m_termList), true);
    m_termsBox->SetSelection(type >= 0 ? type : 0);
    OnSourceChanged();
    Place();
}

CInsertTermDlg::~CInsertTermDlg()
{
    // The grid reads the source's trees: it lets go of them before the source goes.
    m_grid.ShowTermIndex(nullptr);
    m_sourceDoc.Reset();
}

void CInsertTermDlg::Place()
{
    WindowPlacement placement;
    const wxRect desktop = wxDisplay(this).GetClientArea();
    if (ReadWindowPlacement(kInsertTermSection, placement) &&
        IsPlacementOnDesktop(placement.rcNormalPosition, desktop.GetRight() + 1,
                             desktop.GetBottom() + 1))
        Move(placement.rcNormalPosition.left, placement.rcNormalPosition.top);
    else
        CentreOnParent();
}

void CInsertTermDlg::OnSourceChanged()
{
    m_sourceBox->ExchangePath(true, m_source);
    DocumentRef next;
    if (!m_source.empty())
        next = OpenInsertTermSource(m_manager, m_source);
    m_grid.ShowTermIndex(nullptr);
    m_sourceDoc = next;
    if (dynamic_cast<DBDocument*>(m_sourceDoc.Get())) {
        m_termsBox->Enable();
        OnTermsChanged();
    } else if (auto* list = dynamic_cast<CGenericListDoc*>(m_sourceDoc.Get())) {
        m_termsBox->Disable();
        m_grid.ShowTermList(&list->GetListFile());
    } else {
        m_termsBox->Enable();
    }
    UpdateButtons();
}

void CInsertTermDlg::OnTermsChanged()
{
    m_termList = WxToUtf8(m_termsBox->GetStringSelection());
    if (auto* database = dynamic_cast<DBDocument*>(m_sourceDoc.Get()))
        m_grid.ShowTermIndex(&InsertTermTree(*database, m_termsBox->GetSelection()));
    UpdateButtons();
}

void CInsertTermDlg::UpdateButtons()
{
    CStyledString text;
    const bool current = m_grid.GetCurrentItem(text);
    m_insertTerm->Enable(current);
    CStyledString note;
    m_insertNote->Enable(current && m_grid.GetSelectedNote(note));
}

void CInsertTermDlg::SaveData()
{
    AutoClose.Set(m_closeAfterInsert->GetValue() ? 1 : 0);
    if (m_termsBox->GetSelection() >= 0)
        m_termList = WxToUtf8(m_termsBox->GetStringSelection());
}

void CInsertTermDlg::Insert(bool note)
{
    SaveData();
    CStyledString text;
    if (!(note ? m_grid.GetSelectedNote(text) : m_grid.GetCurrentItem(text)))
        return;
    m_target.InsertTerm(text);
    if (m_closeAfterInsert->GetValue()) {
        CloseDialog(wxID_OK);
        return;
    }
    if (note)
        m_grid.Window()->SetFocus();
    else
        SetFocus();
}

void CInsertTermDlg::InsertTerm()
{
    Insert(false);
}

void CInsertTermDlg::InsertNote()
{
    Insert(true);
}

void CInsertTermDlg::CloseDialog(int code)
{
    if (code == wxID_CANCEL)
        SaveData();
    WindowPlacement placement;
    const wxRect rect = GetRect();
    placement.rcNormalPosition = {rect.GetLeft(), rect.GetTop(), rect.GetRight() + 1,
                                  rect.GetBottom() + 1};
    WriteWindowPlacement(kInsertTermSection, placement);
    AutoClose.Set(m_closeAfterInsert->GetValue() ? 1 : 0);
    if (IsModal())
        EndModal(code);
    else
        Hide();
}

void InsertTermFromDialog(wxWindow* parent, CDocManager& manager, const std::string& section,
                          const std::string& key, const std::filesystem::path& defaultSource,
                          const std::string& defaultTermList, TermInsertTarget& target,
                          bool workformsAndGroups)
{
    const InsertTermMemory memory =
        ReadInsertTermMemory(section, key, defaultSource.string(), defaultTermList);
    CInsertTermDlg dialog(parent, manager, target, memory.source, memory.type, workformsAndGroups);
    dialog.ShowModal();
    WriteInsertTermMemory(section, key, defaultSource.string(),
                          {dialog.GetSource().string(), dialog.GetTermList()});
}

} // namespace qx
