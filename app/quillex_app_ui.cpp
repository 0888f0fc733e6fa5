#include "app/quillex_app_ui.h"

#include <cstdio>
#include <cstdlib>

#include "app/automation/automation_host_ui.h"
#include "app/command_line.h"
#include "app/failure_reports.h"
#include "app/main_frame_ui.h"
#include "app/quillex_shell_ui.h"
#include "app/shell_registration.h"
#include "app/single_instance.h"
#include "app/startup_sequence.h"
#include "foundation/file_doc_manager.h"
#include "foundation/files/temp_folder.h"
#include "foundation/text/text_edge_ui.h"
#include "platform/docview/mdi_frame_ui.h"
#include "platform/prompt_ui.h"

namespace qx {

namespace {

CommandLineInfo ReadCommandLine(int argc, wxChar** argv)
{
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i)
        args.push_back(WxToUtf8(argv[i]));
    return ParseCommandLine(args);
}

// The document shown by the window whose handler ran, if any.
CDocument* DocumentOfHandler(wxEvtHandler* handler)
{
    for (auto* window = dynamic_cast<wxWindow*>(handler); window; window = window->GetParent())
        if (auto* frame = dynamic_cast<CMDIChildFrame*>(window))
            return frame->GetActiveDocument();
    return nullptr;
}

} // namespace

QuillexWxApp::QuillexWxApp() = default;
QuillexWxApp::~QuillexWxApp() = default;

bool QuillexWxApp::Initialize(int& argc, wxChar** argv)
{
    // Used by the install: quillex --write-desktop-files SHARE-FOLDER PROGRAM-PATH.
    if (argc == 4 && wxString(argv[1]) == wxString(wxS("--write-desktop-files"))) {
        WriteShellFileTypes(WxToFileName(argv[2]), WxToFileName(argv[3]));
        std::exit(0);
    }
    // Before the toolkit starts: --help needs no display.
    const CommandLineInfo info = ReadCommandLine(argc, argv);
    if (info.showHelp) {
        std::fputs(CommandLineUsage().c_str(), stdout);
        std::exit(0);
    }
    // A running program takes the files before this one spends time on starting the toolkit.
    if (!info.automation &&
        InstanceChannel(InstanceChannel::DefaultSocketPath()).SendToRunning(info.files))
        std::exit(0);
    return wxApp::Initialize(argc, argv);
}

bool QuillexWxApp::OnInit()
{
    SetAppName(wxS("Quillex 5"));
    SetAppDisplayName(wxS("Quillex 5"));
    const CommandLineInfo info = ReadCommandLine(argc, argv);
    m_shell = std::make_unique<CQuillexShell>(InstanceChannel::DefaultSocketPath());
    m_failures = std::make_unique<FailureReports>(m_shell->GetDocManager(), [this] {
        CallAfter([this] {
            if (m_failures)
                m_failures->Flush();
        });
    });
    SetFailureBoundary(m_failures.get());
    m_shell->SetAutomationStart(info.automation);
    switch (RunStartup(*m_shell, info)) {
    case StartupResult::Running: {
        // Temporary files of earlier runs that were killed or crashed.
        SweepTempFolders();
        // Other programs on the desktop reach the automation objects on the session bus.
        m_automation = std::make_unique<AutomationHost>(*m_shell);
        if (!m_automation->Start() && info.automation)
            // Nothing to serve: a hidden program would only linger.
            CallAfter([this] {
                if (CMainFrame* frame = m_shell ? m_shell->GetMainFrame() : nullptr)
                    frame->Close();
            });

        // A double click on a file of ours in the file manager opens it here.
        std::error_code ec;
        const auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
        if (!ec)
            RegisterShellFileTypes(self);
        return true;
    }
    case StartupResult::HandedOff:
        m_handedOff = true;
        return true;
    case StartupResult::Failed:
        break;
    }
    SetFailureBoundary(nullptr);
    m_failures.reset();
    m_shell.reset();
    return false;
}

int QuillexWxApp::OnRun()
{
    return m_handedOff ? 0 : wxApp::OnRun();
}

int QuillexWxApp::OnExit()
{
    m_automation.reset();
    SetFailureBoundary(nullptr);
    m_failures.reset();
    m_shell.reset();
    return wxApp::OnExit();
}

void QuillexWxApp::CallEventHandler(wxEvtHandler* handler, wxEventFunctor& functor,
                                    wxEvent& event) const
{
    try {
        wxApp::CallEventHandler(handler, functor, event);
    } catch (...) {
        TakeCurrentFailure(DocumentOfHandler(handler));
    }
}

void QuillexWxApp::ProcessPendingEvents()
{
    // Calls made with CallAfter run here without passing CallEventHandler.
    try {
        wxApp::ProcessPendingEvents();
    } catch (...) {
        TakeCurrentFailure();
    }
}

bool QuillexWxApp::OnExceptionInMainLoop()
{
    TakeCurrentFailure();
    return true;
}

} // namespace qx
