#include "app/automation/automation_host_ui.h"

#include <wx/app.h>

#include <cstdio>

#include "app/automation/automation_server.h"
#include "app/automation/shell_citation_services_ui.h"
#include "app/automation/shell_services.h"
#include "app/main_frame_ui.h"
#include "app/quillex_shell_ui.h"

namespace qx {

namespace {

// Long enough for calls that reached this program before it gave up its name to be served.
constexpr int kCloseDelayMs = 300;

} // namespace

AutomationHost::AutomationHost(CQuillexShell& shell)
    : m_shell(shell), m_services(std::make_unique<ShellApplicationServices>(shell)),
      m_citationServices(std::make_unique<ShellCitationServices>(shell)),
      m_server(std::make_unique<AutomationServer>(*m_services))
{
    m_server->SetCitationServices(*m_citationServices);
    m_closeTimer.Bind(wxEVT_TIMER, [this](wxTimerEvent&) { CloseWhenUnused(); });
}

AutomationHost::~AutomationHost() = default;

bool AutomationHost::Start()
{
    std::string error;
    if (!m_server->Start(nullptr, &error)) {
        std::fprintf(stderr, "quillex: automation is not available: %s\n", error.c_str());
        return false;
    }
    m_server->SetObjectCountListener([this](std::size_t count) { OnObjectCount(count); });
    return true;
}

void AutomationHost::OnObjectCount(std::size_t count)
{
    // While a client holds objects, closing the last window must not end the program.
    wxTheApp->SetExitOnFrameDelete(count == 0);
    if (count != 0)
        return;
    // Not from inside the bus call that released the last object.
    wxTheApp->CallAfter([this] { EndWhenUnused(); });
}

bool AutomationHost::Unused() const
{
    const CMainFrame* frame = m_shell.GetMainFrame();
    return m_server->GetObjectCount() == 0 && !(frame && frame->IsShown());
}

void AutomationHost::EndWhenUnused()
{
    if (!Unused())
        return;
    if (!m_shell.GetMainFrame()) {
        wxTheApp->ExitMainLoop(); // the user closed the window while objects lived
        return;
    }
    m_shell.CloseHiddenDocuments();
    if (!Unused())
        return;
    m_server->ReleaseName();
    m_closeTimer.StartOnce(kCloseDelayMs);
}

void AutomationHost::CloseWhenUnused()
{
    if (!Unused())
        return;
    if (CMainFrame* frame = m_shell.GetMainFrame())
        frame->Close();
    else
        wxTheApp->ExitMainLoop();
}

} // namespace qx
