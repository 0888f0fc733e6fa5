// Start-up of the real program to its shown main window: starts `quillex` with a workform file
// (so no Open dialog), waits for its main window to be mapped on the X display, closes it, and
// repeats. The first run warms the disk cache and is not counted. Run under a display:
//   xvfb-run -a -s "-screen 0 1280x1024x24" build/bench/startup_ui_bench [runs]
#include <chrono>
#include <string>

#include "bench/program_runs.h"

namespace {

using Clock = std::chrono::steady_clock;

// Milliseconds from the start of the process to its main window being mapped; negative when
// no window came.
double TimeOneStart(Display* display, const std::string& file)
{
    qx::test::WatchMappedWindows(display);
    const auto start = Clock::now();
    const pid_t pid = qx::test::StartProgram(QX_PROGRAM_PATH, {file});
    if (pid < 0)
        return -1;
    const std::optional<Window> frame =
        qx::test::WaitForMainWindow(display, start + std::chrono::seconds(60));
    const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    if (frame)
        qx::test::SendDeleteWindow(display, *frame);
    if (!qx::test::WaitForExit(pid, std::chrono::seconds(30)))
        qx::test::Kill(pid);
    return frame ? ms : -1;
}

} // namespace

int main(int argc, char** argv)
{
    const qx::bench::ProgramRuns runs(argc, argv);
    if (!runs.GetDisplay())
        return 1;
    const std::string file = runs.World().Workform("bench.qwf").string();
    return runs.Time([&] { return TimeOneStart(runs.GetDisplay(), file); },
                     "start-up to shown main window", 300, "no main window appeared")
               ? 0
               : 1;
}
