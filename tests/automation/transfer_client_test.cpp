// The client's transfer command against the program's TransferTaggedFile object on a session
// bus of the test's own (the test runs under dbus-run-session): tagged files imported through
// the shipped formats, named by path, by name or recognised, the report printed, and the
// failures the client must report rather than hide.
#include <gtest/gtest.h>

#include <fstream>

#include "database/db_database.h"
#include "database/db_open_command.h"
#include "database/record.h"
#include "foundation/file_kind_folders.h"
#include "platform/file.h"
#include "tests/automation/client_process.h"
#include "tests/automation/server_fixture.h"
#include "tests/support/shipped_config.h"
#include "tests/support/temp_dir.h"

namespace qx {
namespace {

const std::filesystem::path kTaggedDir = qx::test::DataDir() / "tagged";
using test::kConfigDir;

struct TransferClient : test::AutomationServerFixture {
    TransferClient()
    {
        std::filesystem::copy_file(kTaggedDir / "medline.txt", dir.File("medline.txt"));
        std::filesystem::copy_file(kConfigDir / "Pubmed.cfg", dir.File("Pubmed.cfg"));
        GetFileKindFolders(FileKind::Config).ClearFolders();
        GetFileKindFolders(FileKind::Config).AddFolder(kConfigDir);
        StartServer();
    }
    ~TransferClient() override { GetFileKindFolders(FileKind::Config).ClearFolders(); }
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
    EXPECT_EQ(run.out, "medline.txt into refs.qdt\nCharacter set: UTF-8\nRecords read: 3\n"
                       "Records imported: 3\n"
                       "Duplicates discarded: 0\nRecords skipped: 0\nCharacters replaced: 0\n"
                       "Values cut: 0\n");
    const std::vector<std::string> titles = Titles(dir.File("refs.qdt"));
    ASSERT_EQ(titles.size(), 3u);
    EXPECT_EQ(titles[0], "Physical activity and blood pr");
    EXPECT_EQ(titles[1], "A short note.");
    EXPECT_EQ(server.GetObjectCount(), 0u);
}

// A format given by its name or recognised; a ".ris" in UTF-16 with CR line ends; a file that
// gives no record ends with status 1 and a report that says so.
TEST_F(TransferClient, FormatsByNameOrByWhatTheFileHolds)
{
    std::string utf16 = "\xFF\xFE";
    for (const char c : std::string("TY  - JOUR\rTI  - Exported\rER  - \r"))
        utf16 += std::string{c, '\0'};
    std::ofstream(dir.File("export.ris"), std::ios::binary) << utf16;
    std::ofstream(dir.File("letter.txt")) << "Dear reader,\nno records here.\n";
    struct Case {
        std::vector<std::string> args;
        int status;
        const char* out;
    } cases[] = {
        {{"transfer", "medline.txt", "MEDLINE", "a.qdt"}, 0, "Records imported: 3\n"},
        {{"transfer", "export.ris", "auto", "b.qdt"}, 0, "Records imported: 1\n"},
        {{"transfer", "medline.txt", "ris", "c.qdt"}, 1, "Records imported: 0\n"},
    };
    for (const Case& c : cases) {
        const test::ClientRun run = test::RunClient(c.args, dir.Path());
        EXPECT_EQ(run.exitStatus, c.status) << c.args[1] << run.err;
        EXPECT_NE(run.out.find(c.out), std::string::npos) << run.out;
    }
    EXPECT_EQ(Titles(dir.File("b.qdt")), std::vector<std::string>{"Exported"});
    const test::ClientRun unknown =
        test::RunClient({"transfer", "letter.txt", "auto", "d.qdt"}, dir.Path());
    EXPECT_EQ(unknown.exitStatus, 1);
    EXPECT_NE(unknown.err.find("none that can be recognised"), std::string::npos) << unknown.err;
    EXPECT_EQ(server.GetObjectCount(), 0u);
}

// A file in an 8-bit set other than Windows-1252 is recognised as the window recognises it,
// and the report says the set was a guess.
TEST_F(TransferClient, ReportsTheRecognisedCharacterSet)
{
    std::filesystem::copy_file(test::DataDir() / "import-charsets" / "ris-latin2.ris",
                               dir.File("latin2.ris"));
    const test::ClientRun run =
        test::RunClient({"transfer", "latin2.ris", "auto", "e.qdt"}, dir.Path());
    EXPECT_EQ(run.exitStatus, 0) << run.err;
    EXPECT_NE(run.out.find("\nCharacter set: Central European (ISO-8859-2), recognised from the "
                           "text (a guess)\nRecords read: 2\n"),
              std::string::npos)
        << run.out;
    EXPECT_EQ(run.out.find("Characters replaced: 0"), std::string::npos) << run.out;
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
