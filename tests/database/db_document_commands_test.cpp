// The database document's commands on real databases: copy, delete and exchange of marked
// records, Configure Duplicates and Configure Sorts with their rebuilds, and renumbering.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <set>

#include "database/database_command_dialogs.h"
#include "database/database_opener.h"
#include "database/database_services.h"
#include "database/db_busy_guard.h"
#include "database/db_document.h"
#include "database/db_settings_values.h"
#include "database/document_sorts.h"
#include "database/key_file_rebuild.h"
#include "database/renumber_plan.h"
#include "foundation/foundation_services.h"
#include "foundation/messages/messages.h"
#include "foundation/tasks/progress.h"
#include "platform/docview/view.h"
#include "resources/strings_database_document.h"
#include "resources/strings_passes.h"
#include "tests/database/db_database_test_access.h"
#include "tests/database/db_document_fixture.h"
#include "tests/database/record_set_helpers.h"

namespace qx {
namespace {

using test::DocumentFixture;
using test::ScriptedProgressFactory;

// Runs document commands on real database files in the fixture's directory and judges them by four
// kinds of evidence: record IDs read back, the marked set, the texts the prompt showed, and the
// hints a view received. A typical test adds records, sets marks directly on the database, scripts
// the prompt's answers, clears the hints and then calls the command. Dialogs, progress and the
// document opener are reached through global slots, so a test that installs its own function there
// has to put a neutral one back. The last tests check renumbering, first on a database and then as
// pure planning arithmetic.
struct HintView : CView {
    // Keeps the hints in order of arrival and ignores sender and object. Comparing the list with a
    // one-element vector therefore checks both which hint came and that it came once.
    void OnUpdate(CView*, uint32_t hint, CObject*) override { hints.push_back(hint); }
    std::vector<uint32_t> hints;
};

// Differs from an ordinary document only in this answer. The opener installed in
// CopyFromSearchResultsGivesNewIds creates it, so that the copy sees its source as search results.
struct SearchResults : DBDocument {
    bool IsSearchResultDocument() const override { return true; }
};

struct CommandsTest : DocumentFixture {
    // Uses doc at once, so the base fixture must have created the document in its own constructor.
    CommandsTest()
    {
        SortIndexBuildSlot().Install(RunSortIndexBuild);
        doc->AddView(&view);
    }
    // The view is a member of this struct and is destroyed before the base fixture's members, so
    // it has to leave the document here.
    ~CommandsTest() override
    {
        // A test may have closed and reset the document itself, as
        // CopyFromSearchResultsGivesNewIds does.
        if (doc)
            doc->RemoveView(&view);
        // Puts the headless opener back, because one test replaces it and the slot outlives the
        // fixture.
        DatabaseOpenerSlot().Install(DatabaseHeadlessServices().openDatabase);
    }
    // Does not check that a number holds a record; one test relies on this to ask for record 77,
    // which does not exist.
    static RecordSet SetOf(std::initializer_list<int32_t> numbers)
    {
        RecordSet set;
        for (int32_t n : numbers)
            set.Add(n);
        return set;
    }
    // The record IDs of a database file, by ascending record number.
    std::vector<std::string> IdsIn(const std::filesystem::path& file, RecordSet* marked = nullptr)
    {
        // A second database object reads the file, so the result shows what was stored there and
        // not what some open document holds in memory.
        DBDatabase other;
        Open(other, test::kReadFlags, file);
        std::vector<std::string> ids;
        // Passing -1 starts the walk at the lowest member, and a negative result ends it. An empty
        // set gives an empty list.
        for (int32_t n = other.GetAllRecords().NextMember(-1); n >= 0;
             n = other.GetAllRecords().NextMember(n))
            ids.push_back(ReadId(other, n));
        // Copied while the database is still open, since the marks belong to that object.
        if (marked)
            *marked = other.GetMarkedRecords();
        other.Close();
        return ids;
    }
    // The same walk over the document's own open database, so changes not yet written to the file
    // are seen too.
    std::vector<std::string> IdsHere()
    {
        std::vector<std::string> ids;
        for (int32_t n = db().GetAllRecords().NextMember(-1); n >= 0;
             n = db().GetAllRecords().NextMember(n))
            ids.push_back(ReadId(db(), n));
        return ids;
    }
    // Hints gather over the whole test. A test clears them just before the command it wants to
    // judge.
    HintView view;
};

// AddRecords numbers the IDs from 1, so n[1] and n[3] are records "2" and "4". The target does not
// exist beforehand; the copy creates it.
TEST_F(CommandsTest, CopyIntoAnotherDatabaseKeepsIdsAndMarksTheCopies)
{
    const auto n = AddRecords(5);
    db().ReplaceMarks(SetOf({n[1], n[3]}));
    const auto target = dir.File("new.qdt");
    ASSERT_FALSE(std::filesystem::exists(target));

    ASSERT_TRUE(doc->Records().CopyMarkedRecordsTo(target));
    RecordSet marked;
    EXPECT_EQ(IdsIn(target, &marked), (std::vector<std::string>{"2", "4"}));
    EXPECT_EQ(marked.Count(), 2);
    EXPECT_EQ(db().GetMarkedRecords().Count(), 2); // the source's marks stay
    EXPECT_EQ(ShownTexts(), std::vector<std::string>{});
}

// Three targets that must be refused: a file that is no database, a name whose key file alone
// exists, and a database without its key file.
TEST_F(CommandsTest, CopyNeverReplacesAFileThatIsThere)
{
    const auto n = AddRecords(2);
    db().ReplaceMarks(SetOf({n[0], n[1]}));
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // copy looks at the file.
    std::ofstream(dir.File("notes.txt")) << "Reading list\n";
    std::ofstream(dir.File("stray.qdx")) << "a key file of no database";
    // A database whose key file went missing: its records must survive.
    ASSERT_TRUE(doc->Records().CopyMarkedRecordsTo(dir.File("keyless.qdt")));
    std::filesystem::remove(dir.File("keyless.qdx"));
    // A file that cannot be opened reads as an empty string. The same comparison thus covers a
    // file that is absent, such as stray.qdt, and one with content.
    const auto bytes = [](const std::filesystem::path& file) {
        std::ifstream in(file, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    for (const char* name : {"notes.txt", "stray.qdt", "keyless.qdt"}) {
        SCOPED_TRACE(name);
        const auto target = dir.File(name);
        // Works on a copy of the path, because replace_extension changes the object it is called
        // on.
        const auto keyFile = std::filesystem::path(target).replace_extension(".qdx");
        const std::string data = bytes(target);
        const std::string key = bytes(keyFile);
        // Forgets the texts of the previous target, so the check below sees only what this one
        // caused.
        prompt.Clear();
        if (std::string(name) == "keyless.qdt")
            prompt.Answer({IDNO}); // no rebuild of the key file
        EXPECT_FALSE(doc->Records().CopyMarkedRecordsTo(target));
        EXPECT_FALSE(ShownTexts().empty()); // the reason, or the rebuild question refused
        EXPECT_EQ(bytes(target), data);
        EXPECT_EQ(bytes(keyFile), key);
    }
}

// The document is both source and target here. Three records plus two copies make five, and
// keeping the source IDs would produce duplicates.
TEST_F(CommandsTest, CopyIntoTheSameDatabaseGivesNewIdsAndMarksOnlyTheCopies)
{
    const auto n = AddRecords(3);
    db().ReplaceMarks(SetOf({n[0], n[2]}));
    view.hints.clear();
    ASSERT_TRUE(doc->Records().CopyMarkedRecordsTo(path));
    const std::vector<std::string> ids = IdsHere();
    ASSERT_EQ(ids.size(), 5u);
    EXPECT_EQ(std::set<std::string>(ids.begin(), ids.end()).size(), 5u) << "IDs must differ";
    // The originals n[0] and n[2] were marked before the copy, so this also shows that their marks
    // were taken away.
    const RecordSet& marked = db().GetMarkedRecords();
    EXPECT_EQ(marked.Count(), 2);
    for (int32_t original : n)
        EXPECT_FALSE(marked.Contains(original));
    // One hint for the whole copy, not one for each record.
    EXPECT_EQ(view.hints, std::vector<uint32_t>{kHintRecordsChanged});
}

TEST_F(CommandsTest, CopyFromSearchResultsGivesNewIds)
{
    const auto n = AddRecords(2);
    // The fixture's document is closed completely, so that the copy has to open the source through
    // the opener slot and gets a SearchResults document.
    doc->RemoveView(&view);
    doc->OnCloseDocument();
    doc.reset();
    DBDatabase target;
    const auto targetPath = dir.File("target.qdt");
    Open(target, test::kCreateFlags, targetPath);
    // The target already holds an ID "1", the same as the first source record.
    AddRecord(target, "1");
    // The header is written before closing, so that the document opened below finds the record.
    target.FlushHeader();
    target.Close();

    // Returns a document on the heap, or null when the file cannot be opened. Of the flags only
    // the read-only bit is passed on.
    DatabaseOpenerSlot().Install([](const std::filesystem::path& file, unsigned flags) {
        DBDocument* opened = new SearchResults;
        if (!opened->OpenFile(file, flags & kOpenReadOnly)) {
            delete opened;
            return static_cast<DBDocument*>(nullptr);
        }
        opened->SetPathName(file, false);
        return opened;
    });
    DBDocument into;
    // The document lives on the stack, so it must not delete itself when it is closed.
    into.m_bAutoDelete = false;
    ASSERT_TRUE(into.OpenFile(targetPath, 0));
    into.SetPathName(targetPath, false);
    // Collects the numbers of the copies in the target. The record that was there already is not
    // among them, hence a count of 2.
    RecordSet receiving;
    ASSERT_TRUE(
        into.Records().CopyRecordsFrom(path, SetOf({n[0], n[1]}), receiving, IDS_COPYING_MARKED));
    EXPECT_EQ(receiving.Count(), 2);
    std::vector<std::string> ids;
    for (int32_t r = receiving.NextMember(-1); r >= 0; r = receiving.NextMember(r))
        ids.push_back(ReadId(into.GetDatabase(), r));
    // Had the IDs been kept, the first copy would be a second "1" in the target.
    EXPECT_NE(ids[0], "1");
    EXPECT_NE(ids[0], ids[1]);
    into.OnCloseDocument();
}

// A record that cannot be read ends the copy with a failure, but the records copied before it stay
// in the target.
TEST_F(CommandsTest, CopyThatMeetsAnUnreadableRecordSaysHowManyWereCopied)
{
    const auto n = AddRecords(3);
    const auto target = dir.File("part.qdt");
    db().ReplaceMarks(SetOf({n[0], n[2], 77})); // 77 holds no record
    EXPECT_FALSE(doc->Records().CopyMarkedRecordsTo(target));
    const auto texts = ShownTexts();
    // Two texts are expected in this order: the reason for the one record, then the summary with
    // the count.
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_NE(texts[0].find("has been deleted"), std::string::npos);
    EXPECT_EQ(texts[1], "Only 2 records were copied before the copy ended: a record could not "
                        "be read or saved.");
    EXPECT_EQ(IdsIn(target), (std::vector<std::string>{"1", "3"}));
}

// A stop by the user counts as success: the command returns true and shows no text.
TEST_F(CommandsTest, StopDuringACopyKeepsWhatWasCopiedAndIsNoFailure)
{
    const auto n = AddRecords(4);
    db().ReplaceMarks(SetOf({n[0], n[1], n[2], n[3]}));
    ScriptedProgressFactory progress;
    // The stop comes at the third update, when two of the four records are done, so "1" and "2"
    // are in the target.
    progress.stopAtUpdate = 3;
    const auto target = dir.File("stopped.qdt");
    EXPECT_TRUE(doc->Records().CopyMarkedRecordsTo(target));
    // The whole copy uses a single progress window.
    ASSERT_EQ(progress.ranges.size(), 1u);
    EXPECT_EQ(progress.ranges[0].titleId, IDS_COPYING_MARKED);
    EXPECT_EQ(IdsIn(target), (std::vector<std::string>{"1", "2"}));
    EXPECT_TRUE(ShownTexts().empty());
}

TEST_F(CommandsTest, DeleteMarkedAsksClosesOpenRecordsAndDeletes)
{
    const auto n = AddRecords(4);
    db().ReplaceMarks(SetOf({n[1], n[2]}));
    DBRecord* open = doc->OpenRecord(n[1], true);
    ASSERT_NE(open, nullptr);
    // Leaves the open record with an unsaved change, which would normally be a reason to ask
    // before its window is closed.
    open->SetField(4, CStyledString("Edited, never saved"));

    // A cancelled question returns false and deletes nothing. The text it showed stays in the
    // list, which is why the question is expected twice below.
    prompt.Answer({IDCANCEL});
    EXPECT_FALSE(doc->Records().DeleteMarkedRecords());
    EXPECT_EQ(db().GetAllRecords().Count(), 4);

    view.hints.clear();
    prompt.Answer({IDOK});
    EXPECT_TRUE(doc->Records().DeleteMarkedRecords());
    // The two delete questions are the only texts, so the unsaved edit in the open record caused
    // no further one.
    EXPECT_EQ(ShownTexts(),
              (std::vector<std::string>{"Are you sure you want to delete 2 marked records?",
                                        "Are you sure you want to delete 2 marked records?"}));
    EXPECT_EQ(IdsHere(), (std::vector<std::string>{"1", "4"}));
    EXPECT_EQ(db().GetMarkedRecords().Count(), 0);
    EXPECT_EQ(records().FindRecordWindow(n[1]), nullptr); // closed without a question
    EXPECT_EQ(view.hints, std::vector<uint32_t>{kHintRecordsChanged});
}

// Both doors of a deletion (a set of records, one record of a record window) hold the
// database busy while they work and trim the clipboard's record list afterwards.
TEST_F(CommandsTest, EveryDeletionHoldsTheDatabaseBusyAndTrimsTheClipboardList)
{
    // Gives the deletion by set and the deletion by number one signature, so that a single loop
    // can hold both to the same rules.
    struct Door {
        const char* name;
        std::function<bool(DBDocument&, int32_t)> remove;
    };
    const Door doors[] = {
        {"records",
         [](DBDocument& d, int32_t n) { return d.Records().DeleteRecords(SetOf({n}), 5165); }},
        {"one record", [](DBDocument& d, int32_t n) { return d.Records().DeleteRecord(n); }},
    };
    // A snapshot taken inside the callback, because the busy state is over again by the time the
    // deletion returns.
    struct Trim {
        bool busy, recordGone;
    };
    std::vector<Trim> trims;
    // Read by the callback through a reference, so the loop must set it before each deletion.
    int32_t deleting = -1;
    DatabaseCommandDialogs dialogs;
    // Runs in the middle of the deletion. The set it receives is what is left, so the deleted
    // number must already be missing from it.
    dialogs.trimClipboardRecordList = [&](const std::filesystem::path&, const RecordSet& left) {
        trims.push_back({db().IsBusy(), !left.Contains(deleting)});
    };
    DatabaseDialogsSlot().Install(dialogs);
    // One record for each door, since each door deletes the record it is given.
    const auto n = AddRecords(int(std::size(doors)));
    for (size_t i = 0; i < std::size(doors); ++i) {
        SCOPED_TRACE(doors[i].name);
        deleting = n[i];
        DBRecord* open = doc->OpenRecord(deleting, true);
        ASSERT_NE(open, nullptr);
        open->SetField(4, CStyledString("Edited, never saved"));
        trims.clear();
        view.hints.clear();
        EXPECT_TRUE(doors[i].remove(*doc, deleting));
        // Asserted before the elements are used: without a call trims[0] would not exist.
        ASSERT_EQ(trims.size(), 1u);
        EXPECT_TRUE(trims[0].busy);
        EXPECT_TRUE(trims[0].recordGone);
        EXPECT_FALSE(db().IsBusy());
        EXPECT_FALSE(db().GetAllRecords().Contains(deleting));
        EXPECT_EQ(records().FindRecordWindow(deleting), nullptr); // closed without a question
        EXPECT_EQ(view.hints, std::vector<uint32_t>{kHintRecordsChanged});
    }
    EXPECT_TRUE(ShownTexts().empty());
    // The installed callback refers to local variables of this test, so it must leave the slot
    // before they go out of scope.
    DatabaseDialogsSlot().Install(DatabaseCommandDialogs{});
}

// While a record pass holds the database, no door deletes: each answers the busy message
// and leaves the records, their windows and the clipboard's list alone.
TEST_F(CommandsTest, EveryDeletionIsRefusedWhileTheDatabaseIsBusy)
{
    // The marked door ignores the number and works on the marks, so the record is marked below to
    // give it something to delete.
    struct Door {
        const char* name;
        std::function<bool(DBDocument&, int32_t)> remove;
    };
    const Door doors[] = {
        {"marked", [](DBDocument& d, int32_t) { return d.Records().DeleteMarkedRecords(); }},
        {"records",
         [](DBDocument& d, int32_t n) { return d.Records().DeleteRecords(SetOf({n}), 5165); }},
        {"one record", [](DBDocument& d, int32_t n) { return d.Records().DeleteRecord(n); }},
    };
    int trims = 0;
    DatabaseCommandDialogs dialogs;
    dialogs.trimClipboardRecordList = [&](const std::filesystem::path&, const RecordSet&) {
        ++trims;
    };
    DatabaseDialogsSlot().Install(dialogs);
    const auto n = AddRecords(1);
    db().MarkRecord(n[0]);
    ASSERT_NE(doc->OpenRecord(n[0], true), nullptr);
    // Holds the database busy until the end of the test, so all three doors meet the same state.
    const DatabaseBusyGuard pass(db());
    // Grows by one busy message for each door, because the shown texts are not cleared in between.
    // After the third door three equal messages are expected.
    std::vector<std::string> expected;
    for (const Door& door : doors) {
        SCOPED_TRACE(door.name);
        view.hints.clear();
        EXPECT_FALSE(door.remove(*doc, n[0]));
        expected.push_back(LoadMessageText(IDS_DATABASE_BUSY));
        EXPECT_EQ(ShownTexts(), expected); // no question asked first
        EXPECT_TRUE(db().GetAllRecords().Contains(n[0]));
        EXPECT_NE(records().FindRecordWindow(n[0]), nullptr);
        EXPECT_TRUE(view.hints.empty());
    }
    // Counted over all doors, so a single trim by any of them would fail the test.
    EXPECT_EQ(trims, 0);
    DatabaseDialogsSlot().Install(DatabaseCommandDialogs{});
}

// The refusal comes from opening the file read-only. The window stays open because its record
// still exists.
TEST_F(CommandsTest, ARecordThatCannotBeDeletedKeepsItsWindow)
{
    const auto n = AddRecords(1);
    doc->OnCloseDocument();
    doc = std::make_unique<DBDocument>();
    // The unique_ptr owns the document, so closing it must not delete it as well.
    doc->m_bAutoDelete = false;
    ASSERT_TRUE(doc->OpenFile(path, kOpenReadOnly));
    ASSERT_NE(doc->OpenRecord(n[0], true), nullptr);
    EXPECT_FALSE(doc->Records().DeleteRecord(n[0]));
    EXPECT_EQ(ShownTexts(), std::vector<std::string>{"The record could not be deleted."});
    EXPECT_TRUE(db().GetAllRecords().Contains(n[0]));
    EXPECT_NE(records().FindRecordWindow(n[0]), nullptr);
}

// The exchange marks the records that were unmarked and unmarks the others. With four records,
// marks on the first and last become marks on the middle two, and a second exchange brings them
// back.
TEST_F(CommandsTest, ExchangeMarkedSetTwiceRestoresIt)
{
    const auto n = AddRecords(4);
    doc->Records().ExchangeMarkedSet(); // none marked: all become marked
    EXPECT_TRUE(db().GetMarkedRecords().IsEqual(db().GetAllRecords()));
    db().ReplaceMarks(SetOf({n[0], n[3]}));
    doc->Records().ExchangeMarkedSet();
    EXPECT_TRUE(db().GetMarkedRecords().IsEqual(SetOf({n[1], n[2]})));
    doc->Records().ExchangeMarkedSet();
    EXPECT_TRUE(db().GetMarkedRecords().IsEqual(SetOf({n[0], n[3]})));
    doc->Records().ClearMarkedSet();
    EXPECT_EQ(db().GetMarkedRecords().Count(), 0);
    // Three exchanges and one clearing give four hints. ReplaceMarks, called on the database
    // directly, adds none.
    EXPECT_EQ(view.hints, std::vector<uint32_t>(4, kHintMarkedSetChanged));
}

// The changes the lists and a bibliography run make go through the document's marking
// operation: exactly the asked marks change, and one kHintMarkedSetChanged tells the open lists.
TEST_F(CommandsTest, MarkUnmarkAndReplaceChangeOnlyTheirRecordsWithOneHint)
{
    const auto n = AddRecords(4);
    struct Case {
        const char* name;
        // A pointer to a member function, since the three operations take the same argument and
        // differ only in the result.
        void (DocumentRecords::*change)(const RecordSet&);
        std::vector<int> records; // indexes into n; marked before: n[0], n[1]
        std::vector<int> after;
    };
    // The inputs overlap the starting marks on purpose. Marking n[1] again changes nothing, and
    // unmarking n[3], which has no mark, is harmless, so {1, 3} taken from {0, 1} leaves {0}.
    const Case cases[] = {
        {"mark", &DocumentRecords::MarkRecords, {1, 2}, {0, 1, 2}},
        {"mark none", &DocumentRecords::MarkRecords, {}, {0, 1}},
        {"unmark", &DocumentRecords::UnmarkRecords, {1, 3}, {0}},
        {"replace", &DocumentRecords::ReplaceMarkedSet, {1, 3}, {1, 3}},
        {"replace by none", &DocumentRecords::ReplaceMarkedSet, {}, {}},
    };
    // Turns the indexes of a case into record numbers, which are known only after the records have
    // been added.
    const auto setOf = [&](const std::vector<int>& indexes) {
        RecordSet set;
        for (int i : indexes)
            set.Add(n[static_cast<size_t>(i)]);
        return set;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Set directly on the database so that each case starts with the same two marks. Any hints
        // up to here are dropped on the next line.
        db().ReplaceMarks(setOf({0, 1}));
        view.hints.clear();
        (doc->Records().*c.change)(setOf(c.records));
        EXPECT_EQ(test::Members(db().GetMarkedRecords()), test::Members(setOf(c.after)));
        // The hint also comes when nothing changes, as in the case that marks no records.
        EXPECT_EQ(view.hints, std::vector<uint32_t>{kHintMarkedSetChanged});
    }
}

TEST_F(CommandsTest, CommandsAreEnabledByWritableRecordsAndMarks)
{
    // The four flags are the expected states in the order in which the test passes through them.
    struct Case {
        unsigned id;
        bool empty, someRecords, marked, markedWhileBusy;
    };
    // Only the deletion differs between the last two columns: it is disabled while the database is
    // busy. A new record and the duplicate settings are available even in an empty database.
    const Case cases[] = {
        {ID_NEW_RECORD, true, true, true, true},
        {ID_COPY_MARKED_RECORDS, false, false, true, true},
        {ID_DELETE_MARKED_RECORDS, false, false, true, false},
        {ID_RENUMBER_DATABASE, false, true, true, true},
        {ID_CONFIGURE_SORTS, false, true, true, true},
        {ID_CONFIGURE_DUPLICATES, true, true, true, true},
        {ID_EXCHANGE_MARKED_SET, false, true, true, true},
        {ID_CLEAR_MARKED_SET, false, false, true, true},
    };
    // Asks the document through the same update route a menu would use.
    auto enabled = [&](unsigned id) {
        CCmdUI ui(id);
        ui.DoUpdate(*doc);
        return ui.m_bEnabled;
    };
    // Each loop adds one condition to the state before it: no records, then two unmarked records,
    // then a mark, then busy. The order of the loops therefore matters.
    for (const Case& c : cases)
        EXPECT_EQ(enabled(c.id), c.empty) << c.id;
    const auto n = AddRecords(2);
    for (const Case& c : cases)
        EXPECT_EQ(enabled(c.id), c.someRecords) << c.id;
    db().MarkRecord(n[0]);
    for (const Case& c : cases)
        EXPECT_EQ(enabled(c.id), c.marked) << c.id;
    const DatabaseBusyGuard pass(db());
    for (const Case& c : cases)
        EXPECT_EQ(enabled(c.id), c.markedWhileBusy) << c.id;
}

TEST_F(CommandsTest, AReadOnlyDatabaseStillCopiesButChangesNothing)
{
    const auto n = AddRecords(2);
    db().MarkRecord(n[0]);
    // Writes the mark to the file. The document is reopened below and can copy a marked record
    // only if the mark was stored.
    db().FlushHeader();
    doc->OnCloseDocument();
    doc = std::make_unique<DBDocument>();
    doc->m_bAutoDelete = false;
    ASSERT_TRUE(doc->OpenFile(path, kOpenReadOnly));
    // The reopened document needs its path, because the copy works with documents by file.
    doc->SetPathName(path, false);
    auto enabled = [&](unsigned id) {
        CCmdUI ui(id);
        ui.DoUpdate(*doc);
        return ui.m_bEnabled;
    };
    for (unsigned id :
         {ID_NEW_RECORD, ID_DELETE_MARKED_RECORDS, ID_RENUMBER_DATABASE, ID_CONFIGURE_DUPLICATES})
        EXPECT_FALSE(enabled(id)) << id;
    for (unsigned id : {ID_COPY_MARKED_RECORDS, ID_CONFIGURE_SORTS, ID_EXCHANGE_MARKED_SET})
        EXPECT_TRUE(enabled(id)) << id;
    // Copying only reads the source, so a read-only database can still fill a new file.
    EXPECT_TRUE(doc->Records().CopyMarkedRecordsTo(dir.File("out.qdt")));
    EXPECT_EQ(IdsIn(dir.File("out.qdt")), std::vector<std::string>{"1"});
    EXPECT_TRUE(doc->Configure().GetSortSettings().readOnly);
    // Configure Sorts on it: a custom sort is kept in memory; a rebuild cannot run, and the
    // language stays.
    SortSettings sorts = doc->Configure().GetSortSettings();
    sorts.customSort = SortSpec();
    sorts.customSort.AddKey({kSortKeyDate, 1});
    EXPECT_NO_THROW(EXPECT_TRUE(doc->Configure().ApplySortSettings(sorts)));
    // Unlike the custom sort, a new language needs the key file rebuilt.
    sorts.languageId = 5;
    // The question is answered with OK, so the false result comes from the file being read-only
    // and not from a cancelled question.
    prompt.Answer({IDOK});
    EXPECT_NO_THROW(EXPECT_FALSE(doc->Configure().ApplySortSettings(sorts)));
    EXPECT_EQ(db().GetLanguageSort().GetLanguage(), 1);
    prompt.Clear();

    // A target open read-only is refused: nothing is written into it.
    DBDocument other;
    other.m_bAutoDelete = false;
    // The target is already open in another document when the copy asks for it, and that document
    // cannot write.
    ASSERT_TRUE(other.OpenFile(dir.File("out.qdt"), kOpenReadOnly));
    other.SetPathName(dir.File("out.qdt"), false);
    EXPECT_FALSE(doc->Records().CopyMarkedRecordsTo(dir.File("out.qdt")));
    other.OnCloseDocument();
    // Still the single record from the first copy.
    EXPECT_EQ(IdsIn(dir.File("out.qdt")), std::vector<std::string>{"1"});
}

// The values of the dialog and the renumbering itself are separate: cancelling the question keeps
// the IDs but not the old values.
TEST_F(CommandsTest, RenumberValuesStayWhenTheQuestionIsCancelled)
{
    AddRecords(2);
    DatabaseCommandDialogs dialogs;
    // Stands in for the dialog. Returning true means it was confirmed; the question that follows
    // is the one that gets cancelled.
    dialogs.renumber = [](RenumberSettings& values) {
        values.start = 500;
        values.increment = 7;
        values.sortCode = 4;
        return true;
    };
    DatabaseDialogsSlot().Install(dialogs);
    // Queued before the command, because the question is asked while the command runs.
    prompt.Answer({IDCANCEL});
    doc->OnCmdMsg(ID_RENUMBER_DATABASE, nullptr);
    DatabaseDialogsSlot().Install(DatabaseCommandDialogs{});
    EXPECT_EQ(IdsHere(), (std::vector<std::string>{"1", "2"}));
    const RenumberSettings kept = doc->Renumber().GetRenumberSettings();
    EXPECT_EQ(kept.start, 500);
    EXPECT_EQ(kept.increment, 7);
    EXPECT_EQ(kept.sortCode, 4);
    // The highest ID is 2 and the increment 7, which gives 9. The new start of 500 plays no part.
    EXPECT_EQ(db().NextRecordId(), "9"); // new records follow the new increment
}

TEST_F(CommandsTest, DuplicateRebuildThatStopsPutsTheOldOptionsBack)
{
    AddRecord(db(), "1", "Same title");
    AddRecord(db(), "2", "Same title");
    AddRecord(db(), "3", "Other");
    db().FlushHeader();
    DuplicateSettings values = doc->Configure().GetDuplicateSettings();
    // With detection switched off there would be no old duplicates whose return could be checked.
    ASSERT_GT(values.options.fieldCount, 0);
    // A copy, not a reference: the live set is rebuilt during the test.
    const RecordSet before = DBDatabaseTestAccess::DuplicateRecords(db());
    EXPECT_EQ(before.Count(), 2);

    // Titles only: records 1 and 2 stay duplicates. Stopped: the old options come back.
    DuplicateSettings titles = values;
    titles.options.fieldCount = 1;
    titles.options.fieldCodes[0] = 254;
    titles.warnWhenSaving = true;
    // Stop in the first progress window only: the rebuild for the old options runs through.
    int windows = 0;
    // Counts the progress windows. The first has windows equal to 0 and is stopped before the
    // rebuild uses it; the second, for the old options, runs normally.
    ProgressSlot().Install([&](int32_t low, int32_t high, unsigned) {
        auto progress = std::make_unique<SilentProgress>(low, high);
        if (windows++ == 0)
            progress->Stop();
        // Names the base type, because the slot expects a ProgressReporter and the local pointer
        // has the derived type.
        return std::unique_ptr<ProgressReporter>(std::move(progress));
    });
    view.hints.clear();
    EXPECT_FALSE(doc->Configure().ApplyDuplicateSettings(titles));
    // Removes the function that counts in a local variable, and lets the later rebuilds run with
    // the usual progress.
    ProgressSlot().Install(FoundationHeadlessServices().progress);
    // One window for the stopped rebuild and one for the rebuild that restores the old options.
    EXPECT_EQ(windows, 2);
    EXPECT_FALSE(db().GetIndexes().GetDuplicateOptions().IsDifferent(values.options));
    EXPECT_TRUE(DBDatabaseTestAccess::DuplicateRecords(db()).IsEqual(before));
    EXPECT_EQ(ShownTexts().back(),
              "The duplicates could not be updated. The previous duplicate settings have been "
              "restored.");
    // The two rebuilds lead to one hint, sent for the command as a whole.
    EXPECT_EQ(view.hints, std::vector<uint32_t>{kHintDuplicatesChanged});
    EXPECT_TRUE(
        doc->Configure().GetDuplicateSettings().warnWhenSaving); // the check boxes are settings

    // No fields: detection off, the index and the set emptied.
    DuplicateSettings off = values;
    off.options.fieldCount = 0;
    EXPECT_TRUE(doc->Configure().ApplyDuplicateSettings(off));
    EXPECT_EQ(DBDatabaseTestAccess::DuplicateRecords(db()).Count(), 0);
    // The same settings that were stopped before now run through, and records 1 and 2 share a
    // title, so the set holds 2 again.
    EXPECT_TRUE(doc->Configure().ApplyDuplicateSettings(titles));
    EXPECT_EQ(DBDatabaseTestAccess::DuplicateRecords(db()).Count(), 2);
}

TEST_F(CommandsTest, ConfigureSortsStoresAnUnbuiltCustomSortWithoutAsking)
{
    AddRecords(3);
    SortSettings values = doc->Configure().GetSortSettings();
    // The condition for the whole test: sort 7 has no maintained index, so changing its keys
    // leaves nothing to rebuild and nothing to ask.
    ASSERT_EQ(db().GetIndexes().GetSortSpec(7).maintained, 0);
    values.customSort = SortSpec();
    values.customSort.AddKey({kSortKeyTitle, 1});
    view.hints.clear();
    EXPECT_TRUE(doc->Configure().ApplySortSettings(values));
    EXPECT_TRUE(prompt.Shown().empty());
    EXPECT_TRUE(db().GetIndexes().GetSortSpec(7).IsEqual(values.customSort));
    // Storing the keys must not switch on the upkeep of the index.
    EXPECT_EQ(db().GetIndexes().GetSortSpec(7).maintained, 0);
    EXPECT_EQ(view.hints, std::vector<uint32_t>{kHintSortIndexesChanged});
}

TEST_F(CommandsTest, ConfigureSortsCancelledOrFailedLeavesStopListsAndLanguage)
{
    AddRecords(3);
    const SortSettings before = doc->Configure().GetSortSettings();
    // Both a stop word and the language change, so a partial return to the old values would show
    // in one of the checks.
    SortSettings values = before;
    values.genericStops.Add("der");
    values.languageId = 5;

    // Cancelling is not a failure: the result is true although the stop lists stay as they were.
    prompt.Answer({IDCANCEL});
    EXPECT_TRUE(doc->Configure().ApplySortSettings(values));
    EXPECT_TRUE(StringArraysEqual(db().GetGenericStopList(), before.genericStops));

    // The key-file rebuild is stopped: the previous key file and values come back together.
    {
        // Limited to this block, so that the last attempt below is not stopped as well.
        ScriptedProgressFactory progress;
        progress.stopAtUpdate = 2;
        prompt.Answer({IDOK});
        EXPECT_FALSE(doc->Configure().ApplySortSettings(values));
    }
    EXPECT_TRUE(StringArraysEqual(db().GetGenericStopList(), before.genericStops));
    EXPECT_EQ(db().GetLanguageSort().GetLanguage(), before.languageId);
    // Three entries for three records show that the index of the previous key file is whole again
    // after the stopped rebuild.
    EXPECT_EQ(DBDatabaseTestAccess::Indexes(db()).GetSortIndex(0).Header().itemCount, 3u);
    EXPECT_EQ(ShownTexts().back(), "The database could not be updated. The previous stop lists "
                                   "and sort language have been restored.");

    // The same values are applied a third time, now without a stop, which shows that the failed
    // attempt left the database usable.
    prompt.Answer({IDOK});
    EXPECT_TRUE(doc->Configure().ApplySortSettings(values));
    EXPECT_EQ(db().GetLanguageSort().GetLanguage(), 5);
    EXPECT_TRUE(StringArraysEqual(db().GetGenericStopList(), values.genericStops));
    EXPECT_EQ(DBDatabaseTestAccess::Indexes(db()).GetSortIndex(0).Header().itemCount, 3u);
}

TEST_F(CommandsTest, SortIndexReadinessFollowsTheSmallSetRule)
{
    const auto n = AddRecords(30);
    RecordSet few = SetOf({n[0], n[1]});
    // 2 of 30: quotient 15 > 10, small.
    EXPECT_TRUE(doc->Sorts().IsSortIndexReady(4, few));
    // All 30 records give a quotient of 1, so the set is not small and sort 4 has no index ready
    // for it.
    EXPECT_FALSE(doc->Sorts().IsSortIndexReady(4, db().GetAllRecords()));
    EXPECT_FALSE(doc->Sorts().IsSortIndexReady(4, RecordSet()));
    EXPECT_TRUE(doc->Sorts().IsSortIndexReady(0, db().GetAllRecords())); // maintained
    RecordSet third;
    for (int i = 0; i < 10; ++i)
        third.Add(n[i]);
    // 30 / 10 gives 3, which fails the quotient test, so the answer rests on the number of records
    // alone.
    EXPECT_TRUE(doc->Sorts().IsSortIndexReady(4, third)); // under 250 records
    SortedRecordList* list = doc->Sorts().GetSortIndex(4, few);
    ASSERT_NE(list, nullptr);
    // A small set gets a list of its own. The database's index for sort 4 is not touched.
    EXPECT_NE(list, &DBDatabaseTestAccess::Indexes(db()).GetSortIndex(4));
    list->AddRef();
    list->Release();
    // For the whole database the result is the database's own index object, so the addresses are
    // equal.
    EXPECT_EQ(doc->Sorts().GetSortIndex(4, db().GetAllRecords()),
              &DBDatabaseTestAccess::Indexes(db()).GetSortIndex(4));
}

// Records whose record-ID order and title order are reversed: renumbering by title makes
// every record take an ID another one holds.
struct RenumberTest : CommandsTest {
    // The title letter falls as the ID rises: ID 1 gets "y" and ID 6 gets "t". The letters last
    // for 25 records, down to "a".
    void AddReversed(int count)
    {
        for (int i = 1; i <= count; ++i)
            AddRecord(db(), std::to_string(i), "Title " + std::string(1, char('z' - i)));
        db().FlushHeader();
    }
    void Use(int64_t start, int64_t increment, int sortCode)
    {
        // Starts from the current settings, so only the three values given here change.
        RenumberSettings values = doc->Renumber().GetRenumberSettings();
        values.start = start;
        values.increment = increment;
        values.sortCode = sortCode;
        doc->Renumber().SetRenumberSettings(values);
    }
    // Compares identities and not the text, so two spellings of one record ID count as shared.
    static bool Unique(const std::vector<std::string>& ids)
    {
        std::set<std::string> seen;
        for (const auto& id : ids)
            if (!seen.insert(RecordIdIdentity(id)).second)
                return false;
        return true;
    }
};

TEST_F(RenumberTest, RecordIdOrderGivesConsecutiveIdsAndNewRecordsFollow)
{
    // Added out of order, so the record numbers and the IDs sort differently. IdsHere lists by
    // record number, and the record that had 30 comes first with the highest new ID, 3.
    for (const char* id : {"30", "10", "20"})
        AddRecord(db(), id);
    db().FlushHeader();
    Use(1, 1, 0);
    EXPECT_TRUE(doc->Renumber().RenumberDatabase());
    EXPECT_EQ(IdsHere(), (std::vector<std::string>{"3", "1", "2"}));

    Use(100, 5, 0);
    EXPECT_TRUE(doc->Renumber().RenumberDatabase());
    EXPECT_EQ(IdsHere(), (std::vector<std::string>{"110", "100", "105"}));
    // The last ID given is 110 and the increment 5, so the next new record gets 115.
    EXPECT_EQ(db().NextRecordId(), "115");
    EXPECT_EQ(view.hints.back(), kHintRecordsChanged);
}

TEST_F(RenumberTest, OrdersThatSwapIdsNeverShareOne)
{
    AddReversed(6);
    Use(1, 1, 4); // title order: the record with ID 6 first
    EXPECT_TRUE(doc->Renumber().RenumberDatabase());
    EXPECT_EQ(IdsHere(), (std::vector<std::string>{"6", "5", "4", "3", "2", "1"}));

    // Stops the pass at each of the first six updates. The database is not reset in between, so
    // each round starts from whatever IDs the stopped one left.
    for (int stopAt = 1; stopAt <= 6; ++stopAt) {
        ScriptedProgressFactory progress;
        progress.stopAtUpdate = stopAt;
        // Alternates between title order and record-ID order, so that the rounds do not all ask
        // for the same numbering.
        Use(1, 1, stopAt % 2 == 0 ? 0 : 4);
        // The result is not checked, because only the uniqueness of the IDs matters after a stop.
        doc->Renumber().RenumberDatabase();
        EXPECT_TRUE(Unique(IdsHere())) << stopAt;
    }
}

TEST_F(RenumberTest, ValuesOutOfRangeAreRefusedBeforeAnyChange)
{
    AddRecords(3);
    struct Case {
        int64_t start, increment;
        const char* message;
    };
    // The last of three records gets start + 2 x increment. In the first case that is 2147483640 +
    // 8 = 2147483648, one above the limit.
    const Case cases[] = {
        {2147483640, 4,
         "The database cannot be renumbered with these values: the last record "
         "would get a record id above 2147483647. Choose a smaller starting "
         "number or increment."},
        {1, 0, "The increment must be a number from 1 to 10000."},
        {1, 10001, "The increment must be a number from 1 to 10000."},
        {-1, 1, "The starting record id must be a number from 0 to 2147483647."},
    };
    for (const Case& c : cases) {
        prompt.Clear();
        // Storing such values is not refused; the check happens when the renumbering starts.
        Use(c.start, c.increment, 0);
        EXPECT_FALSE(doc->Renumber().RenumberDatabase());
        EXPECT_EQ(ShownTexts(), std::vector<std::string>{c.message});
        EXPECT_EQ(IdsHere(), (std::vector<std::string>{"1", "2", "3"}));
    }
    // The bound itself is allowed: 2147483639 + 4 x 2 = 2147483647.
    Use(2147483639, 4, 0);
    EXPECT_TRUE(doc->Renumber().RenumberDatabase());
}

TEST(CheckNumberingTest, SixtyFourBitBound)
{
    // The last ID is 10000 x 214748 = 2147480000, just under the limit. One more record makes it
    // 2147490000.
    EXPECT_EQ(CheckNumbering(0, 10000, 214749), NumberingCheck::ok);
    EXPECT_EQ(CheckNumbering(0, 10000, 214750), NumberingCheck::overflow);
    // 32-bit arithmetic would wrap here and let it pass.
    EXPECT_EQ(CheckNumbering(1, 10000, 500000), NumberingCheck::overflow);
    // With a single record the increment is never added, so the start itself may be the highest
    // number.
    EXPECT_EQ(CheckNumbering(kMaxRecordIdNumber, 1, 1), NumberingCheck::ok);
    // A start beyond the limit is reported as a bad start and not as an overflow.
    EXPECT_EQ(CheckNumbering(kMaxRecordIdNumber + 1, 1, 1), NumberingCheck::badStart);
}

// Plays the planned steps on a list of IDs and checks the state after each one, as if the pass
// could stop there.
TEST(RenumberPlanTest, RingsStepAsideThroughATemporaryId)
{
    struct Case {
        std::vector<std::string> current;
        int64_t start, increment;
    };
    // The IDs are listed in the new order, so entry i must end with start + i x increment. In the
    // first case each record wants the ID the other holds, so neither can move first without a
    // temporary ID.
    const Case cases[] = {
        {{"2", "1"}, 1, 1},           {{"3", "1", "2", "9"}, 1, 1}, {{"010", "5", "1", "R"}, 1, 4},
        {{"4", "4", "2", "1"}, 1, 1}, // a shared ID before renumbering
        {{"RENUM1", "2", "1"}, 1, 1},
    };
    for (const Case& c : cases) {
        const auto steps = PlanRenumbering(c.current, c.start, c.increment);
        std::vector<std::string> ids = c.current;
        std::vector<int> finals(ids.size(), 0);
        for (const RenumberStep& step : steps) {
            ids[step.record] = step.id;
            // Adds 1 for a step that gives the final ID and 0 for one that gives a temporary ID.
            finals[step.record] += step.finalId;
            std::set<std::string> seen;
            size_t distinctHolders = 0;
            // Adds 1 only when the identity was not seen before. The case with two records "4"
            // starts with three distinct IDs among four records.
            for (const auto& id : ids)
                distinctHolders += seen.insert(RecordIdIdentity(id)).second;
            // A step never makes a record share an ID that was not shared before the pass.
            EXPECT_GE(distinctHolders, ids.size() - 1) << step.id;
            // The ID just given, temporary or final, must belong to one record only.
            EXPECT_EQ(std::count(ids.begin(), ids.end(), step.id), 1) << step.id;
        }
        for (size_t i = 0; i < ids.size(); ++i) {
            EXPECT_EQ(ids[i], std::to_string(c.start + c.increment * static_cast<int64_t>(i)));
            // Each record gets one final step, even one that already has its ID, such as "5" in
            // the third case: 1 + 4 x 1 = 5.
            EXPECT_EQ(finals[i], 1);
        }
        // Once the plan is complete, stopping must be allowed.
        EXPECT_TRUE(steps.back().safeAfter);
    }
}

} // namespace
} // namespace qx
