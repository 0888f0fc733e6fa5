// The command-line search, run as a user runs it.
#include <gtest/gtest.h>

#include "tests/database/database_fixture.h"
#include "tests/support/run_program.h"

namespace qx {
namespace {

// Fills a small database through the fixture, closes it, then runs the search program on its path
// and checks exit status and printed record ids.
test::ProgramRun RunProgram(const std::vector<std::string>& arguments)
{
    return test::RunProgram(QX_SEARCH_PROGRAM, arguments);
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
    test::ProgramRun run = RunProgram({path.string(), "title = war"});
    EXPECT_EQ(run.status, 0);
    // Matching is by whole word and ignores case and punctuation: "The war." matches, "Warsaw"
    // does not.
    EXPECT_EQ(run.out, "7\n9\n");

    run = RunProgram({path.string(), "title = \u201Cwarsaw\u201D or rec# = 7"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, "7\n8\n");

    run = RunProgram({path.string(), "title = nothing"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, "");

    // An incomplete expression ends with 1; a missing database or missing arguments end with 2.
    EXPECT_EQ(RunProgram({path.string(), "title ="}).status, 1);
    EXPECT_EQ(RunProgram({dir.File("missing.qdt").string(), "x"}).status, 2);
    EXPECT_EQ(RunProgram({}).status, 2);
}

} // namespace
} // namespace qx
