#include "foundation/tasks/idle_timer_ui.h"

#include <wx/eventfilter.h>
#include <wx/timer.h>

#include <memory>

#include "foundation/tasks/idle_timer_task.h"

namespace qx {
namespace {

// wx offers no look at the pending input of the queue; input events that arrived since the
// last tick stand for it.
class InputWatch : public wxEventFilter {
public:
    int FilterEvent(wxEvent& event) override
    {
        const wxEventType type = event.GetEventType();
        if (type == wxEVT_KEY_DOWN || type == wxEVT_CHAR || type == wxEVT_MOTION ||
            type == wxEVT_LEFT_DOWN || type == wxEVT_RIGHT_DOWN || type == wxEVT_MIDDLE_DOWN ||
            type == wxEVT_MOUSEWHEEL || type == wxEVT_PAINT)
            m_seen = true;
        return Event_Skip;
    }
    bool TakeSeen()
    {
        const bool seen = m_seen;
        m_seen = false;
        return seen;
    }

private:
    bool m_seen = false;
};

class WxIdleTimer : public wxTimer, public IdleTimerBackend {
public:
    void Start(unsigned intervalMs) override { wxTimer::Start(static_cast<int>(intervalMs)); }
    void Stop() override { wxTimer::Stop(); }
    void Notify() override { IdleTimerTask::Tick(m_watch.TakeSeen()); }

    InputWatch m_watch;
};

std::unique_ptr<WxIdleTimer> g_timer;

} // namespace

void InstallIdleTimer()
{
    if (g_timer)
        return;
    g_timer = std::make_unique<WxIdleTimer>();
    wxEvtHandler::AddFilter(&g_timer->m_watch);
    IdleTimerTask::SetBackend(g_timer.get());
}

void UninstallIdleTimer()
{
    if (!g_timer)
        return;
    IdleTimerTask::SetBackend(nullptr);
    wxEvtHandler::RemoveFilter(&g_timer->m_watch);
    g_timer.reset();
}

} // namespace qx
