// Start-up of the real program to its shown main window: starts `quillex` with a workform file
// (so no Open dialog), waits for its main window to be mapped on the X display, closes it, and
// repeats; timed in wall time and in the program's own processor time up to that moment. The
// splash screen is off in the main figure; a second figure has it on, so that its own cost is
// the difference. A third times a second start handing its file to the running program: from
// its start to the running window's title naming the file, in wall time and in both
// processes' processor time. The first run of each figure warms the disk cache and is not
// counted. Run under a display:
//   xvfb-run -a -s "-screen 0 1280x1024x24" build/bench/startup_ui_bench [runs]
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "bench/program_runs.h"
#include "platform/settings.h"

namespace {

using Clock = std::chrono::steady_clock;
using qx::bench::RunTime;

// From the start of the process to its main window being mapped; a failed run when no window
// came.
RunTime TimeOneStart(Display* display, const std::string& file)
{
    qx::test::WatchMappedWindows(display);
    const auto start = Clock::now();
    const pid_t pid = qx::test::StartProgram(qx::bench::ProgramRuns::Program(), {file});
    if (pid < 0)
        return {};
    const std::optional<Window> frame =
        qx::test::WaitForMainWindow(display, start + std::chrono::seconds(60));
    const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    const double cpu = qx::bench::ProcessCpuMs(pid);
    if (frame)
        qx::test::SendDeleteWindow(display, *frame);
    if (!qx::test::WaitForExit(pid, std::chrono::seconds(30)))
        qx::test::Kill(pid);
    return frame ? RunTime{ms, cpu} : RunTime{};
}

// Waits until `window`'s title is `title` (its property change events selected before).
bool WaitForTitle(Display* display, Window window, const std::string& title,
                  Clock::time_point limit)
{
    while (Clock::now() < limit) {
        while (XPending(display)) {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type == PropertyNotify && event.xproperty.window == window &&
                qx::test::WindowTitle(display, window) == title)
                return true;
        }
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return false;
}

// From the start of a second program given `file` to the running one's window naming it; the
// processor time is the second program's and what the running one (`running`) spent meanwhile.
RunTime TimeOneHandOff(Display* display, Window frame, pid_t running, const std::string& file)
{
    XSelectInput(display, frame, PropertyChangeMask);
    XSync(display, True);
    const std::string title = "Quillex 5 - [" + std::filesystem::path(file).stem().string() + "]";
    const double runningBefore = qx::bench::ProcessCpuMs(running);
    const auto start = Clock::now();
    const pid_t pid = qx::test::StartProgram(qx::bench::ProgramRuns::Program(), {file});
    if (pid < 0)
        return {};
    const bool shown = WaitForTitle(display, frame, title, start + std::chrono::seconds(60));
    const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    const double runningCpu = qx::bench::ProcessCpuMs(running) - runningBefore;
    const std::optional<double> handingCpu =
        qx::bench::WaitForExitCpuMs(pid, std::chrono::seconds(30));
    if (!handingCpu)
        qx::test::Kill(pid);
    return shown && handingCpu ? RunTime{ms, *handingCpu + runningCpu} : RunTime{};
}

} // namespace

int main(int argc, char** argv)
{
    const qx::bench::ProgramRuns runs(argc, argv);
    if (!runs.GetDisplay())
        return 1;
    const std::string file = runs.World().Workform("bench.qwf").string();
    const auto once = [&] { return TimeOneStart(runs.GetDisplay(), file); };
    if (!runs.Time(once, "start-up to shown main window", 300, "no main window appeared"))
        return 1;
    // The programs wrote the settings meanwhile: this process's copy is read again first.
    qx::SettingsStore::Default().Reload();
    qx::WriteProfileInt("Application Options", "Show Splash Screen", 1);
    const bool splash =
        runs.Time(once, "the same with the splash screen on", 300, "no main window appeared");
    qx::SettingsStore::Default().Reload();
    qx::WriteProfileInt("Application Options", "Show Splash Screen", 0);
    if (!splash)
        return 1;

    Display* display = runs.GetDisplay();
    qx::test::WatchMappedWindows(display);
    const pid_t running = qx::test::StartProgram(qx::bench::ProgramRuns::Program(), {file});
    const std::optional<Window> frame =
        running < 0 ? std::nullopt
                    : qx::test::WaitForMainWindow(display, Clock::now() + std::chrono::seconds(60));
    if (!frame) {
        std::fprintf(stderr, "the running program did not come up\n");
        if (running > 0)
            qx::test::Kill(running);
        return 1;
    }
    std::this_thread::sleep_for(std::chrono::seconds(1));
    int handed = 0;
    const bool handOff = runs.Time(
        [&] {
            const std::string next =
                runs.World().Workform("handed" + std::to_string(++handed) + ".qwf").string();
            return TimeOneHandOff(display, *frame, running, next);
        },
        "a second start handing its file to the running program", 300,
        "the running program did not show the handed file");
    qx::test::SendDeleteWindow(display, *frame);
    if (!qx::test::WaitForExit(running, std::chrono::seconds(30)))
        qx::test::Kill(running);
    return handOff ? 0 : 1;
}
