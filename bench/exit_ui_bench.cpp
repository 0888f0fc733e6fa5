// Exit of the real program, with no document open and with five databases open: starts
// `quillex` (with no file, its Open dialog is cancelled as a person closes it; or with five
// generated databases of 2,000 records each), waits until its main window is mapped and idle
// work settles, asks it to close the way a window manager does, and times the request to the
// process's end, in wall time and in the program's own processor time. The first run of each
// case warms the disk cache and is not counted. Target: under 200 ms in both. Run under a
// display:
//   xvfb-run -a -s "-screen 0 1280x1024x24" build/bench/exit_ui_bench [runs]
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "bench/generated_database.h"
#include "bench/program_runs.h"

namespace {

using Clock = std::chrono::steady_clock;
using qx::bench::RunTime;

// Closes the Open dialog the program shows at a start without files, and waits until it
// has gone; false when none came.
bool CancelOpenDialog(Display* display, pid_t pid)
{
    const std::optional<Window> dialog = qx::test::WaitForWindow(display, "Open", pid);
    if (!dialog)
        return false;
    qx::test::SendDeleteWindow(display, *dialog);
    const auto end = Clock::now() + std::chrono::seconds(30);
    while (Clock::now() < end) {
        if (!qx::test::FindWindow(display, DefaultRootWindow(display), "Open", pid))
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
}

// The close request to the end of the process; a failed run when the program did not come
// up or did not end.
RunTime TimeOneExit(Display* display, const std::vector<std::string>& files)
{
    qx::test::WatchMappedWindows(display);
    const pid_t pid = qx::test::StartProgram(qx::bench::ProgramRuns::Program(), files);
    if (pid < 0)
        return {};
    const std::optional<Window> frame =
        qx::test::WaitForMainWindow(display, Clock::now() + std::chrono::seconds(60));
    if (!frame || (files.empty() && !CancelOpenDialog(display, pid))) {
        qx::test::Kill(pid);
        return {};
    }
    // The files open once the window is up, and idle work settles.
    std::this_thread::sleep_for(std::chrono::seconds(3));
    const double cpuBefore = qx::bench::ProcessCpuMs(pid);
    const auto start = Clock::now();
    qx::test::SendDeleteWindow(display, *frame);
    const std::optional<double> cpuAtEnd =
        qx::bench::WaitForExitCpuMs(pid, std::chrono::seconds(30));
    if (!cpuAtEnd) {
        qx::test::Kill(pid);
        return {};
    }
    return {std::chrono::duration<double, std::milli>(Clock::now() - start).count(),
            *cpuAtEnd - cpuBefore};
}

} // namespace

int main(int argc, char** argv)
{
    const qx::bench::ProgramRuns runs(argc, argv);
    if (!runs.GetDisplay())
        return 1;
    if (!runs.Time([&] { return TimeOneExit(runs.GetDisplay(), {}); }, "exit with no document open",
                   200, "the program did not come up, show its Open dialog or end"))
        return 1;
    std::vector<std::string> databases;
    qx::bench::ReferenceGenerator generator(7);
    for (int i = 1; i <= 5; ++i) {
        const auto path = runs.World().files.File("exit" + std::to_string(i) + ".qdt");
        if (!qx::bench::BuildGeneratedDatabase(path, generator.Generate(2000)))
            return 1;
        databases.push_back(path.string());
    }
    return runs.Time([&] { return TimeOneExit(runs.GetDisplay(), databases); },
                     "exit with five databases open (2,000 records each)", 200,
                     "the program did not come up or did not end")
               ? 0
               : 1;
}
