#include "app/quillex_app_ui.h"

#include "app/main_frame_ui.h"
#include "foundation/util/char_tables.h"
#include "foundation/util/resource_lists_ui.h"
#include "foundation/util/window_ui.h"
#include "platform/prompt_ui.h"
#include "platform/settings_ui.h"
#include "output/rtf_font_provider_ui.h"

namespace qx {

bool CQuillexApp::OnInit()
{
    if (!wxApp::OnInit())
        return false;
    SetAppName("Quillex 5");
    // Holding Shift at start returns every setting to its default; before any is read.
    ResetSettingsIfShiftHeld();
    ReadScreenMetrics();
    BuildLetterFoldTable();
    InstallWxPromptService();
    InstallWxClipboardBackend();
    InstallSystemPrinterFonts();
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
