// Start-up of the real program to its shown main window: starts `quillex` with a workform file
// (so no Open dialog), waits for its main window to be mapped on the X display, closes it, and
// repeats. The first run warms the disk cache and is not counted. Run under a display:
//   xvfb-run -a -s "-screen 0 1280x1024x24" build/bench/startup_ui_bench [runs]
#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <spawn.h>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "platform/profile.h"
#include "tests/support/temp_dir.h"
#include "tests/support/x11_windows.h"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

// Milliseconds from the start of the process to its main window being mapped; negative when
// no window came.
double TimeOneStart(Display* display, const std::string& file)
{
    qx::test::WatchMappedWindows(display);
    char* argv[] = {const_cast<char*>(QX_PROGRAM_PATH), const_cast<char*>(file.c_str()), nullptr};
    const auto start = Clock::now();
    pid_t pid = 0;
    if (::posix_spawn(&pid, QX_PROGRAM_PATH, nullptr, nullptr, argv, environ) != 0)
        return -1;
    const std::optional<Window> frame =
        qx::test::WaitForMainWindow(display, start + std::chrono::seconds(60));
    const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    if (frame)
        qx::test::SendDeleteWindow(display, *frame);
    if (!qx::test::WaitForExit(pid, std::chrono::seconds(30))) {
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
    }
    return frame ? ms : -1;
}

} // namespace

int main(int argc, char** argv)
{
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 10;
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "no X display: run under xvfb-run\n");
        return 1;
    }
    XSetErrorHandler(qx::test::IgnoreXErrors);

    // A world of its own: settings, single-instance socket and desktop registration.
    qx::test::ScopedConfigDir config;
    qx::test::TempDir runtime, data, files;
    ::chmod(runtime.Path().c_str(), 0700);
    ::setenv("XDG_RUNTIME_DIR", runtime.Path().c_str(), 1);
    ::setenv("XDG_DATA_HOME", data.Path().c_str(), 1);
    qx::WriteProfileInt("Application Options", "Show Splash Screen", 0);
    qx::WriteProfileInt("Application Options", "Reload Last File", 0);
    // A workform file: the common header only.
    const auto file = files.File("bench.qwf");
    const unsigned char header[] = {0xB4, 0xF4, 0x5C, 0x00, 0x0C, 0xC1, 0x9A, 0x00, 0xFF,
                                    0xFF, 0xFF, 0xFF, 0x04, 0x80, 0x00, 0x03, 0x00, 0x00};
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(header), sizeof header);

    TimeOneStart(display, file.string()); // warm-up
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        const double ms = TimeOneStart(display, file.string());
        if (ms < 0) {
            std::fprintf(stderr, "run %d: no main window appeared\n", i + 1);
            return 1;
        }
        times.push_back(ms);
    }
    std::sort(times.begin(), times.end());
    std::printf("start-up to shown main window, %d warm runs: min %.1f ms, median %.1f ms, "
                "max %.1f ms (target: under 300 ms)\n",
                runs, times.front(), times[times.size() / 2], times.back());
    XCloseDisplay(display);
    return 0;
}
