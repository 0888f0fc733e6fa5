// Runs one of the project's command-line programs as a user runs it (no shell) and collects
// its standard output and exit status.
#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <functional>
#include <string>
#include <vector>

namespace qx::test {

struct ProgramRun {
    int status = -1; // the exit status; -1 when the program did not exit normally
    std::string out;
};

// inChild, when given, runs in the child just before the program starts (limits, signals).
inline ProgramRun RunProgram(const char* program, const std::vector<std::string>& arguments,
                             const std::function<void()>& inChild = {})
{
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0)
        return {};
    const pid_t child = fork();
    if (child == 0) {
        dup2(pipeEnds[1], 1);
        close(pipeEnds[0]);
        std::vector<char*> argv{const_cast<char*>(program)};
        for (const std::string& argument : arguments)
            argv.push_back(const_cast<char*>(argument.c_str()));
        argv.push_back(nullptr);
        if (inChild)
            inChild();
        execv(program, argv.data());
        _exit(127);
    }
    close(pipeEnds[1]);
    ProgramRun run;
    std::array<char, 4096> buffer;
    for (ssize_t n; (n = read(pipeEnds[0], buffer.data(), buffer.size())) > 0;)
        run.out.append(buffer.data(), static_cast<size_t>(n));
    close(pipeEnds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

} // namespace qx::test
