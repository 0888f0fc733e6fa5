// The command-line global replace, run as a script runs it, with the command-line search
// checking that the indexes follow.
#include <gtest/gtest.h>

#include "tests/database/database_fixture.h"
#include "tests/support/run_program.h"

namespace qx {
namespace {

class QxGlobalReplaceProgram : public test::DatabaseFixture {};

TEST_F(QxGlobalReplaceProgram, ReplacesInTheChosenFieldsAndTheIndexesFollow)
{
    {
        DBDatabase db;
        Open(db, test::kCreateFlags);
        AddRecord(db, "7", "War and Peace");
        AddRecord(db, "8", "Warsaw");
        const int32_t marked = AddRecord(db, "9", "The war.");
        db.MarkRecord(marked);
        db.Close();
    }
    const auto replace = [&](std::vector<std::string> arguments) {
        arguments.insert(arguments.begin(), path.string());
        return test::RunProgram(QX_GLOBAL_REPLACE_PROGRAM, arguments);
    };
    const auto search = [&](const std::string& expression) {
        return test::RunProgram(QX_SEARCH_PROGRAM, {path.string(), expression}).out;
    };
    test::ProgramRun run = test::RunProgram(
        QX_GLOBAL_REPLACE_PROGRAM, {"--whole-words", "--marked", path.string(), "war", "Battle"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, "1 changed, 0 could not be changed\n");
    EXPECT_EQ(search("title = battle"), "9\n");

    run = test::RunProgram(QX_GLOBAL_REPLACE_PROGRAM,
                           {"--whole-words", "--fields", "4", path.string(), "war", "Battle"});
    EXPECT_EQ(run.out, "1 changed, 0 could not be changed\n"); // not "Warsaw"
    EXPECT_EQ(search("title = battle"), "7\n9\n");
    EXPECT_EQ(search("title = war"), "");

    // Field 1 holds nothing to replace.
    run = replace({"--fields", "1", "a", "b"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, "0 changed, 0 could not be changed\n");

    EXPECT_EQ(
        test::RunProgram(QX_GLOBAL_REPLACE_PROGRAM, {"--fields", "46", path.string(), "a", "b"})
            .status,
        2);
    EXPECT_EQ(replace({"", "b"}).status, 2); // nothing to find
    EXPECT_EQ(
        test::RunProgram(QX_GLOBAL_REPLACE_PROGRAM, {dir.File("missing.qdt").string(), "a", "b"})
            .status,
        2);
}

} // namespace
} // namespace qx
