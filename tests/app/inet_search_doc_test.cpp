// The document of an internet search window: its temporary database, the close prompt, and
// clearing and saving its results.
#include <gtest/gtest.h>

#include "app/internet_search/inet_search_doc.h"
#include "database/record.h"
#include "exchange/internet_search/internet_options.h"
#include "platform/docview/doc_host.h"
#include "tests/database/db_document_fixture.h"

namespace qx {
namespace {

// Answers the file dialog of Save and Save As with `answer` and keeps the reports.
struct SaveCopyHost : test::CountingHost {
    // An empty `answer` makes this return false, the result of a cancelled dialog. The title id is
    // recorded before that, so a cancelled prompt still leaves its entry in `titles`.
    bool PromptFileName(std::filesystem::path& name, unsigned titleId, bool, CDocTemplate*) override
    {
        titles.push_back(titleId);
        name = answer;
        return !answer.empty();
    }
    // Keeps the path and drops the exception, so the tests can count refusals without a message
    // appearing.
    void ReportSaveLoadException(const std::filesystem::path& path, std::exception*, bool,
                                 unsigned) override
    {
        reported.push_back(path);
    }
    std::filesystem::path answer;
    std::vector<unsigned> titles;
    std::vector<std::filesystem::path> reported;
};

// Holds two databases at once: the search document's temporary one in `results`, and the base
// fixture's open one, reached through `db()` and `path`, which serves as the target of a save.
struct InetSearchDocTest : test::DocumentFixture {
    InetSearchDocTest()
    {
        // Replaces the base fixture's `host`. The destructor puts that one back, because
        // `saveHost` is a member here and is gone before the base class is torn down.
        SetDocViewHost(&saveHost);
        ProfileItem::ForgetAll();
        results = std::make_unique<CInetSearchDoc>("PubMed Search");
        // The `unique_ptr` owns the document, so closing it must not delete it as well.
        results->m_bAutoDelete = false;
        EXPECT_TRUE(results->OpenTemporaryDatabase());
        // Both lambdas read `answer` and `chosen` when they are called, so a test can change the
        // replies after the fixture is built. An empty `chosen` stands for a cancelled file
        // dialog.
        SearchDialogsSlot().Install({[this] {
                                         ++asked;
                                         return answer;
                                     },
                                     [this](std::filesystem::path& target) {
                                         target = chosen;
                                         return !chosen.empty();
                                     }});
    }
    ~InetSearchDocTest() override
    {
        // The installed lambdas capture `this`, so they are replaced before the fixture goes. The
        // replacements answer No and choose no file, which lets the close below run without the
        // fixture's members.
        SearchDialogsSlot().Install(
            {[] { return IDNO; }, [](std::filesystem::path&) { return false; }});
        // Null when the test has already closed and released the document itself.
        if (results)
            results->OnCloseDocument();
        SetDocViewHost(&host);
    }
    // Stands in for a search that brought `count` records. The id texts restart at 1 in each call,
    // but the record numbers come from the database, so a second call adds to the first. A count
    // of 0 leaves the changed flag alone.
    void Retrieve(int count)
    {
        DBDatabase& db = results->GetDatabase();
        for (int i = 1; i <= count; ++i) {
            DBRecord record;
            record.SetRecordIdText(std::to_string(i));
            record.SetField(4, CStyledString("Retrieved " + std::to_string(i)));
            db.AddRecord(record, db.NextFreeRecordNumber());
        }
        if (count > 0)
            results->SetResultsChanged();
    }

    SaveCopyHost saveHost;
    std::unique_ptr<CInetSearchDoc> results;
    int asked = 0;
    int answer = IDNO;
    std::filesystem::path chosen;
};

TEST_F(InetSearchDocTest, TheResultsLiveInAPrivateFolderDeletedWithTheDocument)
{
    // Taken now, because the path can't be asked for once the document has been released.
    const auto folder = results->GetTemporaryPath().parent_path();
    EXPECT_EQ(results->GetTitle(), "PubMed Search");
    for (unsigned id : {ID_FILE_RENAME, ID_FILE_PROPERTIES}) {
        CCmdUI ui(id);
        results->OnCmdMsg(id, &ui);
        EXPECT_FALSE(ui.m_bEnabled) << id;
    }
    EXPECT_TRUE(results->IsSearchResultDocument());
    // The mask leaves the nine read, write and execute bits plus the special bits. Equality with
    // `owner_all` means mode 0700, with nothing for group or others.
    EXPECT_EQ(std::filesystem::status(folder).permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_all);
    Retrieve(2);
    results->OnCloseDocument();
    results.reset();
    EXPECT_FALSE(std::filesystem::exists(folder));
}

TEST_F(InetSearchDocTest, ClosingAsksOnlyForChangedResultsThatAreKept)
{
    // `mayClose` is the result expected from `SaveModified`, and `asked` is how often the close
    // prompt may appear.
    struct Case {
        const char* name;
        int retrieved;
        bool changed;
        int saveResults;
        int answer;
        bool mayClose;
        int asked;
    };
    const Case cases[] = {
        {"nothing retrieved", 0, true, 0, IDCANCEL, true, 0},
        {"results saved since", 2, false, 0, IDCANCEL, true, 0},
        {"Save Results 1 discards", 2, true, 1, IDCANCEL, true, 0},
        {"Discard", 2, true, 0, IDNO, true, 1},
        {"Cancel", 2, true, 0, IDCANCEL, false, 1},
        {"Save, then Cancel in the file dialog", 2, true, 0, IDYES, false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        results->ClearResults(); // also clears the changed flag
        // The records are added directly and not through `Retrieve`, which would set the changed
        // flag. The "results saved since" case needs two records with the flag clear.
        DBDatabase& db = results->GetDatabase();
        for (int i = 0; i < c.retrieved; ++i) {
            DBRecord record;
            record.SetRecordIdText(std::to_string(i + 1));
            db.AddRecord(record, db.NextFreeRecordNumber());
        }
        if (c.changed)
            results->SetResultsChanged();
        SaveResultsSetting().Set(c.saveResults);
        answer = c.answer;
        asked = 0;
        // Leaves the file dialog cancelled. In the last row the prompt answers IDYES, no target is
        // chosen, and so `SaveModified` must return false after one question.
        chosen.clear();
        EXPECT_EQ(results->SaveModified(), c.mayClose);
        EXPECT_EQ(asked, c.asked);
    }
}

TEST_F(InetSearchDocTest, SavingCopiesTheResultsIntoADatabaseAsItsMarkedRecords)
{
    AddRecords(3);
    Retrieve(2);
    SaveResultsSetting().Set(0);
    answer = IDYES;
    chosen = path; // the fixture's open database
    ASSERT_TRUE(results->SaveModified());
    // The 3 records already there plus the 2 retrieved make 5. The marked set must hold just the 2
    // that arrived.
    EXPECT_EQ(db().GetAllRecords().Count(), 5);
    EXPECT_EQ(db().GetMarkedRecords().Count(), 2);
    EXPECT_FALSE(results->IsResultsChanged());
    // Saved: closing asks nothing more.
    asked = 0;
    // `answer` is still IDYES and `chosen` still names a file, so a count of 0 shows that the
    // cleared flag alone kept the prompt away.
    EXPECT_TRUE(results->SaveModified());
    EXPECT_EQ(asked, 0);

    // Clearing empties the results.
    EXPECT_TRUE(results->HasRecords());
    EXPECT_TRUE(results->ClearResults());
    EXPECT_FALSE(results->HasRecords());
}

TEST_F(InetSearchDocTest, SaveAsWritesACopyAndKeepsWorkingOnTheResults)
{
    Retrieve(3);
    const std::filesystem::path copy = dir.File("copy.qdt");
    saveHost.answer = copy;
    ASSERT_TRUE(results->DoFileSave());
    EXPECT_EQ(saveHost.titles, std::vector<unsigned>{framework_msg::kSaveFileCopyTitle});
    EXPECT_FALSE(results->IsResultsChanged());
    EXPECT_EQ(results->GetPathName(), results->GetTemporaryPath());
    // The window goes on retrieving into its own database.
    Retrieve(1);
    // 3 saved records plus 1 retrieved afterwards. The copy is checked below to still hold 3.
    EXPECT_EQ(results->GetDatabase().GetAllRecords().Count(), 4);
    EXPECT_TRUE(results->IsResultsChanged());

    DBDatabase saved;
    Open(saved, test::kReadFlags, copy);
    EXPECT_EQ(saved.GetAllRecords().Count(), 3);
    saved.Close();
}

TEST_F(InetSearchDocTest, SaveAsNeverWritesOverADatabaseInUse)
{
    AddRecords(2);
    Retrieve(3);
    const struct {
        const char* name;
        std::filesystem::path target;
    } cases[] = {
        {"the results' own file", results->GetTemporaryPath()},
        {"a database open in a window", path},
        {"cancelled", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        saveHost.answer = c.target;
        saveHost.reported.clear();
        // The empty path makes `DoSave` ask for a name, which the host answers with the target of
        // the case.
        EXPECT_FALSE(results->DoSave({}));
        // A target in use is reported once. A cancelled dialog is no error and reports nothing.
        EXPECT_EQ(saveHost.reported.size(), c.target.empty() ? 0u : 1u);
        EXPECT_TRUE(results->IsResultsChanged());
    }
    // Neither file was touched: the open database keeps its 2 records and the results keep their
    // 3.
    EXPECT_EQ(db().GetAllRecords().Count(), 2);
    EXPECT_EQ(results->GetDatabase().GetAllRecords().Count(), 3);
}

} // namespace
} // namespace qx
