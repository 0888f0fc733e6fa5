// qx_test_world COMMAND [ARG...]: runs a test command that has no test main of its own (a
// script, a fuzz driver, a bus wrapper) in a world of its own (test_world.h), removes the world
// afterwards and ends with the command's status.
#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>

#include "tests/support/test_world.h"

extern char** environ;

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: qx_test_world COMMAND [ARG...]\n");
        return 2;
    }
    int status = 0;
    {
        qx::test::TestWorld world;
        pid_t pid = 0;
        if (const int error = ::posix_spawnp(&pid, argv[1], nullptr, nullptr, argv + 1, environ)) {
            std::fprintf(stderr, "qx_test_world: cannot start %s: %s\n", argv[1],
                         std::strerror(error));
            return 127;
        }
        while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }
    if (WIFSIGNALED(status))
        return 128 + WTERMSIG(status);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 1;
}
