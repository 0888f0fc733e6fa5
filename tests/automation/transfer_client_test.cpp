// The client's transfer command against the program's TransferTaggedFile object on a session
// bus of the test's own (the test runs under dbus-run-session): a tagged file imported through
// the shipped MEDLINE format, and the failures the client must report rather than hide.
#include <gtest/gtest.h>

#include <fstream>

#include "database/db_database.h"
#include "database/db_open_command.h"
#include "database/record.h"
#include "platform/file.h"
#include "tests/automation/client_process.h"
#include "tests/automation/server_fixture.h"

namespace qx {
namespace {

const std::filesystem::path kTaggedDir = std::filesystem::path(QX_TEST_DATA_DIR) / "tagged";
const std::filesystem::path kConfigDir = QX_SHIPPED_CONFIG_DIR;

struct TransferClient : test::AutomationServerFixture {
    TransferClient()
    {
        std::filesystem::copy_file(kTaggedDir / "medline.txt", dir.File("medline.txt"));
        std::filesystem::copy_file(kConfigDir / "Pubmed.cfg", dir.File("Pubmed.cfg"));
        StartServer();
    }
    // The titles of the database's records, in record-number order.
    std::vector<std::string> Titles(const std::filesystem::path& file)
    {
        std::vector<std::string> titles;
        DBDatabase db;
        db.SetPath(file);
        CFileException error;
        if (!OpenDatabase(db, CFile::modeRead | CFile::shareDenyWrite, &error))
            return titles;
        const auto& all = db.GetAllRecords();
        for (int32_t n = all.NextMember(-1); n >= 0; n = all.NextMember(n)) {
            DBRecord record;
            record.m_bAutoDelete = false;
            db.ReadRecord(record, n);
            titles.push_back(record.GetField(4).GetText().substr(0, 30));
        }
        db.Close();
        return titles;
    }
};

TEST_F(TransferClient, ImportsATaggedFileNamedByPathsRelativeToTheClient)
{
    // The program runs elsewhere: relative paths must reach it whole.
    const test::ClientRun run =
        test::RunClient({"transfer", "medline.txt", "Pubmed.cfg", "refs.qdt"}, dir.Path());
    EXPECT_EQ(run.exitStatus, 0) << run.err;
    EXPECT_EQ(run.out, "transferred medline.txt into refs.qdt\n");
    const std::vector<std::string> titles = Titles(dir.File("refs.qdt"));
    ASSERT_EQ(titles.size(), 3u);
    EXPECT_EQ(titles[0], "Physical activity and blood pr");
    EXPECT_EQ(titles[1], "A short note.");
    EXPECT_EQ(server.GetObjectCount(), 0u);
}

TEST_F(TransferClient, FailuresEndWithTheProgramsSentenceAndStoreNothing)
{
    std::ofstream(dir.File("bad.cfg")) << "map TI four\n";
    struct Case {
        std::vector<std::string> args;
        int status;
        std::string inError;
    } cases[] = {
        {{"transfer", "medline.txt", "bad.cfg", "a.qdt"}, 1, "line 1"},
        {{"transfer", "missing.txt", "Pubmed.cfg", "b.qdt"}, 1, "missing.txt"},
        {{"transfer", "medline.txt", "Pubmed.cfg"}, 2, "usage:"},
    };
    for (const Case& c : cases) {
        const test::ClientRun run = test::RunClient(c.args, dir.Path());
        EXPECT_EQ(run.exitStatus, c.status) << c.args[2];
        EXPECT_NE(run.err.find(c.inError), std::string::npos) << run.err;
        EXPECT_EQ(run.out, "");
    }
    EXPECT_TRUE(Titles(dir.File("a.qdt")).empty());
    EXPECT_EQ(server.GetObjectCount(), 0u);
}

} // namespace
} // namespace qx
