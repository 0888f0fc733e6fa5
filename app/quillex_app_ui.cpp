#include "app/quillex_app_ui.h"

#include "app/doc_templates.h"
#include "app/main_frame_ui.h"
#include "database/fields/workform_list.h"
#include "database/storage/page_cache.h"
#include "database/storage/page_cache_setting.h"
#include "foundation/doc_view_host_ui.h"
#include "foundation/file_doc_manager.h"
#include "foundation/file_kind_folders.h"
#include "foundation/text/char_tables.h"
#include "foundation/window/resource_lists_ui.h"
#include "foundation/window/window_ui.h"
#include "output/citations/text_measurer_ui.h"
#include "output/rtf_font_provider_ui.h"
#include "platform/docview/doc_template.h"
#include "platform/docview/mdi_frame_ui.h"
#include "platform/prompt_ui.h"
#include "platform/settings_ui.h"
#include "styles/output_style_view_ui.h"

namespace qx {

CQuillexApp::CQuillexApp() = default;
CQuillexApp::~CQuillexApp() = default;

bool CQuillexApp::OnInit()
{
    if (!wxApp::OnInit())
        return false;
    SetAppName("Quillex 5");
    // Holding Shift at start returns every setting to its default; before any is read.
    ResetSettingsIfShiftHeld();
    ApplyPageCacheSetting(PageCache::Instance());
    ReadScreenMetrics();
    BuildLetterFoldTable();
    InstallWxPromptService();
    InstallWxClipboardBackend();
    InstallSystemPrinterFonts();
    // RTF documents list the installed font families (enumerated on the first RTF written).
    InstallSystemRtfFontProvider();
    // Numbered reference lists place their tab stops by the screen fonts' widths.
    InstallScreenTextMeasurer();
    UpdateFileKindFolders();
    // Style documents read and write with the workform list (filled as workforms are read).
    InstallOutputStyleEnvironment(TheWorkformList());
    m_mainFrame = new CMainFrame();
    m_docHost = std::make_unique<WxDocViewHost>();
    SetDocViewHost(m_docHost.get());
    m_frameFactory = std::make_unique<WxFrameFactory>(m_mainFrame);
    SetFrameFactory(m_frameFactory.get());
    m_docManager = std::make_unique<CFileDocManager>();
    DocViewFactories views;
    views.outputStyle = &COutputStyleView::Create;
    RegisterDocTemplates(*m_docManager, views);
    m_mainFrame->Show();
    SetTopWindow(m_mainFrame);
    return true;
}

int CQuillexApp::OnExit()
{
    m_mainFrame = nullptr;
    m_docManager.reset();
    SetFrameFactory(nullptr);
    m_frameFactory.reset();
    SetDocViewHost(nullptr);
    m_docHost.reset();
    return wxApp::OnExit();
}

} // namespace qx
