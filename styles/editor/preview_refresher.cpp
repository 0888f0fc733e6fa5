/*
 * Debounces style changes into one preview refresh: OnNotify records the change and sets the
 * deadline, OnTimer polls that deadline, and Resume refreshes for a change still pending.
 */
#include "styles/editor/preview_refresher.h"

#include <utility>

namespace qx {

PreviewRefresher::PreviewRefresher(Clock clock) : m_clock(std::move(clock)) {}

void PreviewRefresher::OnNotify(std::uint32_t code)
{
    if (code != kModifiedNotification)
        return;
    if (m_enabled) {
        m_deadline = m_clock() + kDelayMs;
        m_scheduled = true;
    }
    m_pending = true;
}

void PreviewRefresher::OnTimer()
{
    if (!m_scheduled)
        return;
    // Differences of the wrapping tick count, so a clock that wraps still waits 500 ms.
    if (static_cast<std::int32_t>(m_clock() - m_deadline) < 0)
        return;
    // Cleared before Refresh, so a change notified from within it keeps its newly scheduled
    // deadline.
    m_scheduled = false;
    Refresh();
    m_pending = false;
}

void PreviewRefresher::Resume()
{
    m_enabled = true;
    if (m_pending) {
        Refresh();
        m_pending = false;
    }
}

void PreviewRefresher::Suspend()
{
    m_enabled = false;
}

} // namespace qx
