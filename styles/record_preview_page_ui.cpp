/*
 * Lets the user pick an output style and tick what a record preview shows, moving those choices
 * between the controls and a BibliographyLayout. The style path is kept in m_stylePath, apart from
 * the combo box: ReadLayout and OnBrowse set both, while a pick made in the combo box reaches the
 * member only through SavePage. WriteLayout copies the member, so SavePage has to succeed first
 * for a new pick to be stored. Pane visibility and position pass through their own getters and
 * setters, outside the layout.
 */
#include "styles/record_preview_page_ui.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include <system_error>

#include "foundation/file_kind_folders.h"
#include "foundation/files/file_title_combo_ui.h"
#include "foundation/messages/error_reports.h"
#include "foundation/text/text_edge_ui.h"
#include "styles/db_stored_settings.h"
#include "styles/records/bibliography_layout.h"

namespace qx {

namespace {

constexpr char kStyleExtension[] = ".qos";
constexpr int kReprintStatusBit = 12; // of the short-form fields

struct ShowBox {
    int id;
    const char* text;
};
// One check box is made per row, and Check later finds it by this id. A row removed here must also
// lose its lines in ReadLayout and WriteLayout, which use the result without a null test.
constexpr ShowBox kShowBoxes[] = {
    {CRecordPreviewPage::kShowRecordIdsId, "Show Recor&d IDs"},
    {CRecordPreviewPage::kShowReprintId, "Show &Reprint Status"},
    {CRecordPreviewPage::kShowNotesId, "Show &Notes"},
    {CRecordPreviewPage::kShowAbstractId, "Show &Abstract"},
    {CRecordPreviewPage::kShowCallNumberId, "Show &Call Number"},
    {CRecordPreviewPage::kShowKeywordsId, "Show &Keywords"},
};

} // namespace

CRecordPreviewPage::CRecordPreviewPage(wxWindow* parent, ApplyTarget target)
    : CSettingsPage(parent, kDialogId), m_target(std::move(target))
{
    m_style = new CFileTitleComboBox(this, kStyleId, wxDefaultPosition, wxSize(260, -1));
    m_style->SetExtension(kStyleExtension);
    m_style->FillWithFiles(GetFileKindFolders(FileKind::OutputStyle).GetFolderList(),
                           kStyleExtension);
    auto* browse =
        new wxButton(this, kBrowseId, wxS("..."), wxDefaultPosition, wxDefaultSize, wxBU_EXACTFIT);
    auto* styleRow = new wxBoxSizer(wxHORIZONTAL);
    styleRow->Add(new wxStaticText(this, wxID_ANY, wxS("&Output Style:")), 0,
                  wxALIGN_CENTER_VERTICAL | wxRIGHT, 8);
    styleRow->Add(m_style, 1, wxEXPAND | wxRIGHT, 6);
    styleRow->Add(browse, 0);

    auto* checks = new wxGridSizer(2, 6, 12);
    for (const ShowBox& box : kShowBoxes)
        checks->Add(new wxCheckBox(this, box.id, Utf8ToWx(box.text)));

    auto* paneRow = new wxBoxSizer(wxHORIZONTAL);
    paneRow->Add(new wxCheckBox(this, kShowPaneId, wxS("&Show preview pane")), 0,
                 wxALIGN_CENTER_VERTICAL | wxRIGHT, 24);
    paneRow->Add(new wxStaticText(this, wxID_ANY, wxS("&Position:")), 0,
                 wxALIGN_CENTER_VERTICAL | wxRIGHT, 8);
    const wxString positions[] = {wxS("Above record list"), wxS("Below record list")};
    m_position = new wxChoice(this, kPositionId, wxDefaultPosition, wxDefaultSize, 2, positions);
    m_position->SetSelection(0);
    paneRow->Add(m_position, 0);

    auto* top = new wxBoxSizer(wxVERTICAL);
    top->Add(styleRow, 0, wxEXPAND | wxALL, 12);
    top->Add(checks, 0, wxLEFT | wxRIGHT | wxBOTTOM, 12);
    top->Add(paneRow, 0, wxLEFT | wxRIGHT | wxBOTTOM, 12);
    SetSizer(top);
    browse->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnBrowse(); });
}

// The cast is unchecked: the id must be that of a check box the constructor made, and an id with
// no window gives null.
wxCheckBox* CRecordPreviewPage::Check(int id) const
{
    return static_cast<wxCheckBox*>(FindWindow(id));
}

// An empty style path leaves the combo box as it was, while m_stylePath still becomes empty.
void CRecordPreviewPage::ReadLayout(const BibliographyLayout& layout)
{
    m_stylePath = layout.outputStylePath;
    if (!m_stylePath.empty())
        m_style->ExchangePath(false, m_stylePath);
    const BibliographyFieldOptions& options = layout.fieldOptions;
    Check(kShowRecordIdsId)->SetValue(options.showRecordIds != 0);
    // This choice has no member of its own: the box is ticked when bit 12 is in the short-form
    // set, whether or not the short form is in use.
    Check(kShowReprintId)->SetValue(options.shortFormFields.Contains(kReprintStatusBit));
    Check(kShowNotesId)->SetValue(options.showNotes != 0);
    Check(kShowAbstractId)->SetValue(options.showAbstract != 0);
    Check(kShowCallNumberId)->SetValue(options.showCallNumber != 0);
    Check(kShowKeywordsId)->SetValue(options.showKeywords != 0);
}

void CRecordPreviewPage::WriteLayout(BibliographyLayout& layout) const
{
    layout.outputStylePath = m_stylePath.string();
    BibliographyFieldOptions& options = layout.fieldOptions;
    options.showRecordIds = Check(kShowRecordIdsId)->GetValue() ? 1 : 0;
    options.shortFormFields.Set(kReprintStatusBit, Check(kShowReprintId)->GetValue());
    options.showNotes = Check(kShowNotesId)->GetValue() ? 1 : 0;
    options.showAbstract = Check(kShowAbstractId)->GetValue() ? 1 : 0;
    options.showCallNumber = Check(kShowCallNumberId)->GetValue() ? 1 : 0;
    options.showKeywords = Check(kShowKeywordsId)->GetValue() ? 1 : 0;
}

// Works on a copy of the path, so a refused style leaves m_stylePath at its last accepted value.
// The focus goes back to the combo box for another choice.
bool CRecordPreviewPage::SavePage()
{
    std::filesystem::path chosen = m_stylePath;
    m_style->ExchangePath(true, chosen);
    std::error_code ec;
    // The error_code form reports a missing or unreachable file as false instead of throwing; a
    // folder is refused as well.
    if (!std::filesystem::is_regular_file(chosen, ec)) {
        ReportException(CFileException(CFileException::fileNotFound, 0, chosen));
        m_style->SetFocus();
        return false;
    }
    m_stylePath = chosen;
    return true;
}

void CRecordPreviewPage::Apply()
{
    // The target is optional, and calling an empty std::function would throw.
    if (m_target)
        m_target(*this);
}

bool CRecordPreviewPage::GetShowPane() const
{
    return Check(kShowPaneId)->GetValue();
}

void CRecordPreviewPage::SetShowPane(bool show)
{
    Check(kShowPaneId)->SetValue(show);
}

// With nothing selected the choice answers -1, which reads as 0 here, so callers get just 0 or 1.
int CRecordPreviewPage::GetPosition() const
{
    return m_position->GetSelection() == 1 ? 1 : 0;
}

void CRecordPreviewPage::SetPosition(int position)
{
    m_position->SetSelection(position == 1 ? 1 : 0);
}

// The one variable plays two parts: it goes into the chooser as the starting folder and comes out
// as the chosen style's path. A cancelled chooser returns before the combo box or m_stylePath is
// touched.
void CRecordPreviewPage::OnBrowse()
{
    std::filesystem::path start = m_style->GetItemPath(m_style->GetSelection()).parent_path();
    // A shown item without a folder falls back to the preferred folder for output styles.
    if (start.empty())
        start = GetFileKindFolders(FileKind::OutputStyle).GetPreferredFolder();
    if (!ChooseOutputStyle(start))
        return;
    m_style->ExchangePath(false, start);
    m_stylePath = start;
}

} // namespace qx
