// CQuillexShell: the running program. The application object with its windows: it supplies
// the start-up steps (startup_sequence.h), owns the program's services (program_services_ui.h),
// the help and the socket later starts hand their files to, and runs the application commands'
// dialogs. The wx application makes one; UI tests make their own.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/program_services_ui.h"
#include "app/quillex_app.h"
#include "app/startup_sequence.h"

#include <wx/weakref.h>
#include <wx/window.h>

namespace qx {

class CHelpBook;
class CMainFrame;
class InstanceChannel;
class ProgramFileConversions;
class WxConversionUi;

class CQuillexShell : public CQuillexApp, public StartupServices, public ServiceShell {
public:
    // `socketPath`: where this user's program listens (empty: no single instance).
    explicit CQuillexShell(std::filesystem::path socketPath);
    ~CQuillexShell() override;

    // ServiceShell.
    CMainFrame* GetMainFrame() const override { return m_mainFrame; }
    CHelpBook& GetHelp() override { return *m_help; }
    // Tests start without the Open dialog that a start with nothing to open shows.
    void SetOpenDialogAtStart(bool on) { m_openDialogAtStart = on; }
    // Started for an automation client: the main window stays hidden and nothing opens at
    // start (no restored files, no Open dialog).
    void SetAutomationStart(bool on) { m_automationStart = on; }
    // While the main window is hidden (started for automation clients): closes every document
    // without a question, so that its files are free for the next program.
    void CloseHiddenDocuments();
    // Called when the main frame is gone: the services it used are released.
    void OnMainFrameDestroyed();
    // The help book's page of the window in front (HelpPageForHelpId, HelpPageForTemplate);
    // empty when none is in front or it has none (F1 then shows the contents).
    std::string HelpPageOfActiveWindow() const;

    // StartupServices.
    bool HandOffToRunningInstance(const CommandLineInfo& info) override;
    void InstallServices() override;
    void ListenForOtherInstances() override;
    bool ShiftHeld() override;
    void ResetSettings() override;
    bool InitSockets() override;
    void ShowSplash() override;
    void InitStyledTextDefaults() override;
    void RegisterDocTemplates() override;
    void LoadStartupSettings() override;
    bool CreateMainFrame() override;
    void ShowMainFrame() override;
    bool OpenFiles(const CommandLineInfo& info) override;
    bool ReopenRestoredFiles() override;
    void RunOpenCommand() override;

    // The files another start handed over: the window comes forward and they open.
    void TakeHandedFiles(const std::vector<std::string>& files);
    // Takes the handed files now (a request received wakes the event loop for this).
    void PollOtherInstances();

    // The Open dialog: false on Cancel; else the chosen paths. `titleId`'s first line is the
    // title, its second the OK button's text.
    bool RunOpenDialog(std::vector<std::filesystem::path>& paths, unsigned titleId,
                       bool hideReadOnly);

    // Commands.
    void OnFileNew();
    void OnFileOpen();
    void OnFileDelete();
    void OnConvertFile();
    void OnRebuildDatabase();
    void OnAppAbout();
    // Import Text File: the text file the user chooses (Open Import File) opens in an import
    // window, with `database` as its target (none: the one chosen last). Null on Cancel.
    CDocument* ImportTextFile(const std::filesystem::path& database) override;

private:
    void RegisterCommands();
    bool WaitForSplash();

    std::filesystem::path m_socketPath;
    std::unique_ptr<InstanceChannel> m_channel;
    std::unique_ptr<ProgramServiceSet> m_services;
    std::unique_ptr<CHelpBook> m_help;
    std::unique_ptr<WxConversionUi> m_conversionUi;
    std::unique_ptr<ProgramFileConversions> m_fileConversions;
    // Runs PollOtherInstances on the main thread once the channel's thread took a request.
    std::unique_ptr<wxEvtHandler> m_handOffs;
    CMainFrame* m_mainFrame = nullptr;
    wxWeakRef<wxWindow> m_splash;
    bool m_openDialogAtStart = true;
    bool m_automationStart = false;
};

} // namespace qx
