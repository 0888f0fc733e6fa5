/*
 * Shows the text of an import document in an editor, under a bar that selects its type, format,
 * character set and target database. OnInitialUpdate fills the lists and picks a starting choice
 * from the profile, unless the text itself shows a format. Editor changes reach the document only
 * through UpdateData, so saving, changing the set and both transfers call it before they use the
 * document's bytes. Transfer checks the target, hands over to the tagged or delimited path, and
 * remembers the choices once that path returns true.
 */
#include "exchange/import_file/import_file_view_ui.h"

#include <wx/bookctrl.h>
#include <wx/button.h>
#include <wx/choice.h>
#include <wx/filedlg.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include "database/pages/database_sheets_ui.h"
#include "exchange/delimited/choose_workform_dlg_ui.h"
#include "exchange/delimited/delimited_pages_ui.h"
#include "exchange/delimited/delimited_recognition.h"
#include "exchange/import_file/import_file_doc.h"
#include "exchange/tagged/import_targets.h"
#include "exchange/tagged/tagged_format_recognition.h"
#include "foundation/editor/edit_ctrl_ui.h"
#include "foundation/editor/edit_host_commands_ui.h"
#include "foundation/file_kind_folders.h"
#include "foundation/files/file_title_combo_ui.h"
#include "foundation/text/text_edge.h"
#include "foundation/text/text_edge_ui.h"
#include "foundation/text/text_file_charsets.h"
#include "platform/docview/doc_host.h"
#include "platform/docview/doc_template.h"
#include "platform/docview/mdi_frame_ui.h"
#include "platform/profile.h"
#include "platform/prompt.h"
#include "resources/strings_delimited.h"

namespace qx {

namespace {

// Controls take automatic ids: a fixed id can equal a command number, and the main window's
// update routing would then grey the control.
wxButton* BrowseButton(wxWindow* parent)
{
    return new wxButton(parent, wxID_ANY, wxS("..."), wxDefaultPosition, wxDefaultSize,
                        wxBU_EXACTFIT);
}

} // namespace

CImportFileView::CImportFileView(wxWindow* parent) : CKxEditView(parent)
{
    auto* bar = new wxPanel(this);
    // The order counts: GetFileType takes item 0 as Delimited and everything else as Tagged.
    const wxString types[] = {wxS("Delimited"), wxS("Tagged")};
    m_fileType = new wxChoice(bar, wxID_ANY, wxDefaultPosition, wxDefaultSize, 2, types);
    m_configuration =
        new CFileTitleComboBox(bar, wxID_ANY, wxDefaultPosition, wxSize(FromDIP(200), -1));
    m_configuration->SetExtension(".cfg");
    m_browseConfiguration = BrowseButton(bar);
    wxArrayString formats;
    // The names are added in the order of the type numbers, because the selected index is stored
    // directly as m_delimited.type.
    for (const char* name : kDelimitedFormatTypeNames)
        formats.Add(Utf8ToWx(name));
    m_delimitedFormat = new wxChoice(bar, wxID_ANY, wxDefaultPosition, wxDefaultSize, formats);
    m_modify = new wxButton(bar, wxID_ANY, wxS("&Modify"));
    m_charset = new wxChoice(bar, wxID_ANY);
    m_database = new CFileTitleComboBox(bar, wxID_ANY, wxDefaultPosition, wxSize(FromDIP(200), -1));
    m_database->SetExtension(".qdt");
    m_transfer = new wxButton(bar, wxID_ANY, wxS("Tra&nsfer"));

    auto* row = new wxBoxSizer(wxHORIZONTAL);
    const int gap = FromDIP(6);
    auto label = [&](const char* text) {
        row->Add(new wxStaticText(bar, wxID_ANY, Utf8ToWx(text)), 0,
                 wxALIGN_CENTER_VERTICAL | wxRIGHT, gap);
    };
    label("F&ile Type:");
    row->Add(m_fileType, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 2 * gap);
    label("File F&ormat:");
    row->Add(m_configuration, 1, wxALIGN_CENTER_VERTICAL | wxRIGHT, gap / 2);
    row->Add(m_browseConfiguration, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 2 * gap);
    row->Add(m_delimitedFormat, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, gap / 2);
    row->Add(m_modify, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 2 * gap);
    label("T&arget Database:");
    row->Add(m_database, 1, wxALIGN_CENTER_VERTICAL | wxRIGHT, gap / 2);
    wxButton* browseDatabase = BrowseButton(bar);
    row->Add(browseDatabase, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 2 * gap);
    row->Add(m_transfer, 0, wxALIGN_CENTER_VERTICAL);
    // The character set on a line of its own: its names are long.
    auto* second = new wxBoxSizer(wxHORIZONTAL);
    second->Add(new wxStaticText(bar, wxID_ANY, Utf8ToWx("&Character Set:")), 0,
                wxALIGN_CENTER_VERTICAL | wxRIGHT, gap);
    second->Add(m_charset, 0, wxALIGN_CENTER_VERTICAL);
    auto* barSizer = new wxBoxSizer(wxVERTICAL);
    barSizer->Add(row, 0, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, gap);
    barSizer->Add(second, 0, wxEXPAND | wxALL, gap);
    bar->SetSizer(barSizer);

    SetTopBar(bar);
    // Without an editor window the constructor still completes; Create then finds no editor
    // control and gives the view up.
    if (CreateEditorWindow())
        GetEditorControl()->SetTextFont(
            GetProfileString(kImportFileSection, "Default Font Name", kDefaultEditorFace),
            EditorFontHeight(*this, GetProfileInt(kImportFileSection, "Default Font Size", 10)));

    // Asked again on each interface update, so the button follows the editor's content without the
    // editor having to report changes.
    m_transfer->Bind(wxEVT_UPDATE_UI, [this](wxUpdateUIEvent& event) { event.Enable(HasText()); });
    m_transfer->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { Transfer(); });
    m_fileType->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) { ShowFormatControls(); });
    // Only the type in memory changes here; the profile is written by a delimited transfer or by
    // OK in the Modify dialog.
    m_delimitedFormat->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) {
        m_delimited.type = m_delimitedFormat->GetSelection();
    });
    m_modify->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { ModifyDelimitedFormat(); });
    m_charset->Bind(wxEVT_CHOICE,
                    [this](wxCommandEvent&) { SelectCharset(m_charset->GetSelection()); });
    // Both spellings of the extension are listed because file dialogs on some platforms match
    // patterns by case.
    m_browseConfiguration->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
        Browse(m_configuration, FileKind::Config, "Choose File Format",
               "Configuration Files (*.cfg)|*.cfg;*.CFG|All Files (*.*)|*",
               wxFD_OPEN | wxFD_FILE_MUST_EXIST);
    });
    // Unlike the format dialog this one does not demand an existing file, since a transfer creates
    // a missing database. Only a confirmed choice enters the recent databases.
    browseDatabase->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
        if (Browse(m_database, FileKind::Database, "Open Database",
                   "Databases (*.qdt)|*.qdt;*.QDT|All Files (*.*)|*", wxFD_OPEN))
            AddToRecentDatabases(GetTargetPath());
    });
}

CView* CImportFileView::Create(CFrame& frame, CDocument&)
{
    auto* view = new CImportFileView(FrameWindow(frame));
    if (!view->GetEditorControl()) {
        // A wx window is let go with Destroy, not delete; the null result tells the caller that no
        // view was made.
        view->Destroy();
        return nullptr;
    }
    return view;
}

CKxEditCtrl* CImportFileView::CreateEditorControl()
{
    return new CKxEditCtrl(this);
}

// Writes the same two entries the constructor reads, so the next import window opens in this font.
void CImportFileView::OnEditorFontChosen(const std::string& face, int points)
{
    WriteProfileString(kImportFileSection, "Default Font Name", face);
    WriteProfileInt(kImportFileSection, "Default Font Size", points);
}

bool CImportFileView::HasText()
{
    const CKxEditCtrl* editor = GetEditorControl();
    return editor && editor->GetLength() > 0;
}

CImportFileDoc* CImportFileView::GetImportDocument() const
{
    // Null without a document or with one of another class; callers test it before use.
    return dynamic_cast<CImportFileDoc*>(GetDocument());
}

void CImportFileView::OnInitialUpdate()
{
    // The lists are filled before anything is selected: recognition below takes its candidate
    // formats from the configuration list, and the offered databases are compared with the entries
    // already there.
    m_configuration->FillWithFiles(GetFileKindFolders(FileKind::Config).GetFolderList(),
                                   GetFileKindFolders(FileKind::Config).GetAcceptedExtensions());
    m_database->FillWithFiles(GetFileKindFolders(FileKind::Database).GetFolderList(),
                              GetFileKindFolders(FileKind::Database).GetAcceptedExtensions());
    const CDocTemplate* tmpl = GetDocument() ? GetDocument()->GetDocTemplate() : nullptr;
    const std::vector<std::filesystem::path> offered =
        OfferedImportDatabases(tmpl ? tmpl->GetDocManager() : nullptr);
    // A database can be both in a listed folder and among the offered ones; the test keeps it from
    // appearing twice.
    for (const std::filesystem::path& path : offered)
        if (FindDatabase(path) < 0)
            m_database->AddPath(path);
    std::filesystem::path configuration = GetProfileString(kImportFileSection, "Configuration", "");
    const std::string database = GetProfileString(kImportFileSection, "Database", "");
    // Only a stored 0 means Delimited; a missing entry or any other number gives Tagged.
    FileType type =
        GetProfileInt(kImportFileSection, "Type", 1) == 0 ? FileType::Delimited : FileType::Tagged;
    m_delimited = ReadDelimitedImportSettings();
    // A file that shows a tagged format or delimited records opens so, whatever was chosen last.
    if (const CImportFileDoc* doc = GetImportDocument()) {
        std::vector<std::filesystem::path> formats;
        for (unsigned i = 0; i < m_configuration->GetCount(); ++i)
            formats.push_back(m_configuration->GetItemPath(static_cast<int>(i)));
        const std::string shown = doc->GetDisplayText();
        // Tagged formats are tried first, and delimited recognition runs only when none fits. The
        // last delimited type and the custom format go along as its starting points.
        const std::filesystem::path recognised = RecogniseTaggedFormat(shown, formats);
        if (!recognised.empty()) {
            configuration = recognised;
            type = FileType::Tagged;
        } else if (const auto delimited =
                       RecogniseDelimitedFormatType(shown, m_delimited.type, m_delimited.custom)) {
            // Changes this window's type only, not the remembered one, which is written when a
            // transfer or the Modify dialog stores it.
            m_delimited.type = *delimited;
            type = FileType::Delimited;
        }
    }
    FillCharsets();
    // Selected only now because recognition may just have replaced the type read from the profile.
    m_delimitedFormat->SetSelection(m_delimited.type);
    SelectFileType(type);
    if (!configuration.empty())
        SelectConfiguration(configuration);
    else if (m_configuration->GetCount() > 0)
        m_configuration->SetSelection(0);
    // Without a remembered target, an open database (else the most recent one) is the likely one.
    if (!database.empty())
        SelectDatabase(database);
    else if (!offered.empty())
        m_database->SetSelection(FindDatabase(offered.front()));
    else if (m_database->GetCount() > 0)
        m_database->SetSelection(0);
    CView::OnInitialUpdate();
}

void CImportFileView::OnUpdate(CView*, uint32_t, CObject*)
{
    // The whole text is loaded again whatever the hint says.
    if (CImportFileDoc* doc = GetImportDocument())
        LoadText(doc->GetDisplayText());
}

void CImportFileView::FillCharsets()
{
    const CImportFileDoc* doc = GetImportDocument();
    m_charset->Clear();
    std::string recognised = "UTF-8";
    if (doc) {
        // After a choice GetCharsetUse reports the chosen set, so the bytes are recognised afresh
        // to label the first item with what recognition would give.
        const CharsetUse use = doc->GetChosenCharset().empty()
                                   ? doc->GetCharsetUse()
                                   : RecogniseTextFileCharset(doc->GetBytes());
        recognised = CharsetLabel(use.set);
        if (use.basis == CharsetBasis::kByteOrderMark)
            recognised += " (byte-order mark)";
        else if (use.IsGuess() && use.utf8Lines > 0)
            recognised = "UTF-8 and " + recognised;
    }
    // Item 0 always stands for recognition, so the set at index i of TextFileCharsets is item i +
    // 1; SelectCharset relies on this shift.
    m_charset->Append(Utf8ToWx("Recognised: " + recognised));
    int selected = 0;
    for (const TextFileCharset& charset : TextFileCharsets()) {
        m_charset->Append(Utf8ToWx(charset.label));
        // The count less one is the item just appended: the first set gives 2 - 1 = 1. When no
        // name matches, item 0 stays selected.
        if (doc && doc->GetChosenCharset() == charset.name)
            selected = static_cast<int>(m_charset->GetCount()) - 1;
    }
    m_charset->SetSelection(selected);
    // The list still shows the set when a byte-order mark or UTF-16 settles it, but cannot be
    // changed.
    m_charset->Enable(doc && doc->MayChooseCharset());
    // The first label varies with the file, so the bar is laid out again to fit the new width.
    m_charset->GetParent()->Layout();
}

void CImportFileView::SelectCharset(int item)
{
    CImportFileDoc* doc = GetImportDocument();
    // An item equal to the number of sets is valid because of the extra first item: with three
    // sets, items 0 to 3 exist and item 3 reads charsets[2].
    const auto charsets = TextFileCharsets();
    if (!doc || item < 0 || item > static_cast<int>(charsets.size()))
        return;
    // Edits first go into the text as it is read now.
    if (!UpdateData(true))
        return;
    // Reading the same bytes in another set is no edit, so the flag as it stood after storing the
    // edits is put back once the new text is loaded.
    const bool modified = doc->IsModified();
    if (doc->ChooseCharset(item == 0 ? std::string() : charsets[item - 1].name)) {
        LoadText(doc->GetDisplayText());
        doc->SetModifiedFlag(modified);
    }
    m_charset->SetSelection(item);
}

bool CImportFileView::UpdateData(bool saveAndValidate)
{
    CImportFileDoc* doc = GetImportDocument();
    // Only the saving direction does work, and only for a modified document; everything else
    // succeeds at once, which spares an untouched text the round trip through the editor.
    if (!saveAndValidate || !doc || !doc->IsModified())
        return true;
    const std::optional<std::string> text = StoreText();
    // No text from the editor is the one failure, and it stops the save, transfer or set change
    // that asked.
    if (!text)
        return false;
    // This may turn the document into UTF-8 and drop the chosen set, so callers must read the
    // bytes and the set after UpdateData, not before.
    doc->SetDisplayText(*text);
    return true;
}

void CImportFileView::SelectConfiguration(const std::filesystem::path& path)
{
    // ExchangePath takes a changeable path for both directions, false to put it into the control
    // and true to read it out, hence the copy.
    std::filesystem::path value = path;
    m_configuration->ExchangePath(false, value);
}

int CImportFileView::FindDatabase(const std::filesystem::path& path) const
{
    // Entries are compared as files through IsSameFile, not as text. The result is a list index,
    // or -1 when none matches.
    for (unsigned i = 0; i < m_database->GetCount(); ++i)
        if (IsSameFile(m_database->GetItemPath(static_cast<int>(i)), path))
            return static_cast<int>(i);
    return -1;
}

void CImportFileView::SelectDatabase(const std::filesystem::path& path)
{
    std::filesystem::path value = path;
    m_database->ExchangePath(false, value);
}

void CImportFileView::SelectFileType(FileType type)
{
    m_fileType->SetSelection(static_cast<int>(type));
    // Setting a wxChoice from code sends no choice event, so the controls have to be switched
    // here.
    ShowFormatControls();
}

CImportFileView::FileType CImportFileView::GetFileType() const
{
    // No selection also counts as Tagged, the same fallback as for the remembered type.
    return m_fileType->GetSelection() == 0 ? FileType::Delimited : FileType::Tagged;
}

std::filesystem::path CImportFileView::GetTargetPath() const
{
    std::filesystem::path database;
    m_database->ExchangePath(true, database);
    return database;
}

std::filesystem::path CImportFileView::GetConfiguration() const
{
    std::filesystem::path configuration;
    m_configuration->ExchangePath(true, configuration);
    return configuration;
}

void CImportFileView::ShowFormatControls()
{
    const bool tagged = GetFileType() == FileType::Tagged;
    // The two groups share one row and exactly one is visible; hidden controls take no room in a
    // sizer, so the layout calls below close the gap.
    m_configuration->Show(tagged);
    m_browseConfiguration->Show(tagged);
    m_delimitedFormat->Show(!tagged);
    m_modify->Show(!tagged);
    m_configuration->GetParent()->Layout();
    Layout();
}

bool CImportFileView::ModifyDelimitedFormat()
{
    CDatabaseSettingsSheet sheet(this, IDS_IMPORT_DELIMITED_RECORDS);
    auto* page = sheet.AddSettingsPage<CDelimitedFormatPage>(CDelimitedFormatPage::kImportDialogId,
                                                             m_delimited.type, m_delimited.custom);
    sheet.FinishSheet();
    // Cancelling leaves both the type and custom format in memory and the stored settings as they
    // were.
    if (sheet.ShowModal() != wxID_OK)
        return false;
    // The page is read while the sheet still exists; it was added to the sheet and must not be
    // used after this function.
    m_delimited.type = page->GetType();
    m_delimited.custom = page->GetCustomFormat();
    WriteDelimitedImportSettings(m_delimited);
    m_delimitedFormat->SetSelection(m_delimited.type);
    return true;
}

// The target is checked before either path starts, so an import never begins without one.
bool CImportFileView::Transfer()
{
    CImportFileDoc* doc = GetImportDocument();
    if (!doc || !HasText())
        return false;
    const std::filesystem::path database = GetTargetPath();
    if (database.empty()) {
        DoMessageBox("Choose the database to import into.", MB_OK | MB_ICONEXCLAMATION);
        m_database->SetFocus();
        return false;
    }
    const bool delimited = GetFileType() == FileType::Delimited;
    // When a path returns false, as for a missing format file or an editor that gives no text, the
    // remembered type and database and the recent lists stay unchanged.
    if (!(delimited ? TransferDelimited(database) : TransferTagged(database)))
        return false;
    WriteProfileInt(kImportFileSection, "Type", delimited ? 0 : 1);
    WriteProfileString(kImportFileSection, "Database", database.string());
    GetDocViewHost().AddToRecentFileList(database);
    AddToRecentDatabases(database);
    return true;
}

bool CImportFileView::TransferDelimited(const std::filesystem::path& database)
{
    // Must come before the request is built, which copies the bytes and the chosen set.
    if (!UpdateData(true))
        return false;
    // Stored before the import runs, so the format is remembered however the import goes.
    WriteDelimitedImportSettings(m_delimited);
    const CImportFileDoc& doc = *GetImportDocument();
    DelimitedTransferRequest request{doc.GetPathName(), std::nullopt, m_delimited.Format(),
                                     database, doc.GetChosenCharset()};
    // The same rule as in MakeTransferRequest: the file is read directly only when it exists and
    // still matches the document; otherwise the bytes go along for a temporary copy.
    if (doc.IsModified() || doc.GetPathName().empty())
        request.editedText = doc.GetBytes();
    RunDelimitedFileTransfer(request, DelimitedImportWindows(this));
    return true;
}

bool CImportFileView::TransferTagged(const std::filesystem::path& database)
{
    const std::filesystem::path configuration = GetConfiguration();
    std::error_code error;
    // The error_code form reports an unreachable path as no regular file instead of throwing, so
    // the user gets the message below.
    if (configuration.empty() || !std::filesystem::is_regular_file(configuration, error)) {
        DoMessageBox(configuration.empty() ? "Choose the file format of the text to import."
                                           : "The file format \"" + FileNameToUtf8(configuration) +
                                                 "\" cannot be found.",
                     MB_OK | MB_ICONEXCLAMATION);
        m_configuration->SetFocus();
        return false;
    }
    // The edits are stored only after the format is known to exist, and before MakeTransferRequest
    // decides between the file and its bytes.
    if (!UpdateData(true))
        return false;
    RunTaggedFileTransfer(GetImportDocument()->MakeTransferRequest(configuration, database));
    WriteProfileString(kImportFileSection, "Configuration", configuration.string());
    return true;
}

bool CImportFileView::Browse(CFileTitleComboBox* combo, FileKind kind, const char* title,
                             const char* filter, long style)
{
    // The dialog starts from the folder of the entry now selected; StartFolderOfKind settles the
    // folder, given an empty one when nothing is selected.
    std::filesystem::path current;
    combo->ExchangePath(true, current);
    const std::filesystem::path folder = StartFolderOfKind(kind, current.parent_path());
    wxFileDialog dialog(this, Utf8ToWx(title), FileNameToWx(folder), wxEmptyString,
                        Utf8ToWx(filter), style);
    // Only OK changes the list; the true result lets a caller act on the new choice, as the
    // database button does with its recent list.
    if (dialog.ShowModal() == wxID_OK) {
        std::filesystem::path chosen = WxToFileName(dialog.GetPath());
        combo->ExchangePath(false, chosen);
        return true;
    }
    return false;
}

} // namespace qx
