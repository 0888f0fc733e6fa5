// The manuscript command of the command-line client against the program's automation objects
// on a session bus of the test's own (the test runs under dbus-run-session): the server on this
// thread's main loop over a fixture database, the client a process of its own. The formatted
// manuscripts are compared with expected files.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "app/automation/automation_server.h"
#include "database/db_database.h"
#include "database/db_document.h"
#include "database/record.h"
#include "exchange/import/application_services.h"
#include "foundation/doc_view_host.h"
#include "platform/docview/frame.h"
#include "platform/prompt.h"
#include "tests/automation/client_process.h"
#include "tests/automation/server_fixture.h"
#include "tests/support/process_temp_folder.h"

namespace qx {
namespace {

struct Fixed {
    const char* authors;
    const char* title;
    const char* date;
    const char* journal;
};

// Record IDs 1 to 12, in this order.
const Fixed kRecords[] = {
    {"Smith, John\nJones, Kate", "Cell growth in cold water", "1999", "Journal of Cells"},
    {"Smith, John", "Warm water growth", "2001", "Journal of Cells"},
    {"Brown, Ann", "Later work on cells", "2001", "Cell Review"},
    {"Garcia, Luis\nChen, Wei\nPatel, Ravi", "Three authors agree", "2005", "Cell Review"},
    {"Okafor, Ngozi", "Soil and roots", "1987", "Soil Letters"},
    {"Muller, Hans", "Dry seasons", "2010", "Soil Letters"},
    {"Lee, Min", "Fungal networks", "2015", "Mycology"},
    {"Lee, Min", "Fungal networks revisited", "2018", "Mycology"},
    {"=World Health Organization", "Global report on water", "2020", ""},
    {"Novak, Eva", "A short note", "In Press", "Cell Review"},
    {"Brown, Ann", "Early cells", "1995", "Cell Review"},
    {"Ito, Ken", "Roots in winter", "2003", "Soil Letters"},
};

std::string ReadText(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

struct ManuscriptBus : test::AutomationServerFixture {
    ManuscriptBus()
    {
        DBDatabase db;
        db.SetPath(database);
        CFileException error;
        EXPECT_TRUE(db.OpenFile(CFile::modeCreate | CFile::modeReadWrite, &error))
            << error.GetErrorMessage();
        int id = 0;
        for (const Fixed& f : kRecords) {
            DBRecord record;
            record.m_bAutoDelete = false;
            record.SetRecordIdText(std::to_string(++id));
            record.SetField(1, CStyledString(f.authors));
            record.SetField(4, CStyledString(f.title));
            record.SetField(10, CStyledString(f.journal));
            record.SetField(20, CStyledString(f.date));
            db.AddRecord(record, db.NextFreeRecordNumber());
        }
        db.Close();
        StartServer();
    }

    // Runs the client on the manuscript; answers its standard output.
    std::string Format(const std::string& manuscript, const std::string& style,
                       const std::filesystem::path& output)
    {
        const std::string input = std::string(QX_MANUSCRIPT_DIR) + "/" + manuscript;
        const std::string stylePath = std::string(QX_SHIPPED_STYLES_DIR) + "/" + style + ".qos";
        const test::ClientRun run =
            test::RunClient({"manuscript", input, output.string(), stylePath, database.string()});
        EXPECT_EQ(run.exitStatus, 0) << run.err;
        return run.out;
    }

    test::ScopedProcessTempFolder temp;
    std::filesystem::path database = dir.File("refs.qdt");
};

const char* const kLeftAsTyped = "unmatched: Nobody 2020\n"
                                 "ambiguous: Lee: 2 records\n"
                                 "formatted 28 citations, 2 left as typed\n";

TEST_F(ManuscriptBus, FormatsATextManuscriptInAnAuthorDateStyle)
{
    const auto output = dir.File("apa.txt");
    EXPECT_EQ(Format("manuscript.txt", "APA-7", output), kLeftAsTyped);
    EXPECT_EQ(ReadText(output), ReadText(std::string(QX_MANUSCRIPT_DIR) + "/expected_apa.txt"));
    EXPECT_EQ(server.GetObjectCount(), 0u);
    EXPECT_EQ(temp.FileCount(), 0u) << "the reference list file is gone";
}

TEST_F(ManuscriptBus, FormatsATextManuscriptInANumberedStyle)
{
    const auto output = dir.File("vancouver.txt");
    EXPECT_EQ(Format("manuscript.txt", "Vancouver", output), kLeftAsTyped);
    EXPECT_EQ(ReadText(output),
              ReadText(std::string(QX_MANUSCRIPT_DIR) + "/expected_vancouver.txt"));
}

TEST_F(ManuscriptBus, FormatsAnRtfManuscriptIntoRtf)
{
    const auto output = dir.File("apa.rtf");
    EXPECT_EQ(Format("manuscript.rtf", "APA-7", output),
              "unmatched: Nobody\nformatted 5 citations, 1 left as typed\n");
    EXPECT_EQ(ReadText(output), ReadText(std::string(QX_MANUSCRIPT_DIR) + "/expected_apa.rtf"));
}

} // namespace
} // namespace qx
