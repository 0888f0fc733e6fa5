// The benchmarks that start the real program again and again: the X display they watch it on,
// a private world for the program (the tests' program environment and a home folder of its
// own, the reload of the last file off) and the warm runs they time, in wall time and in the
// program's own processor time (the machine may be shared: the latter counts). The program is
// this build's, or the one QX_BENCH_PROGRAM names.
#pragma once

#include <sys/resource.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <thread>
#include <vector>

#include "platform/profile.h"
#include "tests/support/program_environment.h"
#include "tests/support/x11_windows.h"

namespace qx::bench {

// One timed run: milliseconds of wall time and of the program's processor time (all its
// threads); a negative wall time says the run failed.
struct RunTime {
    double wallMs = -1;
    double cpuMs = 0;
};

// The processor time the running process `pid` has used so far, in milliseconds: the sum of
// its threads' scheduler times (nanoseconds, unlike the clock ticks of /proc/PID/stat).
inline double ProcessCpuMs(pid_t pid)
{
    double ns = 0;
    std::error_code ec;
    const std::filesystem::path tasks = "/proc/" + std::to_string(pid) + "/task";
    for (const auto& task : std::filesystem::directory_iterator(tasks, ec)) {
        std::ifstream stat(task.path() / "schedstat");
        double onCpu = 0;
        if (stat >> onCpu)
            ns += onCpu;
    }
    return ns / 1e6;
}

// Waits for the child `pid` to end (at most `limit`); its total processor time in
// milliseconds, or none when it did not end.
inline std::optional<double> WaitForExitCpuMs(pid_t pid, std::chrono::seconds limit)
{
    const auto end = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < end) {
        int status = 0;
        rusage usage{};
        if (::wait4(pid, &status, WNOHANG, &usage) == pid) {
            const auto ms = [](const timeval& t) { return t.tv_sec * 1e3 + t.tv_usec / 1e3; };
            return ms(usage.ru_utime) + ms(usage.ru_stime);
        }
        // A short wait: the exit benchmark times the end of the process with this.
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return std::nullopt;
}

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
    // The program started: QX_BENCH_PROGRAM when set (another build's, to compare two in one
    // run), else this build's.
    static const char* Program()
    {
        const char* other = std::getenv("QX_BENCH_PROGRAM");
        return other && *other ? other : QX_PROGRAM_PATH;
    }
    const test::ProgramEnvironment& World() const { return m_world; }

    // Runs `once` a first time, which warms the disk cache and is not counted, then the timed
    // runs, and prints "<what>, <runs> warm runs: wall min, median, max; cpu min, median, max
    // (target: under <targetMs> ms)". False, with `failure` and the run's number on stderr,
    // when a run failed.
    bool Time(const std::function<RunTime()>& once, const char* what, double targetMs,
              const char* failure) const
    {
        once();
        std::vector<double> walls, cpus;
        for (int i = 0; i < m_runs; ++i) {
            const RunTime run = once();
            if (run.wallMs < 0) {
                std::fprintf(stderr, "run %d: %s\n", i + 1, failure);
                return false;
            }
            walls.push_back(run.wallMs);
            cpus.push_back(run.cpuMs);
        }
        std::sort(walls.begin(), walls.end());
        std::sort(cpus.begin(), cpus.end());
        std::printf("%s, %d warm runs: wall min %.1f ms, median %.1f ms, max %.1f ms; cpu min "
                    "%.1f ms, median %.1f ms, max %.1f ms (target: under %.0f ms)\n",
                    what, m_runs, walls.front(), walls[walls.size() / 2], walls.back(),
                    cpus.front(), cpus[cpus.size() / 2], cpus.back(), targetMs);
        std::fflush(stdout);
        return true;
    }

private:
    int m_runs;
    Display* m_display;
    test::ProgramEnvironment m_world;
    test::ScopedHome m_home;
};

} // namespace qx::bench
