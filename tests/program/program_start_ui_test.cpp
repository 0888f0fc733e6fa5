// Starts the real program under the X display, finds its main window by title, asks it to
// close the way a window manager would, and checks the program ends cleanly; a second start
// hands its file to the first and ends; --help prints the usage without a display.
#include <gtest/gtest.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <chrono>
#include <csignal>
#include <cstring>
#include <optional>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <vector>

#include <fstream>
#include <sys/stat.h>

#include "platform/profile.h"
#include "platform/settings.h"
#include "tests/support/temp_dir.h"
#include "tests/support/x11_windows.h"

extern char** environ;

using namespace qx::test;

// A private world for the started programs: settings, runtime folder (the single-instance
// socket) and data folder (the desktop registration) of their own, splash screen off.
class ProgramEnvironment {
public:
    ProgramEnvironment()
    {
        ::chmod(runtime.Path().c_str(), 0700);
        Set("XDG_RUNTIME_DIR", runtime.Path().string());
        Set("XDG_DATA_HOME", data.Path().string());
        qx::WriteProfileInt("Application Options", "Show Splash Screen", 0);
    }
    ~ProgramEnvironment()
    {
        for (const auto& [name, value] : saved)
            value ? ::setenv(name.c_str(), value->c_str(), 1) : ::unsetenv(name.c_str());
    }
    // A workform file: the common header only (it opens without questions).
    std::filesystem::path Workform(const std::string& name) const
    {
        const auto path = files.File(name);
        // Header, empty title and comment, id 30000, field 1, 45 empty labels.
        std::vector<unsigned char> bytes = {0xB4, 0xF4, 0x5C, 0x00, 0x0C, 0xC1, 0x9A, 0x00, 0xFF,
                                            0xFF, 0xFF, 0xFF, 0x04, 0x80, 0x00, 0x03, 0x00, 0x00,
                                            0x30, 0x75, 0x02, 0x00, 0x00, 0x00, 0x00, 0x00};
        bytes.resize(bytes.size() + 45, 0x00);
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
        return path;
    }
    // What the programs stored as "Restored Files" when they closed.
    std::string RestoredFiles() const
    {
        qx::SettingsStore::Default().Reload();
        std::string list;
        for (int i = 1; i <= 10; ++i)
            list += qx::GetProfileString("Restored Files", "file" + std::to_string(i)) + ";";
        return list;
    }

    qx::test::ScopedConfigDir config;
    qx::test::TempDir runtime;
    qx::test::TempDir data;
    qx::test::TempDir files;

private:
    void Set(const std::string& name, const std::string& value)
    {
        const char* old = std::getenv(name.c_str());
        saved.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
        ::setenv(name.c_str(), value.c_str(), 1);
    }
    std::vector<std::pair<std::string, std::optional<std::string>>> saved;
};

pid_t StartProgram(const std::vector<std::string>& args)
{
    std::vector<char*> argv{const_cast<char*>(QX_PROGRAM_PATH)};
    for (const auto& arg : args)
        argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (::posix_spawn(&pid, QX_PROGRAM_PATH, nullptr, nullptr, argv.data(), environ) != 0)
        return -1;
    return pid;
}

std::optional<Window> WaitForWindow(Display* display, const std::string& title, pid_t pid)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(90);
    while (std::chrono::steady_clock::now() < end) {
        if (auto found = FindWindow(display, DefaultRootWindow(display), title, pid))
            return found;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return std::nullopt;
}

void Kill(pid_t pid)
{
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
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
