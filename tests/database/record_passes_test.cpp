/*
 * Drives the three ways of walking a record set: RecordBatchOperation over a document, RecordLoop
 * over a database, and SearchContext, which hands out one record per call. CountingPass and
 * CountingLoop count the hooks the base classes call and leave what happens at a record to the
 * onRecord callback of the test. A test takes numbers from AddRecords, builds a set, runs the
 * walk, then compares the records visited, the hook counts, the prompts shown and whether the
 * database is still busy. Scripted progress and prompts supply the user's stops and answers.
 */
#include <gtest/gtest.h>

#include <functional>

#include "database/db_document.h"
#include "database/record_batch_operation.h"
#include "database/record_loop.h"
#include "tests/database/db_database_test_access.h"
#include "tests/database/db_document_fixture.h"
#include "tests/database/search_context.h"

namespace qx {
namespace {

using test::DocumentFixture;
using test::ScriptedProgressFactory;

// Title ID handed to the passes and loops; the tests look for it again in the progress ranges.
constexpr unsigned kCaption = 5166;

struct CountingPass : RecordBatchOperation {
    using RecordBatchOperation::RecordBatchOperation;
    void Begin() override { ++begins; }
    // Counted before the base version runs, so a commit that throws is counted too.
    void Commit() override
    {
        ++commits;
        RecordBatchOperation::Commit();
    }
    bool ProcessRecord(DBRecord& record) override
    {
        // Noted before the callback runs: inside onRecord, visited.size() is the 1-based position
        // of the current record, and a record whose callback throws or answers false is still
        // listed.
        visited.push_back(record.GetRecordNumber());
        return onRecord ? onRecord(record) : true;
    }
    std::function<bool(DBRecord&)> onRecord;
    int begins = 0;
    int commits = 0;
    std::vector<int32_t> visited;
};

// The RecordLoop counterpart of CountingPass. Begin can also be made to refuse or to throw, which
// are two different ways for a run to fail.
struct CountingLoop : RecordLoop {
    CountingLoop(DBDatabase& database, const RecordSet& records)
        : RecordLoop(database, records, kCaption)
    {
    }
    bool Begin() override
    {
        // The call is counted even when it goes on to throw.
        ++begins;
        if (beginThrows)
            CFileException::Throw(CFileException::diskFull, 0, "/tmp/refs.qdx");
        return beginAnswer;
    }
    void End() override
    {
        ++ends;
        RecordLoop::End();
    }
    void Abort() override
    {
        ++aborts;
        RecordLoop::Abort();
    }
    bool ProcessRecord(DBRecord& record) override
    {
        visited.push_back(record.GetRecordNumber());
        return onRecord ? onRecord(record) : true;
    }
    std::function<bool(DBRecord&)> onRecord;
    bool beginAnswer = true;
    bool beginThrows = false;
    int begins = 0, ends = 0, aborts = 0;
    std::vector<int32_t> visited;
};

struct RecordPassesTest : DocumentFixture {
    // Walks go up through the record numbers, so comparing visited with the vector passed in here
    // works only for ascending numbers.
    RecordSet SetOf(const std::vector<int32_t>& numbers)
    {
        RecordSet set;
        for (int32_t n : numbers)
            set.Add(n);
        return set;
    }
    // No test hands this to a pass or loop; it collects their ranges simply by existing, and each
    // test starts with a fresh one.
    ScriptedProgressFactory progress;
};

TEST_F(RecordPassesTest, BatchPassOverAnEmptySetDoesNothing)
{
    const RecordSet empty;
    CountingPass pass(doc.get(), &empty);
    // With no members, Run succeeds without reaching Begin or Commit, while ProcessNext answers
    // false because it had no record to process.
    EXPECT_TRUE(pass.Run(true, kCaption));
    EXPECT_EQ(pass.begins, 0);
    EXPECT_EQ(pass.commits, 0);
    CountingPass stepped(doc.get(), &empty);
    EXPECT_FALSE(stepped.ProcessNext());
    EXPECT_EQ(stepped.begins + stepped.commits, 0);
}

TEST_F(RecordPassesTest, BatchPassVisitsEveryRecordThroughTheDocument)
{
    const auto n = AddRecords(5);
    const RecordSet set = SetOf(n);
    // A record open in a window is the object the pass gets.
    DBRecord* shown = doc->OpenRecord(n[3], true);
    CountingPass pass(doc.get(), &set);
    bool sameObject = false;
    pass.onRecord = [&](DBRecord& record) {
        // Compares addresses, not contents: a second copy of the same record loaded for the pass
        // would fail here.
        if (record.GetRecordNumber() == n[3])
            sameObject = &record == shown;
        EXPECT_EQ(record.GetStore(), doc.get());
        return true;
    };
    EXPECT_TRUE(pass.Run(true, kCaption));
    EXPECT_EQ(pass.visited, n);
    EXPECT_TRUE(sameObject);
    EXPECT_EQ(pass.begins, 1);
    EXPECT_EQ(pass.commits, 1);
    EXPECT_EQ(progress.ranges.size(), 1u);
    // The range's upper end is the number of members, here 5, not a record number.
    EXPECT_EQ(progress.ranges[0].high, 5);
    EXPECT_EQ(progress.ranges[0].titleId, kCaption);
    EXPECT_TRUE(prompt.Shown().empty());
    // The records opened only for the pass are closed again; the one in a window stays.
    EXPECT_EQ(records().GetOpenRecords().size(), 1u);
}

TEST_F(RecordPassesTest, BatchPassEndsEarlyOnFalseOrStop)
{
    const auto n = AddRecords(5);
    const RecordSet set = SetOf(n);
    {
        CountingPass pass(doc.get(), &set);
        // The current record is already in visited, so the third call tests 3 < 3, answers false
        // and ends the pass with three records visited.
        pass.onRecord = [&](DBRecord&) { return pass.visited.size() < 3; };
        EXPECT_FALSE(pass.Run(false, kCaption));
        EXPECT_EQ(pass.visited.size(), 3u);
        EXPECT_TRUE(pass.IsStopped());
        // Stopping is no rollback: Commit still runs once, here and after the user's stop below.
        EXPECT_EQ(pass.commits, 1);
    }
    {
        // The stop comes with the second progress update, so the second record is still processed
        // and the third is not.
        progress.stopAtUpdate = 2;
        CountingPass pass(doc.get(), &set);
        EXPECT_FALSE(pass.Run(true, kCaption));
        EXPECT_EQ(pass.visited, std::vector<int32_t>({n[0], n[1]}));
        EXPECT_EQ(pass.commits, 1);
    }
    EXPECT_TRUE(prompt.Shown().empty());
}

TEST_F(RecordPassesTest, RecordsAddedDuringAPassAreNotReachedBeyondTheCountTaken)
{
    const auto n = AddRecords(3);
    for (bool withProgress : {true, false}) {
        RecordSet set = SetOf(n);
        CountingPass pass(doc.get(), &set);
        pass.onRecord = [&](DBRecord&) {
            // Adds on the first visit only. A record added at every visit would keep the pass
            // without a progress window from ever reaching the last member.
            if (pass.visited.size() == 1)
                set.Add(AddRecord(db(), "new"));
            return true;
        };
        EXPECT_TRUE(pass.Run(withProgress, kCaption));
        // With a progress window the count taken at construction bounds the pass; without
        // one it runs to the set's last member.
        EXPECT_EQ(pass.visited.size(), withProgress ? 3u : 4u) << withProgress;
    }
}

TEST_F(RecordPassesTest, BatchPassCountsFailuresAndReportsThemOnce)
{
    const auto n = AddRecords(5);
    RecordSet set = SetOf(n);
    // The set still holds the deleted number, which gives the first of the three failures.
    db().DeleteRecord(n[1]);
    // Listed but missing from the record tree: its load fails, and no empty record reaches
    // the pass.
    DBDatabaseTestAccess::AllRecords(db()).Add(1000);
    set.Add(1000);
    CountingPass pass(doc.get(), &set);
    pass.onRecord = [&](DBRecord& record) -> bool {
        if (record.GetRecordNumber() == n[3])
            CFileException::Throw(CFileException::diskFull, 0, db().GetPath());
        return true;
    };
    EXPECT_FALSE(pass.Run(true, kCaption));
    // Undone before the ASSERT below, which leaves the test at once when it fails.
    DBDatabaseTestAccess::AllRecords(db()).Remove(1000);
    EXPECT_EQ(pass.visited, std::vector<int32_t>({n[0], n[2], n[3], n[4]}));
    // The failures are n[1] (deleted), n[3] (thrown by the callback) and 1000 (missing). Only n[3]
    // is also in visited, since the other two never reached ProcessRecord. Failures do not stop
    // the pass or its commit, but they make Run answer false.
    EXPECT_EQ(pass.GetFailedCount(), 3);
    EXPECT_FALSE(pass.IsStopped());
    EXPECT_EQ(pass.commits, 1);
    // Two messages and the closing summary for three failures: not every failure gets a message of
    // its own.
    ASSERT_EQ(prompt.Shown().size(), 3u);
    EXPECT_EQ(prompt.Shown()[0].text,
              "An attempt was made to access a record that has been deleted from refs.");
    EXPECT_EQ(prompt.Shown()[1].text.substr(0, 17), "An error occurred");
    EXPECT_EQ(prompt.Shown()[2].text, "The operation could not be completed for 3 records.");
    EXPECT_TRUE(records().GetOpenRecords().empty());
}

TEST_F(RecordPassesTest, APassHoldsItsDocumentAndKeepsTheDatabaseBusy)
{
    const auto n = AddRecords(2);
    const RecordSet set = SetOf(n);
    CountingPass pass(doc.get(), &set);
    pass.onRecord = [&](DBRecord&) {
        // What a command run from the progress window's events would try.
        EXPECT_EQ(doc->GetRefCount(), 1);
        EXPECT_FALSE(doc->SaveModified());
        doc->OnCloseDocument();
        EXPECT_THROW(db().Close(), CUserException);
        EXPECT_THROW(db().Rename(dir.File("moved.qdt")), CUserException);
        EXPECT_THROW(db().RebuildKeyFile(5150), CUserException);
        EXPECT_TRUE(db().IsOpen());
        CCmdUI rename(ID_FILE_RENAME);
        rename.DoUpdate(*doc);
        EXPECT_FALSE(rename.m_bEnabled);
        doc->OnFileRename();
        return true;
    };
    EXPECT_TRUE(pass.Run(true, kCaption));
    EXPECT_EQ(pass.visited.size(), 2u);
    // The pass object is still alive here, so the busy state and the document reference end with
    // the run, not with the destructor.
    EXPECT_FALSE(db().IsBusy());
    EXPECT_EQ(doc->GetRefCount(), 0);
    CCmdUI rename(ID_FILE_RENAME);
    rename.DoUpdate(*doc);
    EXPECT_TRUE(rename.m_bEnabled);
    // Two records times six refused calls: SaveModified, OnCloseDocument, Close, Rename,
    // RebuildKeyFile and OnFileRename.
    EXPECT_EQ(prompt.Shown().size(), 12u);
    for (const auto& shown : prompt.Shown())
        EXPECT_EQ(shown.text.substr(0, 24), "This database is in use ");
    // The rebuild was refused before it reached the rebuilder, and the file below is still under
    // its old name.
    EXPECT_TRUE(rebuilder.keyFileCaptions.empty());
    EXPECT_TRUE(std::filesystem::exists(path));
}

TEST_F(RecordPassesTest, BatchPassDrivenStepByStep)
{
    const auto n = AddRecords(4);
    const RecordSet set = SetOf(n);
    {
        CountingPass pass(doc.get(), &set);
        for (int i = 0; i < 4; ++i) {
            EXPECT_TRUE(pass.ProcessNext()) << i;
            EXPECT_TRUE(db().IsBusy());
        }
        // The fourth record does not finish the pass. The fifth call finds nothing left, commits
        // and frees the database; the sixth changes nothing.
        EXPECT_EQ(pass.commits, 0);
        EXPECT_FALSE(pass.ProcessNext());
        EXPECT_FALSE(pass.ProcessNext());
        EXPECT_EQ(pass.visited, n);
        EXPECT_EQ(pass.begins, 1);
        EXPECT_EQ(pass.commits, 1);
        EXPECT_FALSE(db().IsBusy());
    }
    {
        // A record that cannot be opened ends the pass.
        db().DeleteRecord(n[1]);
        CountingPass pass(doc.get(), &set);
        EXPECT_TRUE(pass.ProcessNext());
        // Unlike Run, which counts a failure and goes on, stepping stops here: n[2] and n[3] are
        // never reached, yet the commit still happens.
        EXPECT_FALSE(pass.ProcessNext());
        EXPECT_FALSE(pass.ProcessNext());
        EXPECT_EQ(pass.visited, std::vector<int32_t>({n[0]}));
        EXPECT_EQ(pass.commits, 1);
        EXPECT_EQ(pass.GetFailedCount(), 1);
        EXPECT_FALSE(db().IsBusy());
    }
}

TEST_F(RecordPassesTest, LoopAsksWhetherToGoOnAfterADamagedRecord)
{
    const auto n = AddRecords(3);
    DBDatabaseTestAccess::AllRecords(db()).Add(1000); // listed, but missing from the record tree
    for (int answer : {IDYES, IDNO}) {
        prompt.Clear();
        // The first answer closes the error message, the second replies to the question whether to
        // continue.
        prompt.Answer({IDOK, answer});
        CountingLoop loop(db(), SetOf({n[0], n[1], 1000}));
        loop.onRecord = [](DBRecord&) { return true; };
        const bool yes = answer == IDYES;
        EXPECT_EQ(loop.Run(), yes);
        ASSERT_EQ(prompt.Shown().size(), 2u);
        EXPECT_EQ(prompt.Shown()[0].text.substr(0, 17), "An error occurred");
        EXPECT_NE(
            prompt.Shown()[1].text.find("\n\nWould you like to continue with this operation?"),
            std::string::npos);
        EXPECT_EQ(prompt.Shown()[1].style, MB_YESNO | MB_ICONWARNING);
        EXPECT_EQ(loop.visited, std::vector<int32_t>({n[0], n[1]}));
        // After Yes the loop ends normally through End and Run answers true despite the lost
        // record; after No it goes through Abort.
        EXPECT_EQ(loop.ends, yes ? 1 : 0);
        EXPECT_EQ(loop.aborts, yes ? 0 : 1);
    }
    DBDatabaseTestAccess::AllRecords(db()).Remove(1000);
}

TEST_F(RecordPassesTest, LoopFailsThroughAbort)
{
    const auto n = AddRecords(4);
    const RecordSet set = SetOf(n);
    {
        CountingLoop loop(db(), set);
        // A Begin that answers false still leads to Abort, whereas one that throws, in the last
        // block, does not.
        loop.beginAnswer = false;
        EXPECT_FALSE(loop.Run());
        EXPECT_TRUE(loop.visited.empty());
        EXPECT_EQ(loop.aborts, 1);
    }
    {
        CountingLoop loop(db(), set);
        loop.onRecord = [&](DBRecord&) { return loop.visited.size() < 2; };
        EXPECT_FALSE(loop.Run());
        EXPECT_EQ(loop.visited.size(), 2u);
        EXPECT_EQ(loop.aborts, 1);
    }
    {
        // The loops above used the same factory, so its positions are emptied before a stop at the
        // third update is set for this loop.
        progress.positions.clear();
        progress.stopAtUpdate = 3;
        CountingLoop loop(db(), set);
        loop.onRecord = [&](DBRecord&) {
            // A RecordLoop keeps the database busy just as a batch pass does.
            EXPECT_THROW(db().Close(), CUserException);
            return true;
        };
        EXPECT_FALSE(loop.Run());
        EXPECT_EQ(loop.visited.size(), 3u);
        EXPECT_EQ(loop.aborts, 1);
        EXPECT_EQ(loop.ends, 0);
        // Each earlier loop may have left a range, so only the last one is looked at.
        EXPECT_EQ(progress.ranges.back().high, 4);
        EXPECT_EQ(progress.ranges.back().titleId, kCaption);
        EXPECT_FALSE(db().IsBusy());
    }
    {
        // An exception outside the records is reported, and neither End nor Abort runs.
        prompt.Clear();
        CountingLoop loop(db(), set);
        loop.beginThrows = true;
        EXPECT_FALSE(loop.Run());
        EXPECT_EQ(loop.ends + loop.aborts, 0);
        ASSERT_EQ(prompt.Shown().size(), 1u);
    }
}

TEST_F(RecordPassesTest, SearchContextHandsOutTheResultsOnce)
{
    const auto n = AddRecords(3);
    {
        SearchContext context(doc.get(), SetOf({n[0], n[2]}));
        DBRecord* record = context.NextRecord();
        ASSERT_NE(record, nullptr);
        EXPECT_EQ(record->GetRecordNumber(), n[0]);
        EXPECT_EQ(record->GetStore(), doc.get());
        record = context.NextRecord();
        ASSERT_NE(record, nullptr);
        // n[1] is left out of the set, so the second result is the third record added.
        EXPECT_EQ(record->GetField(4).GetText(), "Title 3");
        EXPECT_EQ(context.NextRecord(), nullptr);
        EXPECT_EQ(context.NextRecord(), nullptr);
    }
    {
        // A record that cannot be read ends the walk after its report.
        DBDatabaseTestAccess::AllRecords(db()).Add(1000);
        // 2000 lies behind the unreadable 1000. The single prompt after three calls shows that the
        // walk neither goes on to it nor reports the failure again.
        SearchContext context(doc.get(), SetOf({n[1], 1000, 2000}));
        ASSERT_NE(context.NextRecord(), nullptr);
        EXPECT_EQ(context.NextRecord(), nullptr);
        EXPECT_EQ(context.NextRecord(), nullptr);
        EXPECT_EQ(prompt.Shown().size(), 1u);
        DBDatabaseTestAccess::AllRecords(db()).Remove(1000);
    }
    // Checked once both contexts are gone: no record they handed out stays open.
    EXPECT_TRUE(records().GetOpenRecords().empty());
}

} // namespace
} // namespace qx
