// The benchmarks that start the real program again and again: the X display they watch it on,
// a private world for the program (the tests' program environment and a home folder of its
// own, the reload of the last file off) and the warm runs they time.
#pragma once

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

#include "platform/profile.h"
#include "tests/support/program_environment.h"
#include "tests/support/x11_windows.h"

namespace qx::bench {

class ProgramRuns {
public:
    // The first argument, when given, is the number of timed runs (default 10).
    ProgramRuns(int argc, char** argv)
        : m_runs(argc > 1 ? std::max(1, std::atoi(argv[1])) : 10), m_display(XOpenDisplay(nullptr))
    {
        if (!m_display) {
            std::fprintf(stderr, "no X display: run under xvfb-run\n");
            return;
        }
        // The watched windows come and go.
        XSetErrorHandler(test::IgnoreXErrors);
        WriteProfileInt("Application Options", "Reload Last File", 0);
    }
    ~ProgramRuns()
    {
        if (m_display)
            XCloseDisplay(m_display);
    }
    ProgramRuns(const ProgramRuns&) = delete;
    ProgramRuns& operator=(const ProgramRuns&) = delete;

    Display* GetDisplay() const { return m_display; }
    const test::ProgramEnvironment& World() const { return m_world; }

    // Runs `once` (milliseconds; negative when the run failed) a first time, which warms the
    // disk cache and is not counted, then the timed runs, and prints "<what>, <runs> warm runs:
    // min, median, max (target: under <targetMs> ms)". False, with `failure` and the run's
    // number on stderr, when a run failed.
    bool Time(const std::function<double()>& once, const char* what, double targetMs,
              const char* failure) const
    {
        once();
        std::vector<double> times;
        for (int i = 0; i < m_runs; ++i) {
            const double ms = once();
            if (ms < 0) {
                std::fprintf(stderr, "run %d: %s\n", i + 1, failure);
                return false;
            }
            times.push_back(ms);
        }
        std::sort(times.begin(), times.end());
        std::printf("%s, %d warm runs: min %.1f ms, median %.1f ms, max %.1f ms (target: under "
                    "%.0f ms)\n",
                    what, m_runs, times.front(), times[times.size() / 2], times.back(), targetMs);
        return true;
    }

private:
    int m_runs;
    Display* m_display;
    test::ProgramEnvironment m_world;
    test::ScopedHome m_home;
};

} // namespace qx::bench
