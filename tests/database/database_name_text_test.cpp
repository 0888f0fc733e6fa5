// A database whose name holds non-ASCII letters: the questions of opening, converting and
// rebuilding it name the file as the user wrote it.
#include <gtest/gtest.h>

#include "database/db_document.h"
#include "foundation/doc_view_host.h"
#include "foundation/messages/messages.h"
#include "platform/docview/frame.h"
#include "resources/string_table.h"
#include "tests/database/database_fixture.h"
#include "tests/database/db_database_test_access.h"

namespace qx {
namespace {

const std::string kMueller = "M\xC3\xBC"
                             "ller"; // "Müller" in UTF-8

struct DatabaseNameTextTest : test::DatabaseFixture {
    DatabaseNameTextTest()
    {
        SetDocViewHost(&host);
        SetFrameFactory(&frames);
        path = dir.File(kMueller + ".qdt");
        DBDatabase db;
        Open(db, test::kCreateFlags);
        AddRecord(db, "10");
        db.Close();
    }
    ~DatabaseNameTextTest() override
    {
        SetFrameFactory(nullptr);
        SetDocViewHost(nullptr);
    }
    // The document's open command on the database; answers whether it opened, and closes it.
    bool OpenDocument()
    {
        DBDocument doc;
        doc.m_bAutoDelete = false;
        const bool opened = doc.OnOpenDocument(path);
        if (opened)
            doc.OnCloseDocument();
        return opened;
    }
    void RewriteVersion(uint16_t version)
    {
        DBDatabase db;
        Open(db, test::kWriteFlags);
        DBDatabaseTestAccess::SetVersion(db, version);
        db.Close();
    }
    // The one prompt shown, which must be message `id` naming `name`.
    void ExpectOnePrompt(unsigned id, const std::string& name)
    {
        ASSERT_EQ(prompt.Shown().size(), 1u);
        EXPECT_EQ(prompt.Shown()[0].text, FormatString(LoadResourceString(id), {name}));
        EXPECT_EQ(prompt.Shown()[0].text.find("\xC3\x83"), std::string::npos); // no "Ã"
        prompt.Clear();
    }

    StandardDocViewHost host;
    HeadlessFrameFactory frames;
};

TEST_F(DatabaseNameTextTest, OpenConvertAndRebuildQuestionsNameTheFile)
{
    // Convert: a version that must be converted under a new name.
    const std::vector<uint8_t> version = test::Slice(test::ReadBytes(path), 14, 2);
    test::Patch(path, 14, {0xE8, 0x03});
    prompt.Answer({IDYES});
    EXPECT_FALSE(OpenDocument());
    ExpectOnePrompt(IDS_CONVERT_DATABASE, kMueller + ".qdt");
    ASSERT_EQ(rebuilder.conversions.size(), 1u);
    EXPECT_EQ(rebuilder.conversions[0].path, path);
    test::Patch(path, 14, version);

    // Rebuild: the key file is missing.
    std::filesystem::remove(KeyPath());
    prompt.Answer({IDOK});
    EXPECT_TRUE(OpenDocument());
    ExpectOnePrompt(IDS_KEY_FILE_MISSING, kMueller + ".qdx");
    EXPECT_EQ(rebuilder.keyFileCaptions, std::vector<unsigned>{IDS_REBUILDING_KEY_FILE});

    // Update: an older version of the data file.
    RewriteVersion(1029);
    prompt.Answer({IDOK});
    EXPECT_TRUE(OpenDocument());
    ExpectOnePrompt(IDS_UPDATE_DATABASE, kMueller + ".qdt");
}

TEST_F(DatabaseNameTextTest, FailedOpenReportNamesTheFile)
{
    test::Patch(path, 0, {0, 0, 0, 0});
    EXPECT_FALSE(OpenDocument());
    ASSERT_EQ(prompt.Shown().size(), 1u);
    EXPECT_NE(prompt.Shown()[0].text.find(kMueller + ".qdt"), std::string::npos)
        << prompt.Shown()[0].text;
}

TEST_F(DatabaseNameTextTest, NameThatIsNotUtf8ShowsReplacementCharacter)
{
    // A name written by a system with an 8-bit file-name encoding ("Müller" in Latin-1).
    const std::filesystem::path latin1 = dir.File("M\xFCller.qdt");
    std::filesystem::rename(path, latin1);
    std::filesystem::rename(KeyPath(), dir.File("M\xFCller.qdx"));
    path = latin1;
    std::filesystem::remove(KeyPath());
    prompt.Answer({IDCANCEL});
    EXPECT_FALSE(OpenDocument());
    ExpectOnePrompt(IDS_KEY_FILE_MISSING, "M\xEF\xBF\xBDller.qdx");
}

} // namespace
} // namespace qx
