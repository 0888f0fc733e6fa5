#include "app/automation/automation_host_ui.h"

#include <wx/app.h>

#include <cstdio>

#include "app/automation/automation_server.h"
#include "app/automation/shell_citation_services_ui.h"
#include "app/automation/shell_services.h"
#include "app/main_frame_ui.h"
#include "app/quillex_shell_ui.h"

namespace qx {

AutomationHost::AutomationHost(CQuillexShell& shell)
    : m_shell(shell), m_services(std::make_unique<ShellApplicationServices>(shell)),
      m_citationServices(std::make_unique<ShellCitationServices>(shell)),
      m_server(std::make_unique<AutomationServer>(*m_services))
{
    m_server->SetCitationServices(*m_citationServices);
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
    wxTheApp->CallAfter([this] {
        if (m_server->GetObjectCount() != 0)
            return;
        CMainFrame* frame = m_shell.GetMainFrame();
        if (!frame)
            wxTheApp->ExitMainLoop(); // the user closed the window while objects lived
        else if (!frame->IsShown())
            frame->Close(); // started hidden for the client that has now gone
    });
}

} // namespace qx
