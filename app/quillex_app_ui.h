// The wx application: runs the program's start-up (startup_sequence.h) with the running
// program's services and ends when the main window has closed.
#pragma once

#include <memory>

#include <wx/app.h>

namespace qx {

class AutomationHost;
class CQuillexShell;
class FailureReports;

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

    // No exception leaves an event handler, a pending call or the main loop: each goes to the
    // failure reports (app/failure_reports.h) and the program goes on.
    void CallEventHandler(wxEvtHandler* handler, wxEventFunctor& functor,
                          wxEvent& event) const override;
    void ProcessPendingEvents() override;
    bool OnExceptionInMainLoop() override;

    CQuillexShell* GetShell() const { return m_shell.get(); }

private:
    std::unique_ptr<CQuillexShell> m_shell;
    std::unique_ptr<FailureReports> m_failures;
    std::unique_ptr<AutomationHost> m_automation;
    bool m_handedOff = false;
};

} // namespace qx

wxDECLARE_APP(qx::QuillexWxApp);
