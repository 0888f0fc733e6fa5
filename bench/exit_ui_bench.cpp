// Exit of the real program with five databases open: starts `quillex` with five generated
// databases (2,000 records each), waits until its main window is mapped and the databases are
// shown, asks it to close the way a window manager does, and times the request to the
// process's end. The first run warms the disk cache and is not counted. Run under a display:
//   xvfb-run -a -s "-screen 0 1280x1024x24" build/bench/exit_ui_bench [runs]
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "bench/generated_database.h"
#include "bench/program_runs.h"

namespace {

using Clock = std::chrono::steady_clock;

// Milliseconds from the close request to the end of the process; negative when it did not
// come up or did not end.
double TimeOneExit(Display* display, const std::vector<std::string>& files)
{
    qx::test::WatchMappedWindows(display);
    const pid_t pid = qx::test::StartProgram(QX_PROGRAM_PATH, files);
    if (pid < 0)
        return -1;
    const std::optional<Window> frame =
        qx::test::WaitForMainWindow(display, Clock::now() + std::chrono::seconds(60));
    if (!frame) {
        qx::test::Kill(pid);
        return -1;
    }
    // The files open once the window is up, and idle work settles.
    std::this_thread::sleep_for(std::chrono::seconds(3));
    const auto start = Clock::now();
    qx::test::SendDeleteWindow(display, *frame);
    if (!qx::test::WaitForExit(pid, std::chrono::seconds(30))) {
        qx::test::Kill(pid);
        return -1;
    }
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

} // namespace

int main(int argc, char** argv)
{
    const qx::bench::ProgramRuns runs(argc, argv);
    if (!runs.GetDisplay())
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
                     "exit with five databases open (2,000 records each)", 300,
                     "the program did not come up or did not end")
               ? 0
               : 1;
}
