/*
 * Gives the application core its windows: file dialogs, splash screen, help, the main frame and
 * the link to a program already running. Menu commands are bound when the object is built; their
 * handlers gather paths in a dialog and pass them to the file operations of CQuillexApp. The
 * start-up methods depend on order: HandOffToRunningInstance makes the channel that
 * ListenForOtherInstances uses, and InstallServices has to come before CreateMainFrame.
 * m_mainFrame turns null when the window is destroyed, which is why hand-offs and the menu bar
 * maker test it first.
 */
#include "app/quillex_shell_ui.h"

#include <wx/choicdlg.h>
#include <wx/dcmemory.h>
#include <wx/filedlg.h>
#include <wx/splash.h>

#include <curl/curl.h>

#include "app/about_dialog_ui.h"
#include "app/context_help_ui.h"
#include "app/convert/conversion_dialogs_ui.h"
#include "app/convert/file_conversions.h"
#include "app/convert/rebuild_database_command.h"
#include "app/custom_file_dialog_ui.h"
#include "app/database_window/database_frame_ui.h"
#include "app/doc_templates.h"
#include "app/help_book_ui.h"
#include "app/help_topics.h"
#include "app/internet_search/bkwr_search_frame_ui.h"
#include "app/internet_search/pmed_search_frame_ui.h"
#include "app/main_frame_ui.h"
#include "app/options/options_sheet_ui.h"
#include "app/single_instance.h"
#include "database/db_document.h"
#include "database/fields/workform_list.h"
#include "editing/lists/list_window_ui.h"
#include "editing/workform_view_ui.h"
#include "exchange/import_file/import_file_view_ui.h"
#include "foundation/file_based_document.h"
#include "foundation/file_doc_manager.h"
#include "foundation/messages/failure_boundary.h"
#include "foundation/messages/messages.h"
#include "foundation/text/text_edge_ui.h"
#include "foundation/views/print_setup_ui.h"
#include "foundation/window/window_ui.h"
#include "output/style_editor/output_style_view_ui.h"
#include "platform/docview/doc_template.h"
#include "platform/docview/mdi_frame_ui.h"
#include "platform/framework_messages.h"
#include "platform/profile.h"
#include "platform/prompt.h"
#include "platform/unattended.h"
#include "resources/command_ids.h"
#include "resources/strings_shell.h"

namespace qx {

namespace {

constexpr const char* kApplicationOptions = "Application Options";
constexpr int kSplashMs = 3500;

wxString Line(unsigned id, size_t index)
{
    const auto lines = LoadResourceLines(id);
    return index < lines.size() ? StringTableToWx(lines[index]) : wxString();
}

// The splash picture: the program's icon and name.
wxBitmap SplashBitmap()
{
    wxBitmap bitmap(420, 220);
    wxMemoryDC dc(bitmap);
    dc.SetBackground(wxBrush(wxColour(0xf4, 0xf1, 0xea)));
    dc.Clear();
    dc.DrawBitmap(ProgramIcon(96), 24, 62, true);
    wxFont font = wxNORMAL_FONT->Bold();
    // Sizes are in pixels, with width 0 left to the toolkit, so that the text keeps its proportion
    // to the fixed 420 by 220 picture whatever the screen's resolution.
    font.SetPixelSize(wxSize(0, 34));
    dc.SetFont(font);
    dc.SetTextForeground(wxColour(0x2d, 0x3f, 0x5b));
    dc.DrawText(wxS("Quillex 5"), 140, 70);
    font.SetWeight(wxFONTWEIGHT_NORMAL);
    font.SetPixelSize(wxSize(0, 15));
    dc.SetFont(font);
    dc.DrawText(wxS("Bibliographic database manager"), 142, 118);
    // The bitmap must be released from the drawing context before others use it.
    dc.SelectObject(wxNullBitmap);
    return bitmap;
}

} // namespace

CQuillexShell::CQuillexShell(std::filesystem::path socketPath)
    : m_socketPath(std::move(socketPath)), m_help(std::make_unique<CHelpBook>())
{
    RegisterCommands();
}

CQuillexShell::~CQuillexShell()
{
    // The channel's thread ends first: nothing queues a hand-off on the handler it calls.
    m_channel.reset();
    m_handOffs.reset();
    // Called directly because the destroy event may not have come, for instance when start-up
    // failed. A second run leaves the same state as the first.
    OnMainFrameDestroyed();
    // Closing the main window closed and recorded them; an empty close-all would wipe the
    // record of what was open.
    if (GetDocManager().GetOpenDocumentCount() > 0)
        GetDocManager().CloseAllDocuments(true);
    // m_fileConversions dies with this object, before the base class does, so the core goes back
    // to its own conversions first.
    SetConversions(nullptr);
    // The services call this object.
    m_services.reset();
    // Pairs with the curl_global_init of InitSockets, and only when that succeeded.
    if (m_bSocketsReady)
        curl_global_cleanup();
}

void CQuillexShell::CloseHiddenDocuments()
{
    // Acts only on a main window that exists but is hidden; documents in a visible window belong
    // to the user and are left open.
    if (!m_mainFrame || m_mainFrame->IsShown())
        return;
    // Lasts until the return and so covers the whole close. A hidden program has no user in front
    // of it to answer questions.
    UnattendedScope unattended;
    GetDocManager().CloseAllDocuments(false);
}

void CQuillexShell::OnMainFrameDestroyed()
{
    m_mainFrame = nullptr;
    // The help window goes with the main window.
    m_help = std::make_unique<CHelpBook>();
    if (m_services)
        m_services->SetMainFrame(nullptr);
}

void CQuillexShell::RegisterCommands()
{
    // The handlers read m_mainFrame when a command runs, not now, so they can be registered in the
    // constructor before the window exists.
    OnCommand(ID_FILE_NEW, [this] { OnFileNew(); });
    OnCommand(ID_FILE_OPEN, [this] { OnFileOpen(); });
    OnCommand(ID_FILE_DELETE, [this] { OnFileDelete(); });
    OnCommand(ID_CONVERT_FILE, [this] { OnConvertFile(); });
    OnCommand(ID_REBUILD_DATABASE, [this] { OnRebuildDatabase(); });
    OnCommand(ID_IMPORT_TEXT_FILE, [this] { ImportTextFile({}); });
    OnCommand(ID_FILE_PRINT_SETUP, [this] { RunPrintSetup(m_mainFrame); });
    OnCommand(ID_APP_ABOUT, [this] { OnAppAbout(); });
    // F1: the page of the window in front, with the contents beside it.
    OnCommand(ID_HELP_FINDER, [this] { m_help->ShowPage(m_mainFrame, HelpPageOfActiveWindow()); });
    OnCommand(ID_CONTEXT_HELP, [this] { RunContextHelp(m_mainFrame); });
    OnCommand(ID_HELP_INDEX, [this] { m_help->ShowContents(m_mainFrame); });
    OnCommand(ID_TECHNICAL_SUPPORT,
              [this] { m_help->ShowKeyword(m_mainFrame, "Technical Support"); });
    OnCommand(ID_GUIDED_TOUR, [this] { m_help->ShowTour(m_mainFrame); });
    OnCommand(ID_OPTIONS, [this] { RunOptions(m_mainFrame, &GetDocManager()); });
    OnCommand(ID_PUBMED_SEARCH, [this] { OpenPubMedSearchWindow(GetDocManager()); });
    OnCommand(ID_INTERNET_SEARCH, [this] { OpenInternetSearchWindow(GetDocManager()); });
}

std::string CQuillexShell::HelpPageOfActiveWindow() const
{
    wxWindow* active = m_mainFrame ? m_mainFrame->GetActiveChild() : nullptr;
    // A database window supplies its own help id; other frames get the page of their document's
    // template. Without a window, a document or a template the page name is empty.
    if (auto* database = dynamic_cast<DBDatabaseFrame*>(active))
        return HelpPageForHelpId(database->GetHelpId());
    auto* frame = dynamic_cast<CFrame*>(active);
    CDocument* doc = frame ? frame->GetActiveDocument() : nullptr;
    CDocTemplate* tmpl = doc ? doc->GetDocTemplate() : nullptr;
    return tmpl ? HelpPageForTemplate(tmpl->GetResourceId()) : std::string();
}

bool CQuillexShell::HandOffToRunningInstance(const CommandLineInfo& info)
{
    // An empty socket path switches the single-instance link off: no channel is made, and
    // ListenForOtherInstances then returns at once.
    if (m_socketPath.empty())
        return false;
    // Kept when nobody answers, since this program then listens on the same channel.
    m_channel = std::make_unique<InstanceChannel>(m_socketPath);
    return m_channel->SendToRunning(info.files);
}

void CQuillexShell::ListenForOtherInstances()
{
    if (!m_channel)
        return;
    // Must exist before Listen, whose callback may run at once on the other thread. The outer
    // lambda runs on that thread and does nothing but queue; PollOtherInstances runs in the event
    // loop, where windows may be touched.
    m_handOffs = std::make_unique<wxEvtHandler>();
    // Queued from the channel's thread: the event loop wakes and takes the files at once.
    if (!m_channel->Listen([this] { m_handOffs->CallAfter([this] { PollOtherInstances(); }); }))
        m_handOffs.reset();
}

void CQuillexShell::PollOtherInstances()
{
    if (!m_channel)
        return;
    // Each element is a file list of its own and is opened like a separate command line.
    for (const auto& files : m_channel->Poll())
        TakeHandedFiles(files);
}

// The window comes forward before the files open, so messages about them appear over a visible
// program. An empty list still raises the window.
void CQuillexShell::TakeHandedFiles(const std::vector<std::string>& files)
{
    // A program started hidden for automation clients becomes the user's.
    if (m_mainFrame && !m_mainFrame->IsShown()) {
        // Undoes what ShowMainFrame switched off for an automation start, before the files below
        // open, so that they are recorded.
        GetDocManager().SetRecordRestoredFiles(true);
        m_mainFrame->ShowWithStoredPlacement();
    }
    if (m_mainFrame) {
        if (m_mainFrame->IsIconized())
            m_mainFrame->Iconize(false);
        m_mainFrame->Raise();
    }
    OpenCommandLineFiles(files);
}

void CQuillexShell::InstallServices()
{
    m_services = std::make_unique<ProgramServiceSet>(*this, *this);
}

bool CQuillexShell::ShiftHeld()
{
    return wxGetKeyState(WXK_SHIFT);
}

void CQuillexShell::ResetSettings()
{
    ResetApplicationSettings();
}

bool CQuillexShell::InitSockets()
{
    // The flag also tells the destructor whether there is anything to clean up.
    m_bSocketsReady = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    return m_bSocketsReady;
}

void CQuillexShell::ShowSplash()
{
    // The picture is shown unless the setting is stored as 0; an automation start never shows it.
    if (m_automationStart || GetProfileInt(kApplicationOptions, "Show Splash Screen", 1) == 0)
        return;
    // The timer or a click closes the window, which then destroys itself. WaitForSplash relies on
    // m_splash reading as null from that moment.
    m_splash = new wxSplashScreen(SplashBitmap(), wxSPLASH_CENTRE_ON_SCREEN | wxSPLASH_TIMEOUT,
                                  kSplashMs, nullptr, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                  wxBORDER_SIMPLE | wxSTAY_ON_TOP | wxFRAME_NO_TASKBAR);
}

bool CQuillexShell::WaitForSplash()
{
    // The Open dialog comes only once the splash has gone.
    while (m_splash)
        if (!wxTheApp->Dispatch())
            break;
    return true;
}

void CQuillexShell::InitStyledTextDefaults()
{
    ReadScreenMetrics();
}

void CQuillexShell::RegisterDocTemplates()
{
    DocViewFactories views;
    // Database windows build their views themselves (InstallDatabaseWindow).
    views.outputStyle = &COutputStyleView::Create;
    views.workform = &CWorkformView::Create;
    views.importFile = &CImportFileView::Create;
    views.list = &CGenericListView::Create;
    // The qualifier picks the free function; the plain name would find this method.
    qx::RegisterDocTemplates(GetDocManager(), views);
    // Earlier-version files convert through the program's dialogs (open routing, Convert File).
    m_conversionUi = std::make_unique<WxConversionUi>();
    // Holds a reference to the dialogs made just above, so the two lines cannot change places.
    m_fileConversions = std::make_unique<ProgramFileConversions>(*this, *m_conversionUi);
    SetConversions(m_fileConversions.get());
}

void CQuillexShell::LoadStartupSettings()
{
    CQuillexApp::LoadStartupSettings();
    // Style documents read and write with the workform list just filled.
    InstallOutputStyleEnvironment(TheWorkformList());
}

bool CQuillexShell::CreateMainFrame()
{
    // Not deleted by this class: a wx top-level window destroys itself after closing, and the
    // handler bound below then clears the pointer.
    m_mainFrame = new CMainFrame(*this);
    // Else the first top-level window stands for the program, the splash screen while it is
    // up: dialogs would be its children and go with it when a click or the timer closes it.
    wxTheApp->SetTopWindow(m_mainFrame);
    wxIcon icon;
    icon.CopyFromBitmap(ProgramIcon(48));
    m_mainFrame->SetIcon(icon);
    m_services->SetMainFrame(m_mainFrame);
    // Each document window shows the menu bar of its kind while it is in front.
    m_services->SetMenuBarMaker([this](unsigned menuId) {
        return m_mainFrame ? m_mainFrame->MakeMenuBar(menuId) : nullptr;
    });
    m_mainFrame->Bind(wxEVT_DESTROY, [this](wxWindowDestroyEvent& event) {
        // Destroy events of child windows also travel up to the frame. Without this test the first
        // control to go would clear m_mainFrame while the window is still open.
        if (event.GetEventObject() == m_mainFrame)
            OnMainFrameDestroyed();
        event.Skip();
    });
    return true;
}

void CQuillexShell::ShowMainFrame()
{
    // An automation start leaves the window hidden and keeps its documents out of the list
    // reopened at the next start. TakeHandedFiles reverses both when a user arrives.
    if (m_automationStart) {
        GetDocManager().SetRecordRestoredFiles(false);
        return;
    }
    m_mainFrame->ShowWithStoredPlacement();
    // Showing the main window would otherwise cover the splash.
    if (m_splash)
        m_splash->Raise();
}

bool CQuillexShell::OpenFiles(const CommandLineInfo& info)
{
    // An unknown option gets its message but does not keep the files from opening.
    for (const std::string& option : info.unknownOptions)
        MessageBoxById(IDS_UNKNOWN_OPTION, {TextArg(option)}, MB_OK | MB_ICONINFORMATION);
    return OpenCommandLineFiles(info.files);
}

bool CQuillexShell::ReopenRestoredFiles()
{
    // The class name is needed, as the plain call would come back to this method without end.
    return !m_automationStart && CQuillexApp::ReopenRestoredFiles();
}

void CQuillexShell::RunOpenCommand()
{
    if (!m_openDialogAtStart || m_automationStart || !m_mainFrame)
        return;
    // Once the main window is up and the event loop runs.
    m_mainFrame->CallAfter([this] { OnFileOpen(); });
}

// Appends the chosen files to `paths`, and on Cancel leaves them and the settings as they were.
// With `hideReadOnly` the dialog has no read-only choice, so the stored one is not overwritten.
bool CQuillexShell::RunOpenDialog(std::vector<std::filesystem::path>& paths, unsigned titleId,
                                  bool hideReadOnly)
{
    const bool readOnly = GetProfileInt(kApplicationOptions, "Open Files Read-Only", 0) != 0;
    CCustomFileDialog dialog(
        m_mainFrame, Line(titleId, 0), FileNameToWx(GetInitialDirectory(nullptr)), wxString(),
        StringTableToWx(GetOpenFilter()), wxFD_OPEN | wxFD_FILE_MUST_EXIST | wxFD_MULTIPLE,
        !hideReadOnly, readOnly, Line(titleId, 1));
    if (dialog.ShowModal() != wxID_OK)
        return false;
    if (!hideReadOnly)
        WriteProfileInt(kApplicationOptions, "Open Files Read-Only", dialog.IsReadOnlyChosen());
    wxArrayString chosen;
    dialog.GetPaths(chosen);
    for (const wxString& path : chosen)
        paths.push_back(WxToFileName(path));
    // The folder of the first file stands for the whole selection.
    if (!paths.empty())
        SetInitialDirectory(nullptr, paths.front().parent_path());
    return true;
}

void CQuillexShell::OnFileNew()
{
    const auto templates = GetNewFileTemplates();
    if (templates.empty())
        return;
    // A cancelled chooser gives null and nothing opens. The null path passed on asks for an
    // untitled document.
    if (CDocTemplate* chosen = ChooseNewDocumentKind(m_mainFrame, templates))
        OpenWithTemplate(nullptr, 0, chosen);
}

void CQuillexShell::OnFileOpen()
{
    WaitForSplash();
    std::vector<std::filesystem::path> paths;
    if (!RunOpenDialog(paths, framework_msg::kOpenFileTitle, false))
        return;
    // Read after the dialog, because RunOpenDialog hands back the user's choice through this
    // setting and not through a parameter.
    const bool readOnly = GetProfileInt(kApplicationOptions, "Open Files Read-Only", 0) != 0;
    CWaitCursor wait;
    // A file that fails does not stop the ones after it. In read-only mode a file without a native
    // template, such as one to be converted, still takes the usual route, without the flag.
    for (const auto& path : paths) {
        if (!readOnly) {
            OpenDocumentFile(path.string());
            continue;
        }
        // A read-only open goes straight to the file's own kind.
        if (CDocTemplate* tmpl = nullptr; FindNativeTemplate(path, tmpl))
            OpenWithTemplate(&path, kOpenReadOnly, tmpl);
        else
            OpenDocumentFile(path.string());
    }
}

void CQuillexShell::OnFileDelete()
{
    std::vector<std::filesystem::path> paths;
    if (!RunOpenDialog(paths, IDS_DELETE_TITLE, true))
        return;
    for (const auto& path : paths)
        DeleteFileWithPrompt(path);
}

void CQuillexShell::OnConvertFile()
{
    // Stored counting from 1, in the order of the filters below, while the dialog counts from 0: a
    // stored 3 selects index 2, the term and journal lists. Adding a filter in the middle would
    // change what a stored number selects.
    const int type = GetProfileInt("Directories", "Initial Convert Type", 1);
    wxFileDialog dialog(
        m_mainFrame, Line(IDS_CONVERT_TITLE, 0),
        Utf8ToWx(GetProfileString("Directories", "Initial Convert Path")), wxString(),
        wxS("Databases (*.dat;*.vkd;*.lxl)|*.dat;*.vkd;*.lxl|Output Styles ") "(*.out;*.qnc;*.os)|*"
                                                                              ".out;*.qnc;*.os|"
                                                                              "Term/Journal Lists "
                                                                              "(*.lst)|*.lst|"
                                                                              "Workforms "
                                                                              "(*.frm)|*.frm|All "
                                                                              "Files (*.*)|*",
        wxFD_OPEN | wxFD_FILE_MUST_EXIST | wxFD_MULTIPLE);
    // A stored 0 or a negative number falls back to the first filter.
    dialog.SetFilterIndex(std::max(0, type - 1));
    if (dialog.ShowModal() != wxID_OK)
        return;
    wxArrayString chosen;
    dialog.GetPaths(chosen);
    std::vector<std::filesystem::path> paths;
    for (const wxString& path : chosen)
        paths.push_back(WxToFileName(path));
    WriteProfileInt("Directories", "Initial Convert Type", dialog.GetFilterIndex() + 1);
    // The dialog does not move the working folder here: keep the chosen file's folder.
    if (!paths.empty())
        WriteProfileString("Directories", "Initial Convert Path",
                           paths.front().parent_path().string());
    ConvertFiles(paths);
}

void CQuillexShell::OnRebuildDatabase()
{
    RunRebuildDatabaseCommand(*this);
}

// The menu command passes an empty `database`, which keeps the target chosen last. Null is
// returned on Cancel as well as after a failed open.
CDocument* CQuillexShell::ImportTextFile(const std::filesystem::path& database)
{
    CDocTemplate* tmpl = GetTemplate(kImportFileTemplateId);
    wxFileDialog dialog(
        m_mainFrame, wxS("Open Import File"), FileNameToWx(GetInitialDirectory(tmpl)), wxString(),
        wxS("Text Files (*.txt)|*.txt;*.TXT|All Files (*.*)|*"), wxFD_OPEN | wxFD_FILE_MUST_EXIST);
    if (dialog.ShowModal() != wxID_OK)
        return nullptr;
    const std::filesystem::path chosen = WxToFileName(dialog.GetPath());
    // Stored before the open, so the folder is remembered even when the file turns out not to
    // open.
    SetInitialDirectory(tmpl, chosen.parent_path());
    return OpenImportFile(chosen, database);
}

void CQuillexShell::OnAppAbout()
{
    CAboutDlg dialog(m_mainFrame);
    dialog.ShowModal();
}

} // namespace qx
