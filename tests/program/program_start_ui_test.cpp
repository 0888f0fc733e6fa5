// Starts the real program under the X display, finds its main window by title, asks it to
// close the way a window manager would, and checks the program ends cleanly; a second start
// hands its file to the first and ends; --help prints the usage without a display.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "tests/support/program_environment.h"

using namespace qx::test;

pid_t StartProgram(const std::vector<std::string>& args)
{
    return qx::test::StartProgram(QX_PROGRAM_PATH, args);
}

TEST(ProgramStart, MainWindowOpensWithItsTitleAndClosesCleanly)
{
    Display* display = XOpenDisplay(nullptr);
    ASSERT_NE(display, nullptr) << "no X display: run the UI tests under xvfb-run";
    XSetErrorHandler(IgnoreXErrors);

    ProgramEnvironment env;
    const pid_t pid = StartProgram({env.Workform("start.qwf").string()});
    ASSERT_GT(pid, 0);
    const std::optional<Window> frame = WaitForWindow(display, "Quillex 5", pid);
    if (!frame) {
        Kill(pid);
        XCloseDisplay(display);
        FAIL() << "no window titled \"Quillex 5\" appeared";
    }

    SendDeleteWindow(display, *frame);
    const std::optional<int> exitCode = WaitForExit(pid, std::chrono::seconds(60));
    if (!exitCode)
        Kill(pid);
    XCloseDisplay(display);
    ASSERT_TRUE(exitCode.has_value()) << "the program did not end after its frame was closed";
    EXPECT_EQ(*exitCode, 0);
}

TEST(ProgramStart, ASecondStartHandsItsFileToTheFirstAndEnds)
{
    Display* display = XOpenDisplay(nullptr);
    ASSERT_NE(display, nullptr) << "no X display: run the UI tests under xvfb-run";
    XSetErrorHandler(IgnoreXErrors);

    ProgramEnvironment env;
    const auto first = env.Workform("first.qwf");
    const auto second = env.Workform("second.qwf");
    const pid_t pid = StartProgram({first.string()});
    ASSERT_GT(pid, 0);
    const std::optional<Window> frame = WaitForWindow(display, "Quillex 5", pid);
    if (!frame) {
        Kill(pid);
        XCloseDisplay(display);
        FAIL() << "no window titled \"Quillex 5\" appeared";
    }
    // Started from another folder with a relative name: the first still finds the file.
    const auto cwd = std::filesystem::current_path();
    std::filesystem::current_path(second.parent_path());
    const pid_t later = StartProgram({second.filename().string()});
    std::filesystem::current_path(cwd);
    const std::optional<int> laterExit = WaitForExit(later, std::chrono::seconds(30));
    if (!laterExit)
        Kill(later);
    EXPECT_EQ(laterExit, std::optional<int>(0));
    // The first shows it as its active document; then close it: both files were open.
    const std::optional<Window> shown = WaitForWindow(display, "Quillex 5 - [second]", pid);
    EXPECT_TRUE(shown.has_value());
    SendDeleteWindow(display, shown.value_or(*frame));
    const std::optional<int> exitCode = WaitForExit(pid, std::chrono::seconds(60));
    if (!exitCode)
        Kill(pid);
    XCloseDisplay(display);
    EXPECT_EQ(exitCode, std::optional<int>(0));
    const std::string restored = env.RestoredFiles();
    EXPECT_NE(restored.find(first.string()), std::string::npos) << restored;
    EXPECT_NE(restored.find(second.string()), std::string::npos) << restored;
}

TEST(ProgramStart, HelpPrintsTheUsageAndExitsWithoutADisplay)
{
    const std::string command = "env -u DISPLAY '" + std::string(QX_PROGRAM_PATH) + "' --help";
    FILE* pipe = ::popen(command.c_str(), "r");
    ASSERT_TRUE(pipe);
    std::string output;
    char buffer[256];
    while (size_t n = std::fread(buffer, 1, sizeof buffer, pipe))
        output.append(buffer, n);
    const int status = ::pclose(pipe);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(output.rfind("Usage: quillex", 0), 0u) << output;
    EXPECT_NE(output.find("FILE..."), std::string::npos);
}
