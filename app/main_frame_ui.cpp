#include "app/main_frame_ui.h"

#include <wx/aui/auibar.h>
#include <wx/dnd.h>
#include <wx/menu.h>
#include <wx/statusbr.h>
#include <wx/toolbar.h>
#include <wx/tooltip.h>
#include <wx/utils.h>

#include "app/quillex_app.h"
#include "app/window_menu_ui.h"
#include "foundation/file_doc_manager.h"
#include "foundation/messages/messages.h"
#include "foundation/text/text_edge_ui.h"
#include "foundation/views/resource_menu_ui.h"
#include "foundation/window/clipboard_offers_ui.h"
#include "foundation/window/window_placement.h"
#include "platform/docview/mdi_frame_ui.h"
#include "platform/profile.h"
#include "platform/settings.h"
#include "resources/command_ids.h"
#include "resources/menus.h"

namespace qx {

namespace {

constexpr const char* kApplicationOptions = "Application Options";
constexpr int kIndicatorMs = 250;
// Status bar panes: the message, then OVR, CAP and NUM.
constexpr unsigned kIndicators[] = {ID_INDICATOR_OVR, ID_INDICATOR_CAPS, ID_INDICATOR_NUM};

// The first line of a command's prompt: what the status bar shows for it.
wxString PromptOf(unsigned id)
{
    const auto lines = LoadResourceLines(id);
    return lines.empty() ? wxString() : StringTableToWx(lines.front());
}

class FrameDropTarget : public wxFileDropTarget {
public:
    explicit FrameDropTarget(CMainFrame& frame) : m_frame(frame) {}
    bool OnDropFiles(wxCoord, wxCoord, const wxArrayString& names) override
    {
        std::vector<std::filesystem::path> files;
        for (const wxString& name : names)
            files.push_back(WxToFileName(name));
        // After the drop finishes: an open may show dialogs.
        m_frame.CallAfter([this, files] { m_frame.OpenDroppedFiles(files); });
        return true;
    }

private:
    CMainFrame& m_frame;
};

wxAcceleratorEntry ToWxAccelerator(const AcceleratorResource& a)
{
    int flags = (a.ctrl ? wxACCEL_CTRL : 0) | (a.shift ? wxACCEL_SHIFT : 0);
    int key = a.key == kKeyF1 ? WXK_F1 : a.key == kKeyInsert ? WXK_INSERT : a.key;
    return wxAcceleratorEntry(flags ? flags : wxACCEL_NORMAL, key, WxIdOfCommand(a.id));
}

// Ahead of the bar manager (pushed after it): a size event that leaves the client area as it
// was goes no further. The toolkit sends one whenever a document window's menu bar replaces the
// one shown, and each would lay out every bar and document window again for nothing.
class UnchangedSizeFilter : public wxEvtHandler {
public:
    explicit UnchangedSizeFilter(wxWindow& frame) : m_frame(frame)
    {
        Bind(wxEVT_SIZE, &UnchangedSizeFilter::OnSize, this);
    }

private:
    void OnSize(wxSizeEvent& event)
    {
        const wxSize size = m_frame.GetClientSize();
        if (size == m_laidOut)
            return;
        m_laidOut = size;
        event.Skip();
    }

    wxWindow& m_frame;
    wxSize m_laidOut;
};

} // namespace

CMainFrame::CMainFrame(CQuillexApp& app)
    : wxAuiMDIParentFrame(nullptr, wxID_ANY, Utf8ToWx(kMainFrameTitle), wxDefaultPosition,
                          wxSize(1024, 720)),
      m_app(app), m_indicatorTimer(this)
{
    m_bars.SetManagedWindow(this);
    PushEventHandler(new UnchangedSizeFilter(*this));
    BuildMenus();
    BuildToolBars();
    BuildStatusBar();
    m_bars.AddPane(GetClientWindow(), wxAuiPaneInfo().Name(wxS("documents")).CenterPane());
    LoadBarState();
    ApplyToolTipSetting();
    m_normalRect = GetRect();
    SetDropTarget(new FrameDropTarget(*this));

    Bind(wxEVT_MENU, &CMainFrame::OnMenu, this);
    Bind(wxEVT_UPDATE_UI, &CMainFrame::OnUpdateUI, this);
    Bind(wxEVT_CLOSE_WINDOW, &CMainFrame::OnClose, this);
    Bind(wxEVT_CHAR_HOOK, &CMainFrame::OnCharHook, this);
    Bind(wxEVT_SIZE, &CMainFrame::OnMoveOrSize, this);
    Bind(wxEVT_MOVE, &CMainFrame::OnMoveOrSize, this);
    Bind(wxEVT_TIMER, [this](wxTimerEvent&) {
        UpdateIndicators();
        ApplyToolTipSetting();
    });
    // The title names the window in front as soon as the work that changed it is done.
    Bind(wxEVT_IDLE, [this](wxIdleEvent& event) {
        UpdateTitle();
        event.Skip();
    });
    m_indicatorTimer.Start(kIndicatorMs);
}

CMainFrame::~CMainFrame()
{
    m_indicatorTimer.Stop();
    delete PopEventHandler();
    m_bars.UnInit();
}

void CMainFrame::BuildMenus()
{
    InstallWindowMenu(*this);
    SetMenuBar(MakeMenuBar(IDR_MAINFRAME));
    std::vector<wxAcceleratorEntry> entries;
    for (const AcceleratorResource& a : MainFrameAccelerators())
        entries.push_back(ToWxAccelerator(a));
    SetAcceleratorTable(wxAcceleratorTable(static_cast<int>(entries.size()), entries.data()));
    // As a menu opens: the recent files of a File menu, and the groups and saved expressions
    // of the window in front.
    Bind(wxEVT_MENU_OPEN, [this](wxMenuEvent& event) {
        // An open menu shows Paste as the clipboard stands now.
        ForgetClipboardOffers();
        if (wxMenu* menu = event.GetMenu()) {
            ShowRecentFiles(*menu, m_app.GetRecentFileList().Entries());
            ExpandMenuItemRuns(*menu, [this](CCmdUI& state) {
                if (CFrame* frame = ActiveDocFrame(this))
                    state.DoUpdate(*frame);
            });
        }
        event.Skip();
    });
}

wxMenuBar* CMainFrame::MakeMenuBar(unsigned menuId)
{
    wxMenuBar* bar = MakeResourceMenuBar(menuId);
    // A window whose kind has no menu of its own shows the main window's.
    if (!bar)
        bar = MakeResourceMenuBar(IDR_MAINFRAME);
    ShowRecentFiles(*bar, m_app.GetRecentFileList().Entries());
    return bar;
}

void CMainFrame::UpdateRecentFilesMenu()
{
    const auto& entries = m_app.GetRecentFileList().Entries();
    // The bar shown, and the main window's own while a document window's is shown.
    for (wxMenuBar* bar : {GetMenuBar(), m_pMyMenuBar})
        if (bar)
            ShowRecentFiles(*bar, entries);
}

void CMainFrame::BuildStatusBar()
{
    wxStatusBar* status = CreateStatusBar(1 + std::size(kIndicators));
    std::vector<int> widths{-1};
    for (unsigned id : kIndicators)
        widths.push_back(status->GetTextExtent(PromptOf(id)).GetWidth() + 16);
    status->SetStatusWidths(static_cast<int>(widths.size()), widths.data());
    SetStatusText(_("Ready"), 0);
    UpdateIndicators();
}

void CMainFrame::SetOverwrite(bool on)
{
    m_overwrite = on;
    UpdateIndicators();
}

void CMainFrame::UpdateIndicators()
{
    wxStatusBar* status = GetStatusBar();
    if (!status)
        return;
    const bool lit[] = {m_overwrite, wxGetKeyState(WXK_CAPITAL), wxGetKeyState(WXK_NUMLOCK)};
    for (size_t i = 0; i < std::size(kIndicators); ++i) {
        const wxString text = lit[i] ? PromptOf(kIndicators[i]) : wxString();
        if (status->GetStatusText(static_cast<int>(i + 1)) != text)
            status->SetStatusText(text, static_cast<int>(i + 1));
    }
}

void CMainFrame::ApplyToolTipSetting()
{
    const bool on = GetProfileInt(kApplicationOptions, "Show ToolTips", 1) != 0;
    if (on != m_toolTipsOn) {
        wxToolTip::Enable(on);
        m_toolTipsOn = on;
    }
}

void CMainFrame::UpdateTitle()
{
    wxString title = Utf8ToWx(kMainFrameTitle);
    if (wxAuiMDIChildFrame* child = GetActiveChild())
        title += wxS(" - [") + child->GetTitle() + wxS("]");
    if (GetTitle() != title)
        SetTitle(title);
}

void CMainFrame::OnCharHook(wxKeyEvent& event)
{
    // No system-wide Insert toggle here: the program keeps its own.
    if (event.GetKeyCode() == WXK_INSERT && !event.HasAnyModifiers())
        SetOverwrite(!m_overwrite);
    event.Skip();
}

void CMainFrame::OnMoveOrSize(wxEvent& event)
{
    if (!IsMaximized() && !IsIconized() && IsShown())
        m_normalRect = GetRect();
    event.Skip();
}

void CMainFrame::ShowWithStoredPlacement()
{
    WindowPlacement placement;
    if (ReadWindowPlacement(kApplicationOptions, placement)) {
        const PlacementRect& r = placement.rcNormalPosition;
        if (r.Width() > 0 && r.Height() > 0) {
            SetSize(r.left, r.top, r.Width(), r.Height());
            m_normalRect = GetRect();
        }
        Show();
        if (placement.showCmd == SW_SHOWMAXIMIZED)
            Maximize();
    } else {
        Show();
        Maximize();
    }
}

void CMainFrame::SavePlacement()
{
    WindowPlacement placement;
    const bool maximized = IsMaximized();
    placement.showCmd = IsIconized() ? SW_SHOWMINIMIZED
                        : maximized  ? SW_SHOWMAXIMIZED
                                     : SW_SHOWNORMAL;
    placement.flags = maximized ? WPF_RESTORETOMAXIMIZED : 0;
    const wxRect r = maximized || IsIconized() ? m_normalRect : GetRect();
    placement.rcNormalPosition = {r.GetLeft(), r.GetTop(), r.GetRight() + 1, r.GetBottom() + 1};
    WriteWindowPlacement(kApplicationOptions, placement);
}

void CMainFrame::OpenDroppedFiles(const std::vector<std::filesystem::path>& files)
{
    for (const auto& file : files)
        m_app.OpenDocumentFile(file.string());
}

bool CMainFrame::HandleOwnCommand(unsigned id)
{
    switch (id) {
    case ID_VIEW_STANDARD_BAR:
    case ID_VIEW_TEXT_BAR:
    case ID_VIEW_BIBLIOGRAPHY_BAR:
    case ID_VIEW_COPY_SPECIAL_BAR: {
        const unsigned bar = id == ID_VIEW_STANDARD_BAR       ? AFX_IDW_TOOLBAR
                             : id == ID_VIEW_TEXT_BAR         ? ID_TEXT_BAR
                             : id == ID_VIEW_BIBLIOGRAPHY_BAR ? ID_BIBLIOGRAPHY_BAR
                                                              : ID_COPY_SPECIAL_BAR;
        ShowBar(bar, !IsBarVisible(bar));
        return true;
    }
    case ID_VIEW_STATUS_BAR:
        GetStatusBar()->Show(!GetStatusBar()->IsShown());
        SendSizeEvent();
        return true;
    case ID_VIEW_CUSTOMIZE:
        RunCustomizeDialog(AFX_IDW_TOOLBAR);
        return true;
    case ID_APP_EXIT:
        Close();
        return true;
    default:
        if (id >= ID_FILE_MRU_FILE1 && id < ID_FILE_MRU_FILE1 + 16) {
            const size_t index = id - ID_FILE_MRU_FILE1;
            const auto& entries = m_app.GetRecentFileList().Entries();
            if (index < entries.size()) {
                const std::filesystem::path path = entries[index];
                if (!m_app.OpenDocumentFile(path.string()) &&
                    m_app.LastOutcome() == CQuillexApp::OpenOutcome::Failed) {
                    m_app.GetRecentFileList().Remove(index); // it no longer opens
                    UpdateRecentFilesMenu();
                }
            }
            return true;
        }
        return false;
    }
}

bool CMainFrame::UpdateOwnCommand(wxUpdateUIEvent& event)
{
    const unsigned id = CommandOfWxId(event.GetId());
    const std::pair<unsigned, unsigned> toggles[] = {
        {ID_VIEW_STANDARD_BAR, AFX_IDW_TOOLBAR},
        {ID_VIEW_TEXT_BAR, ID_TEXT_BAR},
        {ID_VIEW_BIBLIOGRAPHY_BAR, ID_BIBLIOGRAPHY_BAR},
        {ID_VIEW_COPY_SPECIAL_BAR, ID_COPY_SPECIAL_BAR}};
    for (const auto& [command, bar] : toggles)
        if (id == command) {
            event.Check(IsBarVisible(bar));
            return true;
        }
    if (id == ID_VIEW_STATUS_BAR) {
        event.Check(GetStatusBar() && GetStatusBar()->IsShown());
        return true;
    }
    return id == ID_VIEW_CUSTOMIZE || id == ID_APP_EXIT ||
           (id >= ID_FILE_MRU_FILE1 && id < ID_FILE_MRU_FILE1 + 16);
}

namespace {

// Our command numbers from 33000 up, the framework's file, edit, window, help and bar commands
// (0xE000-0xEFFF) included. The toolkit's own ids (its MDI Window menu) read as no command
// (CommandOfWxId), so the toolkit keeps them enabled and runs them.
bool IsProgramCommand(unsigned id)
{
    return id >= 33000 && id <= 0xEFFF;
}

// Menus, the bars and the controls on them carry commands. Controls inside a document's window
// (a field editor, a button of a page) keep their own state even when their window id reads as
// a command number.
bool IsCommandSource(const wxUpdateUIEvent& event)
{
    const auto* window = wxDynamicCast(event.GetEventObject(), wxWindow);
    if (window == nullptr || window->IsTopLevel())
        return true;
    // A bar's own window (its id is the bar's number) is no command: greying it would grey
    // every button and box on it.
    const bool bar = wxDynamicCast(window, wxToolBar) || wxDynamicCast(window, wxAuiToolBar);
    if (bar && window->GetId() == event.GetId())
        return false;
    for (; window && !window->IsTopLevel(); window = window->GetParent())
        if (wxDynamicCast(window, wxToolBar) || wxDynamicCast(window, wxAuiToolBar))
            return true;
    return false;
}

} // namespace

void CMainFrame::OnMenu(wxCommandEvent& event)
{
    const unsigned id = CommandOfWxId(event.GetId());
    if (IsProgramCommand(id) && (HandleOwnCommand(id) || RouteCommand(this, &m_app, id)))
        return;
    event.Skip();
}

void CMainFrame::OnUpdateUI(wxUpdateUIEvent& event)
{
    const unsigned id = CommandOfWxId(event.GetId());
    if (!IsProgramCommand(id) || !IsCommandSource(event)) {
        event.Skip();
        return;
    }
    if (UpdateOwnCommand(event))
        return;
    // The routing reads the command number from the event it is given.
    wxUpdateUIEvent routed(static_cast<int>(id));
    RouteUpdateUI(this, &m_app, routed);
    if (routed.GetSetEnabled())
        event.Enable(routed.GetEnabled());
    if (routed.GetSetChecked())
        event.Check(routed.GetChecked());
    if (routed.GetSetText())
        event.SetText(routed.GetText());
}

void CMainFrame::OnClose(wxCloseEvent& event)
{
    if (IsBeingDeleted())
        return;
    // Documents close before the windows that show them: each modified one is offered for
    // saving, and a Cancel keeps everything open.
    if (!m_app.GetDocManager().SaveAllModified() && event.CanVeto()) {
        event.Veto();
        return;
    }
    // The settings the exit changes (layout, restored files, recent lists) go in one write.
    SettingsStore::Batch settings(SettingsStore::Default());
    // A window never shown (started for automation clients) leaves the user's layout alone.
    if (IsShown()) {
        SaveBarState();
        SavePlacement();
        // Hidden, the window no longer repaints as each document's tab goes.
        Hide();
    }
    m_app.GetDocManager().CloseAllDocuments(false);
    m_app.SaveRecentLists();
    m_indicatorTimer.Stop();
    Destroy();
}

} // namespace qx
