/*
 * Checks how records are opened, shown, found again and closed through a database document and its
 * record template. Records open either hidden, for work without a window, or shown in a frame made
 * by the headless frame factory, with the view supplied by the record windows slot. The tests read
 * the results from frame counts, scripted prompt messages and what the view was told. The last
 * part opens records made from web pages through a replaceable source.
 */
#include "database/db_record_template.h"

#include <gtest/gtest.h>

#include "database/db_document.h"
#include "platform/docview/view.h"
#include "tests/database/db_database_test_access.h"
#include "tests/database/db_document_fixture.h"

namespace qx {
namespace {

using test::DocumentFixture;

// A record view that moves its (edited) title into the record and remembers a browse set.
struct EditingView : CView, RecordBrowseView {
    // Plays the part of unsaved typing: on a save it writes the pending title to the record. The
    // view must be attached to a DBRecord for the cast to hold. The title is not cleared, so a
    // further save writes it again.
    bool UpdateData(bool save) override
    {
        if (save && !pendingTitle.empty())
            static_cast<DBRecord*>(GetDocument())->SetField(4, CStyledString(pendingTitle));
        return true;
    }
    // Keeps only the count and position, so the set need not outlive the call. Both stay -1 if no
    // browse set was ever given.
    void SetBrowseSet(const RecordSet& records, int32_t position) override
    {
        browseCount = records.Count();
        browsePosition = position;
    }
    std::string pendingTitle;
    int32_t browseCount = -1;
    int32_t browsePosition = -1;
};

struct RecordTemplateTest : DocumentFixture {
    RecordTemplateTest()
    {
        // The first entry makes the view of an ordinary record; the second, for web page records,
        // is left empty. lastView only observes the newest view and is not to be used once its
        // window has closed.
        RecordWindowsSlot().Install({[this](CFrame&, CDocument&) -> CView* {
                                         lastView = new EditingView;
                                         return lastView;
                                     },
                                     {}});
    }
    // The installed lambda refers to this fixture, so it must not stay in the slot after the test.
    ~RecordTemplateTest() override { RecordWindowsSlot().Install(RecordWindowClasses{}); }

    // Answers null for a null record and for a hidden one, which has no view to lead to a frame.
    static HeadlessFrame* FrameOf(DBRecord* record)
    {
        if (!record || record->GetViews().empty())
            return nullptr;
        return dynamic_cast<HeadlessFrame*>(record->GetViews().front()->GetParentFrame());
    }

    EditingView* lastView = nullptr;
};

TEST_F(RecordTemplateTest, SameNumberGivesSameRecordAndHiddenOpensMakeNoFrame)
{
    const auto n = AddRecords(6);
    DBRecord* hidden = doc->OpenRecord(n[4], false);
    ASSERT_NE(hidden, nullptr);
    EXPECT_EQ(hidden->GetField(4).GetText(), "Title 5");
    EXPECT_EQ(hidden->GetStore(), doc.get());
    EXPECT_EQ(doc->OpenRecord(n[4], false), hidden);
    EXPECT_EQ(frames.m_created, 0);
    EXPECT_TRUE(hidden->GetViews().empty());
    EXPECT_EQ(records().GetOpenRecords().size(), 1u);

    // Asked to show it, the record held without a window gets one; asked again, that window
    // is activated and no other is made.
    EXPECT_EQ(doc->OpenRecord(n[4], true), hidden);
    EXPECT_EQ(frames.m_created, 1);
    HeadlessFrame* frame = FrameOf(hidden);
    ASSERT_NE(frame, nullptr);
    EXPECT_TRUE(frame->IsFrameVisible());
    // Creating the window may count activations of its own, so the reopening is measured against
    // the count taken here.
    const int activations = frame->m_activations;
    EXPECT_EQ(doc->OpenRecord(n[4], true), hidden);
    EXPECT_EQ(frames.m_created, 1);
    EXPECT_EQ(frame->m_activations, activations + 1);
    // The two shown opens together activate the main frame once.
    EXPECT_EQ(host.mainActivations, 1);
}

TEST_F(RecordTemplateTest, HiddenOpenPullsTheWindowsEditsIn)
{
    const auto n = AddRecords(2);
    DBRecord* shown = doc->OpenRecord(n[1], true);
    ASSERT_NE(shown, nullptr);
    ASSERT_NE(lastView, nullptr);
    lastView->pendingTitle = "Edited in the window";
    // Even a hidden open of a record that has a window first makes the view save, so the caller
    // works on what is in the window and not on the older field value.
    EXPECT_EQ(doc->OpenRecord(n[1], false), shown);
    EXPECT_EQ(shown->GetField(4).GetText(), "Edited in the window");
}

TEST_F(RecordTemplateTest, TitlesOfStoredAndNewRecords)
{
    const auto n = AddRecords(1);
    DBRecord* stored = doc->OpenRecord(n[0], true);
    DBRecord* fresh = doc->OpenRecord(kNewRecordNumber, true);
    ASSERT_NE(stored, nullptr);
    ASSERT_NE(fresh, nullptr);
    EXPECT_NE(stored, fresh);
    EXPECT_EQ(stored->GetTitle(), "refs:Edit Record");
    EXPECT_EQ(fresh->GetTitle(), "refs:New Record");
    EXPECT_EQ(FrameOf(fresh)->GetFrameTitle(), "refs:New Record");
    EXPECT_EQ(fresh->GetRecordNumber(), kNewRecordNumber);
    // Hidden records get no title: they have no window to show it.
    EXPECT_EQ(doc->OpenRecord(kNewRecordNumber, false)->GetTitle(), "");
}

// Two numbers are remembered, the last shown and the one before it. After n[2] alone there is no
// previous one; after n[6] the previous is n[2] and the last is n[6].
TEST_F(RecordTemplateTest, PreviousAndLastRecordNumbers)
{
    const auto n = AddRecords(8);
    int32_t previous = -1;
    EXPECT_FALSE(records().GetPreviousRecordNumber(previous));
    doc->OpenRecord(n[2], true);
    EXPECT_FALSE(records().GetPreviousRecordNumber(previous));
    doc->OpenRecord(n[6], true);
    ASSERT_TRUE(records().GetPreviousRecordNumber(previous));
    EXPECT_EQ(previous, n[2]);
    EXPECT_EQ(records().GetLastRecordNumber(), n[6]);

    // Hidden opens (passes) and reopening an open window leave the numbers alone.
    doc->OpenRecord(n[4], false);
    doc->OpenRecord(n[2], true);
    ASSERT_TRUE(records().GetPreviousRecordNumber(previous));
    EXPECT_EQ(previous, n[2]);

    // A new record saved moves the numbers on.
    DBRecord* fresh = doc->OpenRecord(kNewRecordNumber, true);
    ASSERT_NE(fresh, nullptr);
    ASSERT_TRUE(fresh->SaveRecord(kNewRecordNumber, 0));
    // The record gets its real number only on saving, and that is when it becomes the last one and
    // n[6] moves to previous.
    EXPECT_EQ(records().GetLastRecordNumber(), fresh->GetRecordNumber());
    ASSERT_TRUE(records().GetPreviousRecordNumber(previous));
    EXPECT_EQ(previous, n[6]);

    // The previous record deleted: no previous record.
    db().DeleteRecord(n[6]);
    EXPECT_FALSE(records().GetPreviousRecordNumber(previous));
}

TEST_F(RecordTemplateTest, RecordsThatCannotBeOpenedLeaveNothingBehind)
{
    const auto n = AddRecords(2);

    // Not in the database: IDS_RECORD_DELETED_FROM with the database's title.
    EXPECT_EQ(doc->OpenRecord(99, false), nullptr);
    ASSERT_EQ(prompt.Shown().size(), 1u);
    EXPECT_EQ(prompt.Shown()[0].text,
              "An attempt was made to access a record that has been deleted from refs.");

    // Listed in the database but missing from the record tree: the load reports the damage
    // and no empty record reaches the caller.
    prompt.Clear();
    // Added to the set of numbers only, so the check for deleted records passes and the failure
    // comes from the load itself.
    DBDatabaseTestAccess::AllRecords(db()).Add(42);
    EXPECT_EQ(doc->OpenRecord(42, false), nullptr);
    EXPECT_EQ(doc->OpenRecord(42, true), nullptr);
    // Taken out again so that the set matches the stored records for the rest of the test.
    DBDatabaseTestAccess::AllRecords(db()).Remove(42);
    // The second call asked for a window, but the load fails before a frame is made.
    EXPECT_EQ(frames.m_created, 0);
    ASSERT_EQ(prompt.Shown().size(), 2u);
    EXPECT_EQ(prompt.Shown()[0].text.substr(0, 17), "An error occurred");

    // No window can be made: framework_msg::kFailedToCreateDoc, and the record made for the call
    // goes.
    prompt.Clear();
    frames.m_failNext = true;
    EXPECT_EQ(doc->OpenRecord(n[0], true), nullptr);
    ASSERT_EQ(prompt.Shown().size(), 1u);
    EXPECT_EQ(prompt.Shown()[0].text, "A new document could not be created.");
    EXPECT_TRUE(records().GetDocuments().empty());
}

TEST_F(RecordTemplateTest, WindowOpenedOverASetBrowsesIt)
{
    const auto n = AddRecords(3);
    RecordSet set;
    for (int32_t number : n)
        set.Add(number);
    // The position counts from 0, so 1 is n[1], the record being opened.
    DBRecord* record = records().OpenRecordWindow(n[1], true, nullptr, &set, 1);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(lastView->browseCount, 3);
    EXPECT_EQ(lastView->browsePosition, 1);

    // Into a given frame: the frame's view shows the other record; the first one, left
    // without a view, closes.
    CFrame* frame = FrameOf(record);
    // `record` must not be used after this call, since its document closes when the frame's view
    // moves to the other one. That is why the frame was fetched beforehand.
    DBRecord* other = records().OpenRecordWindow(n[2], true, frame);
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(frame->GetActiveDocument(), other);
    EXPECT_EQ(records().FindRecordWindow(n[1]), nullptr);
    EXPECT_EQ(frames.m_created, 1);
}

// Registers itself as the source for its lifetime and puts the former one back. Two of these must
// therefore end in the reverse order of their creation. The two flags choose the step at which
// opening fails.
struct WebSource : WebPageRecordSource {
    WebSource() : previous(SetWebPageRecordSource(this)) {}
    ~WebSource() override { SetWebPageRecordSource(previous); }
    DBRecord* CreateWebPageRecord() override { return canCreate ? new DBRecord : nullptr; }
    bool InitFromUrl(DBRecord& record, const std::string& address) override
    {
        // Logged before the outcome is decided, so failed page loads are counted too.
        addresses.push_back(address);
        if (!pageLoads)
            return false;
        record.InitNewRecord();
        record.SetField(4, CStyledString(address));
        return true;
    }
    WebPageRecordSource* previous;
    bool canCreate = true;
    bool pageLoads = true;
    std::vector<std::string> addresses;
};

TEST_F(RecordTemplateTest, WebPageRecords)
{
    const auto n = AddRecords(2);
    int webViews = 0;
    // Replaces the fixture's entries and fills only the web page one, so a rising webViews shows
    // that this entry was used.
    RecordWindowsSlot().Install({{}, [&](CFrame&, CDocument&) -> CView* {
                                     ++webViews;
                                     return new CView;
                                 }});
    EXPECT_EQ(records().OpenWebPageRecord("https://example.org/a", nullptr), nullptr); // no source

    WebSource source;
    doc->OpenRecord(n[0], true);
    DBRecord* web = records().OpenWebPageRecord("https://example.org/b", nullptr);
    ASSERT_NE(web, nullptr);
    EXPECT_EQ(web->GetStore(), doc.get());
    EXPECT_EQ(web->GetTitle(), "refs:New Record");
    EXPECT_EQ(web->GetField(4).GetText(), "https://example.org/b");
    EXPECT_EQ(webViews, 1);
    int32_t previous = -1;
    // The web page record's window counts as the newest, which makes n[0] the previous record. It
    // has no number until it is saved, so the last number stays n[0] as well.
    ASSERT_TRUE(records().GetPreviousRecordNumber(previous));
    EXPECT_EQ(previous, n[0]);
    EXPECT_EQ(records().GetLastRecordNumber(), n[0]);

    const size_t open = records().GetDocuments().size();
    source.pageLoads = false;
    EXPECT_EQ(records().OpenWebPageRecord("https://example.org/c", nullptr), nullptr);
    source.canCreate = false;
    EXPECT_EQ(records().OpenWebPageRecord("https://example.org/d", nullptr), nullptr);
    EXPECT_EQ(records().GetDocuments().size(), open);
    // Only the addresses ending in b and c reached the source: a came before it was installed, and
    // d stopped at creating the record. Neither failure leaves a document in the template.
    EXPECT_EQ(source.addresses.size(), 2u);
}

} // namespace
} // namespace qx
