// The application object: start-up and shut-down of the program.
#pragma once

#include <wx/app.h>

namespace qx {

class CMainFrame;

// Owns start-up order: it creates the main frame and shows it. Later start-up steps
// (settings, document templates, command line) hang off OnInit in the order they run.
class CQuillexApp : public wxApp {
public:
    bool OnInit() override;
    int OnExit() override;

    // The frame created at start-up; null before OnInit and after it is destroyed.
    CMainFrame* MainFrame() const { return m_mainFrame; }

private:
    CMainFrame* m_mainFrame = nullptr;
};

}  // namespace qx

wxDECLARE_APP(qx::CQuillexApp);
