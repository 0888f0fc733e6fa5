// The program's failure boundary: what reaches it from an event handler is reported once, and
// a damaged database is closed without another byte written to it.
#include "app/failure_reports.h"

#include <gtest/gtest.h>

#include "app/doc_templates.h"
#include "database/db_database.h"
#include "database/db_document.h"
#include "database/record.h"
#include "database/storage/storage_damage.h"
#include "foundation/file_doc_manager.h"
#include "foundation/messages/messages.h"
#include "platform/docview/frame.h"
#include "platform/framework_messages.h"
#include "platform/prompt.h"
#include "resources/strings_database.h"
#include "tests/database/file_bytes.h"
#include "tests/support/temp_dir.h"

namespace qx {
namespace {

namespace fs = std::filesystem;

// Runs the boundary over a real document manager with headless frames. Nothing here runs the
// scheduled work by itself: a test hands exceptions over with Throw, sees that no prompt has
// appeared yet, then calls Flush and reads the scripted prompt.
class FailureReportsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetFrameFactory(&frames);
        RegisterDocTemplates(manager);
    }
    void TearDown() override
    {
        // Documents close while the frame factory is still installed; the global pointer is
        // cleared afterwards because it points at a member of this fixture.
        manager.CloseAllDocuments(true);
        SetFrameFactory(nullptr);
    }
    DBDocument* OpenDatabase(const std::string& name)
    {
        // A document on the stack creates the file and is closed before the manager opens the same
        // path, so the returned document comes from the manager's own list.
        const fs::path path = dir.File(name);
        {
            DBDocument doc;
            doc.m_bAutoDelete = false;
            EXPECT_TRUE(doc.OpenFile(path, kOpenCreateIfMissing));
            doc.OnCloseDocument();
        }
        return dynamic_cast<DBDocument*>(manager.OpenDocumentFile(path));
    }
    template <typename E> void Throw(const E& e, CDocument* context = nullptr)
    {
        // Take needs a live exception, and std::current_exception() is null outside a handler, so
        // the value is really thrown and handed over from inside the catch.
        try {
            throw e;
        } catch (...) {
            reports.Take(std::current_exception(), context);
        }
    }

    test::ScopedConfigDir config;
    test::TempDir dir;
    HeadlessFrameFactory frames;
    CFileDocManager manager;
    ScriptedPrompt prompt;
    int scheduled = 0;
    // The callback counts requests and does not flush, which lets a test tell one scheduling from
    // several.
    FailureReports reports{manager, [this] { ++scheduled; }};
};

TEST_F(FailureReportsTest, DamageClosesItsDatabaseWithoutWritingAndIsToldOnce)
{
    DBDocument* damaged = OpenDatabase("refs.qdt");
    DBDocument* other = OpenDatabase("other.qdt");
    ASSERT_TRUE(damaged && other);
    // A change the damaged database never writes now.
    DBRecord record;
    record.SetRecordIdText("10");
    damaged->GetDatabase().AddRecord(record, 0);
    // Read after the record was added, so bytes already written by then belong to the baseline and
    // the later comparison catches a write made while closing.
    const auto data = test::ReadBytes(dir.File("refs.qdt"));

    const fs::path key = damaged->GetDatabase().GetFiles().key;
    // Six exceptions follow and three messages come out: one for the damage, named once by its key
    // file and once by its data file, one for the full disk reported twice, and one for the
    // internal error.
    Throw(CDatabaseDamageException(key, "page 3072: zeroed"));
    Throw(CDatabaseDamageException(dir.File("refs.qdt"), "again")); // the same database
    Throw(CUserException());                                        // already told
    Throw(CFileException(CFileException::diskFull, ENOSPC, dir.File("other.qdt")));
    Throw(CFileException(CFileException::diskFull, ENOSPC, dir.File("other.qdt")));
    Throw(std::runtime_error("internal"));
    EXPECT_EQ(scheduled, 1);
    EXPECT_TRUE(prompt.Shown().empty()); // nothing while the handler unwinds

    reports.Flush();
    ASSERT_EQ(prompt.Shown().size(), 3u);
    EXPECT_EQ(prompt.Shown()[0].text.rfind(LoadResourceString(IDS_DATABASE_DAMAGED), 0), 0u);
    EXPECT_NE(prompt.Shown()[0].text.find("page 3072: zeroed"), std::string::npos);
    EXPECT_NE(prompt.Shown()[1].text.find("disk is full"), std::string::npos);
    EXPECT_EQ(prompt.Shown()[2].text, LoadResourceString(framework_msg::kCommandFailure));
    const auto open = manager.GetDocuments();
    EXPECT_EQ(open, std::vector<CDocument*>{other}); // only the damaged one closed
    EXPECT_EQ(test::ReadBytes(dir.File("refs.qdt")), data);
    // With the queue empty again, the next exception asks for a new flush, which is why the count
    // reaches 2 below.
    EXPECT_FALSE(reports.IsWaiting());

    // Damage in a file no document names (a sorted list's scratch file) closes the document
    // whose window it came from.
    Throw(CDatabaseDamageException(dir.File("qx7"), "scratch"), other);
    // Without a document to go with it this damage is still told, but it has nothing to close.
    Throw(CDatabaseDamageException(dir.File("qx8"), "no window"));
    EXPECT_EQ(scheduled, 2);
    prompt.Clear();
    reports.Flush();
    ASSERT_EQ(prompt.Shown().size(), 2u);
    EXPECT_EQ(prompt.Shown()[0].text.rfind(LoadResourceString(IDS_DATABASE_DAMAGED), 0), 0u);
    EXPECT_TRUE(manager.GetDocuments().empty());
}

} // namespace
} // namespace qx
