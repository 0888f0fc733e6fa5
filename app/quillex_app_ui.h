// The application object: start-up and shut-down of the program.
#pragma once

#include <memory>

#include <wx/app.h>

namespace qx {

class CFileDocManager;
class CMainFrame;
class WxDocViewHost;
class WxFrameFactory;

// Owns start-up order: it creates the main frame and shows it. Later start-up steps
// (settings, document templates, command line) hang off OnInit in the order they run.
class CQuillexApp : public wxApp {
public:
    CQuillexApp();
    ~CQuillexApp() override;

    bool OnInit() override;
    int OnExit() override;

    // The frame created at start-up; null before OnInit and after it is destroyed.
    CMainFrame* MainFrame() const { return m_mainFrame; }
    // The document manager with the program's templates; null before OnInit and after OnExit.
    CFileDocManager* GetDocManager() const { return m_docManager.get(); }

private:
    CMainFrame* m_mainFrame = nullptr;
    std::unique_ptr<WxDocViewHost> m_docHost;
    std::unique_ptr<WxFrameFactory> m_frameFactory;
    std::unique_ptr<CFileDocManager> m_docManager;
};

} // namespace qx

wxDECLARE_APP(qx::CQuillexApp);
