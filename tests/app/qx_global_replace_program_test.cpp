// The command-line global replace, run as a script runs it, with the command-line search
// checking that the indexes follow.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>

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
    // A database is a regular file: the tools refuse anything else at once instead of waiting.
    const auto fifo = dir.File("pipe.qdt");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    for (const std::string& notAFile :
         {fifo.string(), dir.Path().string(), std::string("/dev/null")})
        for (const char* program : {QX_GLOBAL_REPLACE_PROGRAM, QX_SEARCH_PROGRAM}) {
            const bool replace = std::string(program) == QX_GLOBAL_REPLACE_PROGRAM;
            const auto refused = test::RunProgram(
                program, replace ? std::vector<std::string>{notAFile, "a", "b"}
                                 : std::vector<std::string>{notAFile, "title = a"});
            EXPECT_EQ(refused.status, 2) << program << " " << notAFile;
        }
}

// The files cannot grow while the replace writes, as on a full disk: it says that nothing was
// changed, ends with status 1, and the database reads as it did before, without a question.
TEST_F(QxGlobalReplaceProgram, AFullDiskChangesNothingAndSaysSo)
{
    const auto titles = [&] {
        DBDatabase db;
        Open(db, test::kReadFlags);
        std::vector<std::string> all;
        const RecordSet& records = db.GetAllRecords();
        for (int32_t n = records.NextMember(-1); n >= 0; n = records.NextMember(n)) {
            DBRecord record;
            db.ReadRecord(record, n);
            all.push_back(record.GetField(4).GetText());
        }
        db.Close();
        return all;
    };
    {
        DBDatabase db;
        Open(db, test::kCreateFlags);
        for (int i = 0; i < 300; ++i)
            AddRecord(db, std::to_string(i), "Title a " + std::to_string(i));
        db.Close();
    }
    const std::vector<std::string> before = titles();
    const rlim_t limit = static_cast<rlim_t>(
        std::max(std::filesystem::file_size(path), std::filesystem::file_size(KeyPath())));
    const test::ProgramRun run = test::RunProgram(
        QX_GLOBAL_REPLACE_PROGRAM, {path.string(), "a", std::string(400, 'z')}, [limit] {
            const rlimit size{limit, limit};
            setrlimit(RLIMIT_FSIZE, &size);
            signal(SIGXFSZ, SIG_IGN); // a write past the limit fails instead
        });
    EXPECT_EQ(run.status, 1) << run.out;
    // The pass stops at the first record the store cannot take.
    EXPECT_TRUE(run.out.starts_with("0 changed, ")) << run.out;
    EXPECT_NE(run.out.find("Nothing was changed"), std::string::npos) << run.out;
    ScriptedPrompt quiet;
    EXPECT_EQ(titles(), before);
    EXPECT_TRUE(quiet.Shown().empty());
}

} // namespace
} // namespace qx
