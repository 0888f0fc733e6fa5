// Runs the command-line client as a process of its own while this thread's main loop serves
// the automation objects it calls.
#pragma once

#include <gio/gio.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

namespace qx::test {

struct ClientRun {
    int exitStatus = -1; // -1: did not end normally
    std::string out, err;
};

inline std::string ReadAll(int fd)
{
    std::string text;
    char buffer[4096];
    for (ssize_t n; (n = read(fd, buffer, sizeof buffer)) > 0;)
        text.append(buffer, static_cast<std::size_t>(n));
    close(fd);
    return text;
}

// The client with `args`, started in `folder` (the current one when empty).
inline ClientRun RunClient(const std::vector<std::string>& args,
                           const std::filesystem::path& folder = {})
{
    std::vector<const char*> argv{QX_AUTOMATION_CLIENT};
    for (const std::string& arg : args)
        argv.push_back(arg.c_str());
    argv.push_back(nullptr);
    const std::string cwd = folder.string();
    GError* error = nullptr;
    GPid pid = 0;
    int outFd = -1, errFd = -1;
    ClientRun run;
    EXPECT_TRUE(g_spawn_async_with_pipes(
        cwd.empty() ? nullptr : cwd.c_str(), const_cast<char**>(argv.data()), nullptr,
        G_SPAWN_DO_NOT_REAP_CHILD, nullptr, nullptr, &pid, nullptr, &outFd, &errFd, &error))
        << (error ? error->message : "");
    if (error) {
        g_error_free(error);
        return run;
    }
    int status = -1;
    bool done = false;
    g_child_watch_add(
        pid,
        [](GPid child, int waitStatus, void* data) {
            auto* result = static_cast<std::pair<int*, bool*>*>(data);
            *result->first = waitStatus;
            *result->second = true;
            g_spawn_close_pid(child);
            delete result;
        },
        new std::pair<int*, bool*>(&status, &done));
    // The pipes are read once the client ends: its output is small.
    while (!done)
        g_main_context_iteration(nullptr, TRUE);
    run.out = ReadAll(outFd);
    run.err = ReadAll(errFd);
    if (WIFEXITED(status))
        run.exitStatus = WEXITSTATUS(status);
    return run;
}

} // namespace qx::test
