/*
 * Builds tabbed modal dialogs around a settings value and copies the edited pages back into it
 * once the user confirms. A run goes through RunSheet: a Build function adds one page per group of
 * settings, FinishSheet adds the buttons and sizes the book, and OK closes the dialog only when
 * SavePages succeeds. A Read function then finds each page by its type and collects its values, so
 * each Build and Read pair must agree on the pages. Renumbering and the copy target use dialogs of
 * their own but also leave the caller's value alone on Cancel.
 */
#include "database/pages/database_sheets_ui.h"

#include <wx/app.h>

#include <algorithm>
#include <wx/bookctrl.h>
#include <wx/filedlg.h>

#include "database/database_command_dialogs.h"
#include "database/db_document.h"
#include "database/pages/custom_sort_pages_ui.h"
#include "database/pages/duplicates_page_ui.h"
#include "database/pages/record_numbers_page_ui.h"
#include "database/pages/renumber_dialog_ui.h"
#include "database/pages/sort_language_page_ui.h"
#include "database/pages/stop_list_page_ui.h"
#include "foundation/file_kind_folders.h"
#include "foundation/text/text_edge_ui.h"
#include "platform/framework_messages.h"
#include "resources/strings_database_document.h"

namespace qx {

namespace {

constexpr char kDatabaseExtension[] = ".qdt";
constexpr int kTabPadding = 40; // a tab's margins and border around its title

// The keys page returns a fresh SortSpec without options, so it has to be read first; GetOptions
// then fills in the four options and leaves those keys in place. Both pages must be on the sheet,
// because FindPage gives null for a page that was not added.
SortSpec ReadCustomSort(const CDatabaseSettingsSheet& sheet)
{
    SortSpec spec = sheet.FindPage<CCustomSortPage>()->GetSortSpec();
    sheet.FindPage<CCustomSortOptionsPage>()->GetOptions(spec);
    return spec;
}

// `values` is both input and output: `build` reads it to fill the pages and `read` overwrites it
// only after wxID_OK. The pages are children of the local sheet, so they must be read before this
// function returns.
template <class Build, class Read, class Values>
bool RunSheet(wxWindow* parent, unsigned titleId, Build build, Read read, Values& values)
{
    CDatabaseSettingsSheet sheet(parent, titleId);
    build(sheet, values);
    sheet.FinishSheet();
    if (sheet.ShowModal() != wxID_OK)
        return false;
    read(sheet, values);
    return true;
}

} // namespace

CDatabaseSettingsSheet::CDatabaseSettingsSheet(wxWindow* parent, unsigned titleId)
{
    Create(parent, wxID_ANY, ResourceStringToWx(titleId));
}

// This is the one place that adds to m_pages and to the book, which keeps a page's position in the
// vector equal to its tab index. SelectPage and SavePages rely on that.
void CDatabaseSettingsSheet::AddPage(CSettingsPage* page)
{
    m_pages.push_back(page);
    GetBookCtrl()->AddPage(page, page->GetPageTitle());
}

void CDatabaseSettingsSheet::FinishSheet(bool apply)
{
    CreateButtons(apply ? wxOK | wxCANCEL | wxAPPLY : wxOK | wxCANCEL);
    // Wide enough for every tab, so none hides behind the notebook's scroll arrows.
    int tabs = 0;
    // Titles 100 and 120 pixels wide need 100 + 40 + 120 + 40 = 300 pixels. The second loop raises
    // that to the widest page's best width, say 450, if the tabs alone need less.
    for (const CSettingsPage* page : m_pages)
        tabs += GetBookCtrl()->GetTextExtent(page->GetPageTitle()).x + kTabPadding;
    for (const CSettingsPage* page : m_pages)
        tabs = std::max(tabs, page->GetBestSize().x);
    GetBookCtrl()->SetMinSize(wxSize(tabs, -1));
    LayoutDialog();
    // The handler does not skip the event, so the dialog's own OK handling does not run and a
    // refusing page keeps the sheet open. OK saves but does not apply; a caller that needs
    // ApplyPages runs it after ShowModal.
    Bind(
        wxEVT_BUTTON,
        [this](wxCommandEvent&) {
            if (SavePages())
                EndModal(wxID_OK);
        },
        wxID_OK);
    // Applying comes second and only if every page was accepted, so no page is applied while
    // another still holds refused input. The sheet stays open either way.
    if (apply)
        Bind(
            wxEVT_BUTTON,
            [this](wxCommandEvent&) {
                if (SavePages())
                    ApplyPages();
            },
            wxID_APPLY);
}

void CDatabaseSettingsSheet::ApplyPages()
{
    for (CSettingsPage* page : m_pages)
        page->Apply();
}

// An index past the last page is ignored and the current tab stays in front.
void CDatabaseSettingsSheet::SelectPage(size_t index)
{
    if (index < m_pages.size())
        GetBookCtrl()->SetSelection(index);
}

// Stops at the first refusal: with three pages and the second refusing, the first has already
// saved and the third is not asked. The next OK asks them all again, so a page's SavePage must
// tolerate repeated calls.
bool CDatabaseSettingsSheet::SavePages()
{
    for (size_t i = 0; i < m_pages.size(); ++i) {
        if (!m_pages[i]->SavePage()) {
            GetBookCtrl()->SetSelection(i);
            return false;
        }
    }
    return true;
}

void BuildConfigureDuplicatesSheet(CDatabaseSettingsSheet& sheet, const DuplicateSettings& values)
{
    sheet.AddSettingsPage<CDuplicatesPage>(values);
}

void ReadConfigureDuplicatesSheet(const CDatabaseSettingsSheet& sheet, DuplicateSettings& values)
{
    values = sheet.FindPage<CDuplicatesPage>()->GetOptions();
}

// Both custom sort pages get the same SortSpec, one showing its keys and the other its options;
// ReadCustomSort joins the halves again.
void BuildConfigureSortsSheet(CDatabaseSettingsSheet& sheet, const SortSettings& values)
{
    sheet.AddSettingsPage<CCustomSortPage>(values.customSort);
    sheet.AddSettingsPage<CCustomSortOptionsPage>(values.customSort);
    sheet.AddSettingsPage<CStopListPage>(values.authorStops, values.genericStops, values.readOnly);
    sheet.AddSettingsPage<CSortLanguagePage>(values.languageId);
}

// `readOnly` only steers the stop list page and is not read back, so it keeps the caller's value.
void ReadConfigureSortsSheet(const CDatabaseSettingsSheet& sheet, SortSettings& values)
{
    values.customSort = ReadCustomSort(sheet);
    values.authorStops = sheet.FindPage<CStopListPage>()->GetAuthorList();
    values.genericStops = sheet.FindPage<CStopListPage>()->GetGenericList();
    values.languageId = sheet.FindPage<CSortLanguagePage>()->GetLanguageId();
}

// The stop lists are passed with false where the Configure Sorts sheet passes its `readOnly`
// value.
void BuildDefaultSettingsSheet(CDatabaseSettingsSheet& sheet, const DefaultDatabaseSettings& values)
{
    sheet.AddSettingsPage<CRecordNumbersPage>(values.startingRecordId, values.recordIdIncrement);
    sheet.AddSettingsPage<CDuplicatesPage>(values.duplicates);
    sheet.AddSettingsPage<CCustomSortPage>(values.customSort);
    sheet.AddSettingsPage<CCustomSortOptionsPage>(values.customSort);
    sheet.AddSettingsPage<CStopListPage>(values.authorStops, values.genericStops, false);
    sheet.AddSettingsPage<CSortLanguagePage>(values.languageId);
}

// The start and increment come from the record numbers page after OK, by which time SavePage has
// accepted them.
void ReadDefaultSettingsSheet(const CDatabaseSettingsSheet& sheet, DefaultDatabaseSettings& values)
{
    const auto* numbers = sheet.FindPage<CRecordNumbersPage>();
    values.startingRecordId = numbers->GetStart();
    values.recordIdIncrement = numbers->GetIncrement();
    values.duplicates = sheet.FindPage<CDuplicatesPage>()->GetOptions();
    values.customSort = ReadCustomSort(sheet);
    values.authorStops = sheet.FindPage<CStopListPage>()->GetAuthorList();
    values.genericStops = sheet.FindPage<CStopListPage>()->GetGenericList();
    values.languageId = sheet.FindPage<CSortLanguagePage>()->GetLanguageId();
}

bool RunConfigureDuplicates(wxWindow* parent, DuplicateSettings& values)
{
    return RunSheet(parent, IDS_CONFIGURE_DUPLICATES, BuildConfigureDuplicatesSheet,
                    ReadConfigureDuplicatesSheet, values);
}

bool RunConfigureSorts(wxWindow* parent, SortSettings& values)
{
    return RunSheet(parent, IDS_CONFIGURE_SORTS, BuildConfigureSortsSheet, ReadConfigureSortsSheet,
                    values);
}

// Works on a local copy loaded from the settings; Store runs only after OK, so Cancel writes
// nothing.
bool RunDefaultDatabaseSettings(wxWindow* parent)
{
    DefaultDatabaseSettings values = DefaultDatabaseSettings::FromSettings();
    if (!RunSheet(parent, IDS_DEFAULT_DATABASE_SETTINGS, BuildDefaultSettingsSheet,
                  ReadDefaultSettingsSheet, values))
        return false;
    values.Store();
    return true;
}

bool RunRenumberDialog(wxWindow* parent, RenumberSettings& values)
{
    CRenumberDatabaseDlg dialog(parent, values);
    if (dialog.ShowModal() != wxID_OK)
        return false;
    values = dialog.GetValues();
    return true;
}

// `target` is assigned only once a name was chosen, so Cancel or an empty name leaves it as it
// was. wxFD_OVERWRITE_PROMPT is not set, because an existing database is a valid choice here.
bool ChooseCopyTarget(wxWindow* parent, std::filesystem::path& target)
{
    // A save-style chooser: the target may be an existing database or a new name.
    wxFileDialog dialog(parent, ResourceStringToWx(framework_msg::kOpenFileTitle),
                        FileNameToWx(StartFolderOfKind(FileKind::Database)), wxString(),
                        wxS("Databases (*.qdt)|*.qdt|All Files (*.*)|*"), wxFD_SAVE);
    if (dialog.ShowModal() != wxID_OK)
        return false;
    const std::filesystem::path chosen = WxToFileName(dialog.GetPath());
    // A dialog that hands back no name chose nothing: never a database named ".qdt".
    if (chosen.filename().empty() || chosen.stem().empty())
        return false;
    target = chosen;
    // "refs" becomes "refs.qdt", while "refs.old" already has an extension and is kept as typed.
    if (!target.has_extension())
        target += kDatabaseExtension;
    return true;
}

// Each callback asks for the top window when it runs, not when it is made, so the set can be
// created before any window exists.
DatabaseCommandDialogs MakeDatabaseCommandDialogs()
{
    DatabaseCommandDialogs dialogs;
    dialogs.chooseCopyTarget = [](std::filesystem::path& target) {
        return ChooseCopyTarget(wxTheApp->GetTopWindow(), target);
    };
    dialogs.configureDuplicates = [](DuplicateSettings& values) {
        return RunConfigureDuplicates(wxTheApp->GetTopWindow(), values);
    };
    dialogs.configureSorts = [](SortSettings& values) {
        return RunConfigureSorts(wxTheApp->GetTopWindow(), values);
    };
    dialogs.renumber = [](RenumberSettings& values) {
        return RunRenumberDialog(wxTheApp->GetTopWindow(), values);
    };
    return dialogs;
}

} // namespace qx
