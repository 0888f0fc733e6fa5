#include "app/quillex_app_ui.h"

#include <cstdio>
#include <cstdlib>

#include "app/automation/automation_host_ui.h"
#include "app/command_line.h"
#include "app/main_frame_ui.h"
#include "app/quillex_shell_ui.h"
#include "app/shell_registration.h"
#include "app/single_instance.h"
#include "app/startup_sequence.h"

namespace qx {

namespace {

CommandLineInfo ReadCommandLine(int argc, wxChar** argv)
{
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i)
        args.push_back(wxString(argv[i]).utf8_string());
    return ParseCommandLine(args);
}

} // namespace

QuillexWxApp::QuillexWxApp() = default;
QuillexWxApp::~QuillexWxApp() = default;

bool QuillexWxApp::Initialize(int& argc, wxChar** argv)
{
    // Used by the install: quillex --write-desktop-files SHARE-FOLDER PROGRAM-PATH.
    if (argc == 4 && wxString(argv[1]) == "--write-desktop-files") {
        WriteShellFileTypes(wxString(argv[2]).utf8_string(), wxString(argv[3]).utf8_string());
        std::exit(0);
    }
    // Before the toolkit starts: --help needs no display.
    if (ReadCommandLine(argc, argv).showHelp) {
        std::fputs(CommandLineUsage().c_str(), stdout);
        std::exit(0);
    }
    return wxApp::Initialize(argc, argv);
}

bool QuillexWxApp::OnInit()
{
    SetAppName("Quillex 5");
    SetAppDisplayName("Quillex 5");
    const CommandLineInfo info = ReadCommandLine(argc, argv);
    m_shell = std::make_unique<CQuillexShell>(InstanceChannel::DefaultSocketPath());
    m_shell->SetAutomationStart(info.automation);
    switch (RunStartup(*m_shell, info)) {
    case StartupResult::Running: {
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
    m_shell.reset();
    return wxApp::OnExit();
}

} // namespace qx
