#include "foundation/tasks/progress.h"

#include <limits>

#include "platform/unattended.h"

namespace qx {

ServiceSlot<ProgressFactory>& ProgressSlot()
{
    static ServiceSlot<ProgressFactory> slot("progress");
    return slot;
}

int64_t SteadyMilliseconds()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

ProgressRule::ProgressRule(int32_t low, int32_t high, ProgressClock clock)
    : m_low(low), m_high(high), m_lastPosition(low), m_clock(std::move(clock))
{
    m_deadline = m_clock() + kShowDelayMs;
    if (m_deadline == 0)
        m_deadline = 1;
}

bool ProgressRule::Update(int32_t position)
{
    bool show = false;
    if (m_deadline != 0 && m_clock() > m_deadline) {
        // 64-bit: byte counts of large files as positions would overflow 32 bits.
        if (m_high != m_low) {
            const int64_t done = int64_t(m_lastPosition) - m_low;
            show = done * 100 / (int64_t(m_high) - m_low) < kShowBelowPercent;
        }
        m_deadline = 0;
    }
    m_lastPosition = position;
    return show;
}

int32_t ProgressRule::BarPosition(int32_t position) const
{
    if (m_high == m_low)
        return -1;
    // 64-bit throughout: the span of a range of byte positions may exceed 32 bits.
    return MulDiv64(int64_t(position) - m_low, kBarRange, int64_t(m_high) - m_low);
}

int32_t MulDiv64(int64_t a, int64_t b, int64_t c)
{
    if (c == 0)
        return -1;
    // Operands of 32-bit positions and the bar range keep the product within 64 bits.
    const int64_t product = a * b;
    int64_t quotient = product / c;
    const int64_t remainder = product % c;
    // Round halves away from zero.
    if (remainder != 0 && 2 * (remainder < 0 ? -remainder : remainder) >= (c < 0 ? -c : c))
        quotient += ((product < 0) != (c < 0)) ? -1 : 1;
    if (quotient > std::numeric_limits<int32_t>::max() ||
        quotient < std::numeric_limits<int32_t>::min())
        return -1;
    return static_cast<int32_t>(quotient);
}

int32_t MulDiv(int32_t a, int32_t b, int32_t c)
{
    return MulDiv64(a, b, c);
}

bool SilentProgress::UpdateProgress(int32_t position)
{
    if (m_rule.Update(position))
        m_wouldShow = true;
    return !m_stopped;
}

std::unique_ptr<ProgressReporter> MakeProgress(int32_t low, int32_t high, unsigned titleId)
{
    // Work another program asked for shows no window.
    if (IsUnattended())
        return std::make_unique<SilentProgress>(low, high);
    return ProgressSlot().Get()(low, high, titleId);
}

} // namespace qx
