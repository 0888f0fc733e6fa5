// Progress of long operations: the reporter interface that record loops call once per step,
// the rule that decides whether a progress window is shown, and the factory through which
// core code gets a reporter without knowing about windows.
//
// Rule: a window stays hidden for quick operations. At the first update after 500 ms from its
// creation, it is shown when less than a fifth of the work was done by the previous update (and
// the range is not empty); the decision is taken once. The program's reporter is
// CProgressDialog; without a display (tests, tools) reporters never show anything.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>

#include "platform/service_slot.h"

namespace qx {

// Milliseconds of a monotonic clock; tests pass a fake.
using ProgressClock = std::function<int64_t()>;
int64_t SteadyMilliseconds();

class ProgressReporter {
public:
    virtual ~ProgressReporter() = default;
    // Reports that `position` (between low and high) is reached; false once the user pressed Stop
    // (sticky: every later call answers false too). Callers end their loop on false. Other
    // commands may run during the call (events are dispatched): hold references across it.
    virtual bool UpdateProgress(int32_t position) = 0;
};

// The show decision and the bar scaling of one progress window.
class ProgressRule {
public:
    static constexpr int64_t kShowDelayMs = 500;
    static constexpr int32_t kShowBelowPercent = 20;
    static constexpr int32_t kBarRange = 10000;

    ProgressRule(int32_t low, int32_t high, ProgressClock clock = SteadyMilliseconds);

    // Records an update to `position`: answers true exactly once, at the first update after the
    // delay, when the window should be shown (by the position of the previous update).
    bool Update(int32_t position);
    // The bar position of `position` in 0..kBarRange (-1 for an empty range).
    int32_t BarPosition(int32_t position) const;
    bool Decided() const { return m_deadline == 0; }

private:
    int32_t m_low;
    int32_t m_high;
    int32_t m_lastPosition;
    int64_t m_deadline; // 0 once the decision is taken
    ProgressClock m_clock;
};

// a * b / c rounded to the nearest integer (halves away from zero), -1 when c is 0 or the result
// does not fit in 32 bits.
int32_t MulDiv(int32_t a, int32_t b, int32_t c);
// The same over 64-bit operands whose product fits in 64 bits.
int32_t MulDiv64(int64_t a, int64_t b, int64_t c);

// A reporter that shows nothing: it follows the rule and can be stopped by calling Stop.
class SilentProgress : public ProgressReporter {
public:
    SilentProgress(int32_t low, int32_t high, ProgressClock clock = SteadyMilliseconds)
        : m_rule(low, high, std::move(clock))
    {
    }
    bool UpdateProgress(int32_t position) override;
    void Stop() { m_stopped = true; }
    // Whether a window would have been shown.
    bool WouldShow() const { return m_wouldShow; }

private:
    ProgressRule m_rule;
    bool m_stopped = false;
    bool m_wouldShow = false;
};

// Makes the reporter for a long operation over low..high titled by string `titleId`: the
// installed factory's (foundation_services.h; the program installs the progress dialog, tools
// a SilentProgress); always a SilentProgress while the work is unattended (platform/unattended.h).
using ProgressFactory =
    std::function<std::unique_ptr<ProgressReporter>(int32_t low, int32_t high, unsigned titleId)>;
ServiceSlot<ProgressFactory>& ProgressSlot();
std::unique_ptr<ProgressReporter> MakeProgress(int32_t low, int32_t high, unsigned titleId);

} // namespace qx
