// Starting the real program in a private world of its own (settings, runtime folder, data
// folder, splash screen off), finding its windows and ending it: shared by the tests that
// start the program. Header-only.
#pragma once

#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/profile.h"
#include "platform/settings.h"
#include "tests/support/temp_dir.h"
#include "tests/support/x11_windows.h"

extern char** environ;

namespace qx::test {

// A private world for the started programs: settings, runtime folder (the single-instance
// socket) and data folder (the desktop registration) of their own, splash screen off.
class ProgramEnvironment {
public:
    ProgramEnvironment()
    {
        ::chmod(runtime.Path().c_str(), 0700);
        Set("XDG_RUNTIME_DIR", runtime.Path().string());
        Set("XDG_DATA_HOME", data.Path().string());
        WriteProfileInt("Application Options", "Show Splash Screen", 0);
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
        SettingsStore::Default().Reload();
        std::string list;
        for (int i = 1; i <= 10; ++i)
            list += GetProfileString("Restored Files", "file" + std::to_string(i)) + ";";
        return list;
    }

    ScopedConfigDir config;
    TempDir runtime;
    TempDir data;
    TempDir files;

private:
    void Set(const std::string& name, const std::string& value)
    {
        const char* old = std::getenv(name.c_str());
        saved.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
        ::setenv(name.c_str(), value.c_str(), 1);
    }
    std::vector<std::pair<std::string, std::optional<std::string>>> saved;
};

inline pid_t StartProgram(const char* program, const std::vector<std::string>& args)
{
    std::vector<char*> argv{const_cast<char*>(program)};
    for (const auto& arg : args)
        argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (::posix_spawn(&pid, program, nullptr, nullptr, argv.data(), environ) != 0)
        return -1;
    return pid;
}

// A started program, looked at without waiting: Alive() is true until it has ended, and
// then exitCode says how (the status, or 128 + the signal).
struct StartedProgram {
    explicit StartedProgram(pid_t started) : pid(started) {}
    bool Alive()
    {
        int status = 0;
        if (!exitCode && ::waitpid(pid, &status, WNOHANG) == pid)
            exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        return !exitCode;
    }
    pid_t pid;
    std::optional<int> exitCode;
};

inline std::optional<Window> WaitForWindow(Display* display, const std::string& title, pid_t pid)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(90);
    while (std::chrono::steady_clock::now() < end) {
        if (auto found = FindWindow(display, DefaultRootWindow(display), title, pid))
            return found;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return std::nullopt;
}

inline void Kill(pid_t pid)
{
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
}

} // namespace qx::test
