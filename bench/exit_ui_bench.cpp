// Exit of the real program with five databases open: starts `quillex` with five generated
// databases (2,000 records each), waits until its main window is mapped and the databases are
// shown, asks it to close the way a window manager does, and times the request to the
// process's end. The first run warms the disk cache and is not counted. Run under a display:
//   xvfb-run -a -s "-screen 0 1280x1024x24" build/bench/exit_ui_bench [runs]
#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <spawn.h>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <vector>

#include "bench/generated_database.h"
#include "platform/profile.h"
#include "tests/support/temp_dir.h"
#include "tests/support/x11_windows.h"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

// Milliseconds from the close request to the end of the process; negative when it did not
// come up or did not end.
double TimeOneExit(Display* display, const std::vector<std::string>& files)
{
    qx::test::WatchMappedWindows(display);
    std::vector<char*> argv{const_cast<char*>(QX_PROGRAM_PATH)};
    for (const std::string& file : files)
        argv.push_back(const_cast<char*>(file.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (::posix_spawn(&pid, QX_PROGRAM_PATH, nullptr, nullptr, argv.data(), environ) != 0)
        return -1;
    const std::optional<Window> frame =
        qx::test::WaitForMainWindow(display, Clock::now() + std::chrono::seconds(60));
    if (!frame) {
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
        return -1;
    }
    // The files open once the window is up, and idle work settles.
    std::this_thread::sleep_for(std::chrono::seconds(3));
    const auto start = Clock::now();
    qx::test::SendDeleteWindow(display, *frame);
    if (!qx::test::WaitForExit(pid, std::chrono::seconds(30))) {
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
        return -1;
    }
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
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

    qx::test::ScopedConfigDir config;
    qx::test::TempDir runtime, home, files;
    ::chmod(runtime.Path().c_str(), 0700);
    ::setenv("XDG_RUNTIME_DIR", runtime.Path().c_str(), 1);
    ::setenv("HOME", home.Path().c_str(), 1);
    ::setenv("XDG_DATA_HOME", (home.Path() / ".local/share").c_str(), 1);
    qx::WriteProfileInt("Application Options", "Show Splash Screen", 0);
    qx::WriteProfileInt("Application Options", "Reload Last File", 0);
    std::vector<std::string> databases;
    qx::bench::ReferenceGenerator generator(7);
    for (int i = 1; i <= 5; ++i) {
        const auto path = files.File("exit" + std::to_string(i) + ".qdt");
        if (!qx::bench::BuildGeneratedDatabase(path, generator.Generate(2000)))
            return 1;
        databases.push_back(path.string());
    }

    TimeOneExit(display, databases); // warm-up
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        const double ms = TimeOneExit(display, databases);
        if (ms < 0) {
            std::fprintf(stderr, "run %d: the program did not come up or did not end\n", i + 1);
            return 1;
        }
        times.push_back(ms);
    }
    std::sort(times.begin(), times.end());
    std::printf("exit with five databases open (2,000 records each), %d warm runs: min %.1f ms, "
                "median %.1f ms, max %.1f ms (target: under 300 ms)\n",
                runs, times.front(), times[times.size() / 2], times.back());
    XCloseDisplay(display);
    return 0;
}
