/*
 * Runs the Options sheet from the stored settings to the stored result. RunOptions loads one
 * OptionsValues, the pages fill their controls from it, and after OK each page writes its own
 * members back into the same object, which is then stored and announced to the open remote-search
 * documents. A Cancel returns before anything is read back. The Browse buttons share one
 * replaceable folder chooser, kept for the life of the program.
 */
#include "app/options/options_sheet_ui.h"

#include <wx/bookctrl.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/dirdlg.h>
#include <wx/frame.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/statusbr.h>
#include <wx/textctrl.h>

#include "app/options/internet_options_hint.h"
#include "app/options/internet_options_page_ui.h"
#include "database/pages/database_sheets_ui.h"
#include "foundation/files/user_folders.h"
#include "foundation/text/text_edge_ui.h"
#include "platform/prompt.h"
#include "resources/strings_options.h"

namespace qx {

namespace {

// `folder` is the starting point on entry and the choice on return; Cancel leaves it as it was.
bool ChooseWithDialog(wxWindow* parent, std::string& folder)
{
    // A folder not made yet (the default one on a new account) starts in the user's folder.
    wxDirDialog dialog(parent, wxS("Choose Directory"), FileNameToWx(StartFolder(folder)),
                       wxDD_DEFAULT_STYLE | wxDD_DIR_MUST_EXIST);
    if (dialog.ShowModal() != wxID_OK)
        return false;
    folder = WxToUtf8(dialog.GetPath());
    return true;
}

// Returns a reference to one function-local object, so SetFolderChooser also takes effect for
// pages already open.
FolderChooser& Chooser()
{
    static FolderChooser chooser = ChooseWithDialog;
    return chooser;
}

wxCheckBox* AddCheck(wxWindow* page, wxSizer* sizer, const char* label, bool value)
{
    auto* check = new wxCheckBox(page, wxID_ANY, Utf8ToWx(label));
    check->SetValue(value);
    sizer->Add(check, 0, wxBOTTOM, 8);
    return check;
}

} // namespace

CGeneralPage::CGeneralPage(wxWindow* parent, const OptionsValues& values)
    : CSettingsPage(parent, kDialogId)
{
    auto* column = new wxBoxSizer(wxVERTICAL);
    m_splash = AddCheck(this, column, "&Show splash screen", values.showSplashScreen);
    m_reload = AddCheck(this, column, "&Reload last file", values.reloadLastFile);
    m_statusBar = AddCheck(this, column, "Status &Bar", values.statusBar);
    m_toolTips = AddCheck(this, column, "&Tooltips", values.toolTips);
    auto* defaults = new wxButton(this, kEditDefaultsId, wxS("&Edit Defaults..."));
    defaults->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { RunDefaultDatabaseSettings(this); });
    column->Add(defaults, 0, wxTOP, 8);
    auto* outer = new wxBoxSizer(wxVERTICAL);
    outer->Add(column, 1, wxEXPAND | wxALL, 12);
    SetSizerAndFit(outer);
}

void CGeneralPage::Read(OptionsValues& values) const
{
    values.showSplashScreen = m_splash->GetValue();
    values.reloadLastFile = m_reload->GetValue();
    values.statusBar = m_statusBar->GetValue();
    values.toolTips = m_toolTips->GetValue();
}

// An empty chooser brings the dialog back, so BrowseForFolder can call Chooser() without testing
// it.
void SetFolderChooser(FolderChooser chooser)
{
    Chooser() = chooser ? std::move(chooser) : ChooseWithDialog;
}

CFileLocationsPage::CFileLocationsPage(wxWindow* parent, const OptionsValues& values)
    : CSettingsPage(parent, kDialogId)
{
    const char* const labels[kFieldCount] = {"&Databases:", "&Workforms:", "&Output Styles:",
                                             "&Journal and Term Lists:", "&Search Expressions:"};
    // Labels, texts, edit ids and browse ids are matched by position, and the position is cast to
    // Field; Read lists its targets in the same order, so a change to one must be made in all.
    const std::string* const texts[kFieldCount] = {&values.databaseFolders, &values.workformFolders,
                                                   &values.outputStyleFolders, &values.listsFolders,
                                                   &values.expressionsFolder};
    auto* grid = new wxFlexGridSizer(3, 6, 6);
    grid->AddGrowableCol(1);
    for (int f = 0; f < kFieldCount; ++f) {
        auto* edit = new wxTextCtrl(this, kEditIds[f], Utf8ToWx(*texts[f]), wxDefaultPosition,
                                    ConvertDialogToPixels(wxSize(180, -1)));
        edit->SetMaxLength(kFolderTextLimit);
        auto* browse = new wxButton(this, kBrowseIds[f], wxS("..."), wxDefaultPosition,
                                    wxDefaultSize, wxBU_EXACTFIT);
        // `f` is captured by value because the handler runs after the loop has ended.
        browse->Bind(wxEVT_BUTTON,
                     [this, f](wxCommandEvent&) { BrowseForFolder(static_cast<Field>(f)); });
        grid->Add(new wxStaticText(this, wxID_ANY, Utf8ToWx(labels[f])), 0,
                  wxALIGN_CENTER_VERTICAL);
        grid->Add(edit, 1, wxEXPAND);
        grid->Add(browse, 0, wxALIGN_CENTER_VERTICAL);
        m_edits[f] = edit;
    }
    auto* outer = new wxBoxSizer(wxVERTICAL);
    outer->Add(grid, 1, wxEXPAND | wxALL, 12);
    SetSizerAndFit(outer);
}

// The expressions box holds one folder, so the choice replaces its text. The other boxes hold
// lists: with /a and /b listed, the chooser starts at /b, and choosing /c hands the old text and
// /c to AddFolderToList. A cancelled or empty choice leaves the box alone.
void CFileLocationsPage::BrowseForFolder(Field field)
{
    wxTextCtrl* edit = m_edits[field];
    const std::string text = WxToUtf8(edit->GetValue());
    const std::vector<std::string> listed = SplitFolderList(text);
    std::string folder = field == kExpressions ? text : (listed.empty() ? "" : listed.back());
    if (!Chooser()(this, folder) || folder.empty())
        return;
    const std::string result = field == kExpressions ? folder : AddFolderToList(text, folder);
    edit->ChangeValue(Utf8ToWx(result));
}

// TakeExpressionsFolder gives back the message to show, or an empty text when it accepts the
// folder. Only this box is checked; the four folder lists pass as typed.
bool CFileLocationsPage::SavePage()
{
    const std::string refused = TakeExpressionsFolder(WxToUtf8(m_edits[kExpressions]->GetValue()));
    if (refused.empty())
        return true;
    DoMessageBox(refused, MB_OK | MB_ICONEXCLAMATION, IDS_NOT_A_VALID_DIRECTORY);
    m_edits[kExpressions]->SetFocus();
    return false;
}

void CFileLocationsPage::Read(OptionsValues& values) const
{
    std::string* const texts[kFieldCount] = {&values.databaseFolders, &values.workformFolders,
                                             &values.outputStyleFolders, &values.listsFolders,
                                             &values.expressionsFolder};
    for (int f = 0; f < kFieldCount; ++f)
        *texts[f] = WxToUtf8(m_edits[f]->GetValue());
    // One trailing "/" of the expressions folder goes, as the check took it.
    std::string& expressions = values.expressionsFolder;
    // The size test keeps the root: "/data/" becomes "/data", while "/" stays and would otherwise
    // end up empty.
    if (expressions.size() > 1 && expressions.back() == '/')
        expressions.pop_back();
}

void BuildOptionsSheet(CDatabaseSettingsSheet& sheet, const OptionsValues& values)
{
    sheet.AddSettingsPage<CGeneralPage>(values);
    sheet.AddSettingsPage<CFileLocationsPage>(values);
    sheet.AddSettingsPage<CInetOptionsPage>(values);
}

// Finds the pages by type, so it needs the three that BuildOptionsSheet adds. Each writes
// different members, so the order of the calls does not matter.
void ReadOptionsSheet(const CDatabaseSettingsSheet& sheet, OptionsValues& values)
{
    sheet.FindPage<CGeneralPage>()->Read(values);
    sheet.FindPage<CFileLocationsPage>()->Read(values);
    sheet.FindPage<CInetOptionsPage>()->Read(values);
}

bool RunOptions(wxFrame* frame, const CDocManager* manager)
{
    wxStatusBar* bar = frame ? frame->GetStatusBar() : nullptr;
    // The status bar's check starts from what is on the screen; without a frame or a bar it counts
    // as hidden.
    OptionsValues values = OptionsValues::FromSettings(bar && bar->IsShown());
    CDatabaseSettingsSheet sheet(frame, IDS_OPTIONS);
    BuildOptionsSheet(sheet, values);
    sheet.FinishSheet();
    if (sheet.ShowModal() != wxID_OK)
        return false;
    ReadOptionsSheet(sheet, values);
    // The size event makes the frame lay itself out again, so its content takes up or gives back
    // the bar's room.
    if (bar && bar->IsShown() != values.statusBar) {
        bar->Show(values.statusBar);
        frame->SendSizeEvent();
    }
    // Stored before the notice goes out, because the views read the settings again when they get
    // it.
    values.Store();
    if (manager)
        NotifyInternetOptionsChanged(*manager);
    return true;
}

} // namespace qx
