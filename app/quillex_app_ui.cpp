#include "app/quillex_app_ui.h"

#include "app/main_frame_ui.h"

namespace qx {

bool CQuillexApp::OnInit()
{
    if (!wxApp::OnInit())
        return false;
    SetAppName("Quillex 5");
    m_mainFrame = new CMainFrame();
    m_mainFrame->Show();
    SetTopWindow(m_mainFrame);
    return true;
}

int CQuillexApp::OnExit()
{
    m_mainFrame = nullptr;
    return wxApp::OnExit();
}

}  // namespace qx
