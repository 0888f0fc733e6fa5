// PreviewRefresher: rebuilds a template page's preview 500 ms after the last change of its
// style. Every change notification (kHintModifiedChanged, sent whenever the style is marked
// modified) moves the deadline; a tick of the 100 ms timer past the deadline refreshes. While the
// page is not shown (Suspend) changes only set the pending flag, and showing it again (Resume)
// refreshes at once when a change came in between.
//
// The clock and the idle-task registration are the caller's, so the rules run without a
// window: the page calls OnTimer from its timer and registers while IdleWanted() is true.
#pragma once

#include <cstdint>
#include <functional>

namespace qx {

class PreviewRefresher {
public:
    static constexpr std::uint32_t kModifiedNotification = 0x8101;
    static constexpr std::uint32_t kDelayMs = 500;

    using Clock = std::function<std::uint32_t()>; // milliseconds, any origin

    explicit PreviewRefresher(Clock clock);
    virtual ~PreviewRefresher() = default;

    void OnNotify(std::uint32_t code);
    // An idle tick: refreshes once the deadline has passed.
    void OnTimer();
    void Resume();
    void Suspend();

    bool IsEnabled() const { return m_enabled; }
    bool IsPending() const { return m_pending; }
    // Whether the idle task is registered (a refresh is scheduled).
    bool IdleWanted() const { return m_scheduled; }

protected:
    virtual void Refresh() = 0;

private:
    Clock m_clock;
    bool m_enabled = false;
    bool m_pending = false;
    bool m_scheduled = false;
    std::uint32_t m_deadline = 0;
};

} // namespace qx
