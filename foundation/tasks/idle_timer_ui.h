// The program's timer for idle tasks: a 100 ms wxTimer of the main thread. Key, mouse and paint
// events seen since the previous tick count as input waiting, so the idle group waits for a
// quiet tick.
#pragma once

#include <wx/eventfilter.h>
#include <wx/timer.h>

#include "foundation/tasks/idle_timer_task.h"

namespace qx {

// The backend of IdleTimerTask (IdleTimerTask::SetBackend); made after the wx application
// started, it watches the input of every window for its life.
class WxIdleTimer : public wxTimer, public IdleTimerBackend {
public:
    WxIdleTimer();
    ~WxIdleTimer() override;
    WxIdleTimer(const WxIdleTimer&) = delete;
    WxIdleTimer& operator=(const WxIdleTimer&) = delete;

    void Start(unsigned intervalMs) override { wxTimer::Start(static_cast<int>(intervalMs)); }
    void Stop() override { wxTimer::Stop(); }
    void Notify() override;

private:
    // wx offers no look at the pending input of the queue; input events that arrived since
    // the last tick stand for it.
    class InputWatch : public wxEventFilter {
    public:
        int FilterEvent(wxEvent& event) override;
        bool TakeSeen();

    private:
        bool m_seen = false;
    };
    InputWatch m_watch;
};

} // namespace qx
