// The wx application: runs the program's start-up (startup_sequence.h) with the running
// program's services and ends when the main window has closed.
#pragma once

#include <memory>

#include <wx/app.h>

namespace qx {

class AutomationHost;
class CQuillexShell;

class QuillexWxApp : public wxApp {
public:
    QuillexWxApp();
    ~QuillexWxApp() override;

    // Handles --help (usage on standard output, exit 0) before any window is made.
    bool Initialize(int& argc, wxChar** argv) override;
    bool OnInit() override;
    // Ends at once, successfully, when the files went to the running program.
    int OnRun() override;
    int OnExit() override;

    CQuillexShell* GetShell() const { return m_shell.get(); }

private:
    std::unique_ptr<CQuillexShell> m_shell;
    std::unique_ptr<AutomationHost> m_automation;
    bool m_handedOff = false;
};

} // namespace qx

wxDECLARE_APP(qx::QuillexWxApp);
