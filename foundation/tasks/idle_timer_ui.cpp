#include "foundation/tasks/idle_timer_ui.h"

#include "foundation/messages/failure_boundary.h"

namespace qx {

int WxIdleTimer::InputWatch::FilterEvent(wxEvent& event)
{
    const wxEventType type = event.GetEventType();
    if (type == wxEVT_KEY_DOWN || type == wxEVT_CHAR || type == wxEVT_MOTION ||
        type == wxEVT_LEFT_DOWN || type == wxEVT_RIGHT_DOWN || type == wxEVT_MIDDLE_DOWN ||
        type == wxEVT_MOUSEWHEEL || type == wxEVT_PAINT)
        m_seen = true;
    return Event_Skip;
}

bool WxIdleTimer::InputWatch::TakeSeen()
{
    const bool seen = m_seen;
    m_seen = false;
    return seen;
}

WxIdleTimer::WxIdleTimer()
{
    wxEvtHandler::AddFilter(&m_watch);
}

WxIdleTimer::~WxIdleTimer()
{
    wxTimer::Stop();
    wxEvtHandler::RemoveFilter(&m_watch);
}

// A timer's tick is no event handler: a failure is taken here, or it would end the program.
void WxIdleTimer::Notify()
{
    try {
        IdleTimerTask::Tick(m_watch.TakeSeen());
    } catch (...) {
        TakeCurrentFailure();
    }
}

} // namespace qx
