// The command-line search, run as a user runs it.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>

#include "tests/database/database_fixture.h"

namespace qx {
namespace {

struct ProgramRun {
    int status = -1;
    std::string out;
};

// Runs the program with the arguments (no shell) and collects its standard output.
ProgramRun RunProgram(const std::vector<std::string>& arguments)
{
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0)
        return {};
    const pid_t child = fork();
    if (child == 0) {
        dup2(pipeEnds[1], 1);
        close(pipeEnds[0]);
        std::vector<char*> argv{const_cast<char*>(QX_SEARCH_PROGRAM)};
        for (const std::string& argument : arguments)
            argv.push_back(const_cast<char*>(argument.c_str()));
        argv.push_back(nullptr);
        execv(QX_SEARCH_PROGRAM, argv.data());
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

class QxSearchProgram : public test::DatabaseFixture {};

TEST_F(QxSearchProgram, PrintsTheRecordIdsThatMatch)
{
    {
        DBDatabase db;
        Open(db, test::kCreateFlags);
        AddRecord(db, "7", "War and Peace");
        AddRecord(db, "8", "Warsaw");
        AddRecord(db, "9", "The war.");
        db.Close();
    }
    ProgramRun run = RunProgram({path.string(), "title = war"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, "7\n9\n");

    run = RunProgram({path.string(), "title = \u201Cwarsaw\u201D or rec# = 7"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, "7\n8\n");

    run = RunProgram({path.string(), "title = nothing"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, "");

    EXPECT_EQ(RunProgram({path.string(), "title ="}).status, 1);
    EXPECT_EQ(RunProgram({dir.File("missing.qdt").string(), "x"}).status, 2);
    EXPECT_EQ(RunProgram({}).status, 2);
}

} // namespace
} // namespace qx
