#include "app/quillex_app_ui.h"

#include "app/main_frame_ui.h"
#include "output/rtf_font_provider_ui.h"

namespace qx {

bool CQuillexApp::OnInit()
{
    if (!wxApp::OnInit())
        return false;
    SetAppName("Quillex 5");
    // RTF documents list the installed font families (enumerated on the first RTF written).
    InstallSystemRtfFontProvider();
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
