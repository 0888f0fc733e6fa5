#include "foundation/tasks/idle_timer_ui.h"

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

void WxIdleTimer::Notify()
{
    IdleTimerTask::Tick(m_watch.TakeSeen());
}

} // namespace qx
