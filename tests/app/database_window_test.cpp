// The database window's logic without windows: command routing over the tab's views, the
// record list commands over a document and a list of plain values, Open File/URL and Go To.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>

#include "app/database_window/command_view_list.h"
#include "app/database_window/database_window_ids.h"
#include "app/database_window/go_to_record.h"
#include "app/database_window/record_list_commands.h"
#include "app/open_paths.h"
#include "database/document_sorts.h"
#include "database/index/sort_key_names.h"
#include "database/key_file_rebuild.h"
#include "database/record.h"
#include "database/record_address.h"
#include "platform/docview/view.h"
#include "resources/command_ids.h"
#include "resources/strings_database_window.h"
#include "tests/database/db_document_fixture.h"

namespace qx::test {
namespace {

// --- Routing

struct CommandView : CView {
    // The handler writes the view's name to a log shared by the views of a test, which shows who
    // answered a command and in what order. The log is captured by reference and must outlive the
    // view.
    CommandView(std::string name, std::vector<std::string>& log, unsigned handles) : m_name(name)
    {
        OnCommand(handles, [this, &log] { log.push_back(m_name); });
    }
    std::string m_name;
};

// Adding returns the view's position. A view already listed keeps its old one, so the second add
// of `a` gives 0 again and no third entry appears.
TEST(CommandViewListTest, KeepsEachViewOnceAndRemovesTheFirst)
{
    std::vector<std::string> log;
    CommandView a("a", log, 1), b("b", log, 1);
    CommandViewList list;
    EXPECT_EQ(list.AddCommandView(&a), 0);
    EXPECT_EQ(list.AddCommandView(&b), 1);
    EXPECT_EQ(list.AddCommandView(&a), 0);
    list.RemoveCommandView(&a);
    list.RemoveCommandView(&a); // absent: ignored
    EXPECT_EQ(list.GetViews(), std::vector<CView*>{&b});
}

// `list1` and `other` both handle 10, but only `search` and `list1` are listed. The log therefore
// tells whether the active view was asked before the listed ones: "other" must appear and "list"
// must not. Commands that nobody handles leave no entry.
TEST(CommandViewListTest, ActiveViewFirstThenTheOthersInOrder)
{
    std::vector<std::string> log;
    CommandView list1("list", log, 10), search("search", log, 20), other("other", log, 10);
    CommandViewList views;
    views.AddCommandView(&search);
    views.AddCommandView(&list1);

    // The search view's command reaches it while the list is active.
    EXPECT_TRUE(views.Route(&list1, 20, nullptr, false));
    // The active view answers first, even when it is not listed.
    EXPECT_TRUE(views.Route(&other, 10, nullptr, false));
    // Nobody handles 30; once removed, the search view no longer gets its command.
    EXPECT_FALSE(views.Route(&list1, 30, nullptr, false));
    views.RemoveCommandView(&search);
    EXPECT_FALSE(views.Route(&list1, 20, nullptr, false));
    EXPECT_EQ(log, (std::vector<std::string>{"search", "other"}));
}

// Tabs count from 0. From the last of two tabs, next wraps to 0; from tab 0 of six, previous wraps
// to 5; a single tab leads back to itself.
TEST(CommandViewListTest, TabCyclingWrapsAtBothEnds)
{
    EXPECT_EQ(NextTabIndex(1, 2), 0);
    EXPECT_EQ(NextTabIndex(0, 2), 1);
    EXPECT_EQ(PreviousTabIndex(0, 6), 5);
    EXPECT_EQ(PreviousTabIndex(3, 6), 2);
    EXPECT_EQ(NextTabIndex(0, 1), 0);
}

// --- Enable rules

TEST(RecordListEnableTest, RulesOfTheCommands)
{
    struct Case {
        unsigned id;
        // Rows with six values leave the last fact, busy, at its default.
        RecordListFacts facts; // list, selection, current row, writable, marked, editor, busy
        bool enabled;
    };
    // Many rows differ from a neighbour in one fact, which isolates the rule. ID_FIRST_RECORD is
    // off on row 0 and on on row 1; ID_NEXT_MARKED is off on row 4 of five and on on row 3.
    // Marking needs neither a writable database nor an idle one, while deleting needs both. A sort
    // order can be chosen even for an empty list.
    const Case cases[] = {
        {ID_MARK_HIGHLIGHTED, {5, 0, 0, true, false, true}, false},
        {ID_MARK_HIGHLIGHTED, {5, 1, 0, false, false, false}, true},
        {ID_MARK_LIST, {0, 0, -1, true, false, true}, false},
        {ID_DELETE_RECORD, {5, 2, 0, false, false, true}, false}, // read-only
        {ID_EDIT_CLEAR, {5, 2, 0, true, false, true}, true},
        {ID_EDIT_CLEAR, {5, 2, 0, true, false, true, true}, false},    // a record pass runs
        {ID_DELETE_RECORD, {5, 2, 0, true, false, true, true}, false}, // a record pass runs
        {ID_MARK_HIGHLIGHTED, {5, 2, 0, true, false, true, true}, true},
        {ID_EDIT_RECORD, {5, 1, 0, true, false, false}, false}, // no record editor
        {ID_OPEN_FILE_URL, {5, 2, 0, true, false, true}, false},
        {ID_OPEN_FILE_URL, {5, 1, 0, true, false, true}, true},
        {ID_FIND_RECORD, {1, 1, 0, true, false, true}, false},
        {ID_FIRST_RECORD, {5, 1, 0, true, true, true}, false},
        {ID_FIRST_RECORD, {5, 1, 1, true, true, true}, true},
        {ID_FIRST_MARKED, {5, 1, 3, true, false, true}, false}, // nothing in the list marked
        {ID_NEXT_RECORD, {5, 1, 4, true, true, true}, false},   // on the last row
        {ID_NEXT_MARKED, {5, 1, 4, true, true, true}, false},
        {ID_NEXT_MARKED, {5, 1, 3, true, true, true}, true},
        {ID_LAST_RECORD, {5, 1, -1, true, true, true}, false}, // no current row
        {ID_PREVIOUS_MARKED, {5, 1, 2, true, true, true}, true},
        {ID_SORT_FIRST + 3, {0, 0, -1, false, false, false}, true},
        {ID_NEXT_TAB, {5, 1, 1, true, true, true}, false}, // not a list command
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsRecordListCommandEnabled(c.id, c.facts), c.enabled) << c.id;
}

// --- The commands over a document

// A list of the document's records in record-number order: rows are positions in `rows`.
struct FakeList : RecordListPort {
    explicit FakeList(DBDocument& document) : doc(document) {}
    // Replaces the rows and the record set together so that they describe the same records. The
    // selection and the current row stay as they were, so a test that needs others must set them
    // itself.
    void Show(const std::vector<int32_t>& numbers)
    {
        rows = numbers;
        list.Clear();
        for (int32_t n : numbers)
            list.Add(n);
    }
    const RecordSet& GetListSet() const override { return list; }
    const RecordSet& GetSelection() const override { return selection; }
    int32_t GetRowCount() const override { return static_cast<int32_t>(rows.size()); }
    int32_t GetCurrentRow() const override { return current; }
    unsigned GetSortOrder() const override { return order; }
    bool IsAscending() const override { return ascending; }
    void SetOrder(unsigned n, bool up) override
    {
        order = n;
        ascending = up;
    }
    // Leaves exactly one record selected, the one on the new row. The row must lie inside the
    // list, since it is used as an index without a check.
    void MoveToRow(int32_t row) override
    {
        current = row;
        selection.Clear();
        selection.Add(rows[static_cast<size_t>(row)]);
    }
    // Searches from an end of the list, or from the neighbour of the current row, which is itself
    // never tested for next and previous. With five rows, marks on 1 and 3 and row 3 current, next
    // starts at 4 and returns -1, while previous starts at 2 and returns 1.
    int32_t FindMarkedRow(MarkedStep step) override
    {
        const RecordSet& marked = doc.GetDatabase().GetMarkedRecords();
        const auto count = static_cast<int32_t>(rows.size());
        const bool forward = step == MarkedStep::first || step == MarkedStep::next;
        int32_t row = step == MarkedStep::first  ? 0
                      : step == MarkedStep::last ? count - 1
                      : forward                  ? current + 1
                                                 : current - 1;
        // Both bounds are checked before the first access because the start can already be
        // outside: in an empty list, first starts at 0 with a count of 0 and last starts at -1.
        for (; row >= 0 && row < count; row += forward ? 1 : -1)
            if (marked.Contains(rows[static_cast<size_t>(row)]))
                return row;
        return -1;
    }
    void SelectAll() override { selection = list; }
    // Counts the calls, so a test sees that Go To was asked for without a dialog.
    void GoTo() override { ++goTos; }
    bool IsCtrlHeld() const override { return ctrl; }

    DBDocument& doc;
    std::vector<int32_t> rows;
    RecordSet list, selection;
    int32_t current = 0;
    unsigned order = 1;
    bool ascending = true;
    bool ctrl = false;
    int goTos = 0;
};

// Joins the commands to a document of five records, the fake list, a view that collects update
// hints and a launcher that only notes what it would start. Tests speak of rows 0 to 4, and
// `numbers` turns such a row into its record number.
struct RecordListCommandsTest : DocumentFixture {
    RecordListCommandsTest()
    {
        numbers = AddRecords(5);
        list.Show(numbers);
        doc->AddView(&hints);
    }
    ~RecordListCommandsTest() override
    {
        // The hint view is a member here and is destroyed before the base fixture and its
        // document, so the document must let go of it first.
        doc->RemoveView(&hints);
        // A test may have put its own build function into the slot; this restores the real one for
        // the tests that run afterwards.
        SortIndexBuildSlot().Install(RunSortIndexBuild);
    }
    // Replaces the whole selection, whereas Mark below only adds to the marks already set.
    void Select(std::initializer_list<int> rows)
    {
        list.selection.Clear();
        for (int row : rows)
            list.selection.Add(numbers[static_cast<size_t>(row)]);
    }
    void Mark(std::initializer_list<int> rows)
    {
        for (int row : rows)
            db().MarkRecord(numbers[static_cast<size_t>(row)]);
    }
    bool IsMarked(int row) { return db().GetMarkedRecords().Contains(numbers[size_t(row)]); }
    bool Run(unsigned id) { return commands.OnCmdMsg(id, nullptr); }
    // Asks the same command object that Run uses for the state of a menu item or pane, so
    // enabling, check mark and text can be read from the result.
    CCmdUI Update(unsigned id)
    {
        CCmdUI ui(id);
        ui.DoUpdate(commands);
        return ui;
    }

    struct HintView : CView {
        void OnUpdate(CView*, uint32_t hint, CObject*) override { received.push_back(hint); }
        std::vector<uint32_t> received;
    } hints;
    std::vector<int32_t> numbers;
    FakeList list{*doc};
    std::vector<std::vector<std::string>> launched;
    // Built from `list`, and its launcher writes to `launched`, so both are declared before it.
    // The launcher reports success each time.
    DBRecordListCommands commands{*doc, list, [this](const std::vector<std::string>& argv) {
                                      launched.push_back(argv);
                                      return true;
                                  }};
};

// Row 1 starts marked and row 2 does not. A mixed selection is first marked as a whole; only when
// all its records are marked does the next toggle unmark them. Each run sends one hint, however
// many records it changes.
TEST_F(RecordListCommandsTest, ToggleSelectedMarksMarksAllThenUnmarksAll)
{
    Mark({1});
    Select({1, 2});
    Run(ID_TOGGLE_SELECTED_MARKS);
    EXPECT_TRUE(IsMarked(1) && IsMarked(2));
    Run(ID_TOGGLE_SELECTED_MARKS);
    EXPECT_FALSE(IsMarked(1) || IsMarked(2));
    EXPECT_EQ(hints.received,
              (std::vector<uint32_t>{kHintMarkedSetChanged, kHintMarkedSetChanged}));
}

// Row 0 is marked but not highlighted, and row 4 is highlighted but not marked, so neither may
// change. Marking the list afterwards ignores the highlight and brings the marks to all five
// records.
TEST_F(RecordListCommandsTest, UnmarkRemovesOnlyTheHighlightedMarks)
{
    Mark({0, 3});
    Select({3, 4});
    Run(ID_UNMARK_HIGHLIGHTED);
    EXPECT_TRUE(IsMarked(0));
    EXPECT_FALSE(IsMarked(3));
    EXPECT_FALSE(IsMarked(4)); // was not marked and is not marked now
    Run(ID_MARK_LIST);
    EXPECT_EQ(db().GetMarkedRecords().Count(), 5);
    EXPECT_EQ(hints.received, std::vector<uint32_t>(2, kHintMarkedSetChanged));
}

TEST_F(RecordListCommandsTest, MarksOfANonEmptySelectionOnly)
{
    Run(ID_MARK_HIGHLIGHTED); // nothing highlighted: disabled, nothing happens
    EXPECT_EQ(db().GetMarkedRecords().Count(), 0);
    EXPECT_FALSE(Update(ID_MARK_HIGHLIGHTED).m_bEnabled);
    EXPECT_TRUE(hints.received.empty());
}

// Two command IDs lead to the same deletion. The first run is cancelled and leaves records and
// selection alone, so the second run can confirm the same two rows.
TEST_F(RecordListCommandsTest, DeleteAsksWithTheCountAndDeletesTheHighlightedRecords)
{
    ScriptedProgressFactory progress;
    Select({1, 3});
    prompt.Answer({IDCANCEL});
    Run(ID_DELETE_RECORD);
    EXPECT_EQ(db().GetAllRecords().Count(), 5);
    ASSERT_EQ(prompt.Shown().size(), 1u);
    EXPECT_EQ(prompt.Shown()[0].text, "Are you sure you want to delete the 2 highlighted records?");

    prompt.Answer({IDOK});
    Run(ID_EDIT_CLEAR);
    EXPECT_EQ(db().GetAllRecords().Count(), 3);
    EXPECT_FALSE(db().GetAllRecords().Contains(numbers[1]));
    EXPECT_FALSE(db().GetAllRecords().Contains(numbers[3]));
    // One range after two runs shows that the cancelled one never reached the progress display.
    ASSERT_EQ(progress.ranges.size(), 1u);
    EXPECT_EQ(progress.ranges[0].titleId, IDS_DELETING_HIGHLIGHTED);
    EXPECT_EQ(hints.received.back(), kHintRecordsChanged);
}

// The stop comes at the second update, when one of three records is already gone, so four of five
// remain. The call returns false, yet the hint is still sent because the database has changed and
// the views must follow.
TEST_F(RecordListCommandsTest, DeleteOfOneRecordAndStopPartWay)
{
    ScriptedProgressFactory progress;
    progress.stopAtUpdate = 2;
    Select({0, 1, 2});
    prompt.Answer({IDOK});
    EXPECT_FALSE(commands.DeleteHighlighted());
    EXPECT_EQ(db().GetAllRecords().Count(), 4); // the first went, then Stop
    EXPECT_EQ(hints.received.back(), kHintRecordsChanged);

    // Zero switches the scripted stop off. Row 4 is still there, since the stopped run removed
    // only the first record.
    progress.stopAtUpdate = 0;
    Select({4});
    prompt.Answer({IDOK});
    EXPECT_TRUE(commands.DeleteHighlighted());
    EXPECT_EQ(prompt.Shown().back().text,
              "Are you sure you want to delete the one highlighted record?");
}

TEST_F(RecordListCommandsTest, NavigationMovesAndTheGoToFormsFollowCtrl)
{
    Mark({1, 3});
    list.MoveToRow(4);
    Run(ID_GO_FIRST_RECORD);
    EXPECT_EQ(list.current, 0);
    list.MoveToRow(4);
    list.ctrl = true; // Go to First with Ctrl held: First Marked
    Run(ID_GO_FIRST_RECORD);
    EXPECT_EQ(list.current, 1);
    Run(ID_GO_NEXT_RECORD);
    EXPECT_EQ(list.current, 3);
    list.ctrl = false;
    // The enable rule knows only that the list holds a mark and that row 3 is not the last, so the
    // command does run. FindMarkedRow then returns -1, which must not reach MoveToRow, where it
    // would be used as an index.
    Run(ID_NEXT_MARKED); // none after row 3: stays
    EXPECT_EQ(list.current, 3);
    Run(ID_LAST_RECORD);
    EXPECT_EQ(list.current, 4);
    EXPECT_FALSE(Update(ID_NEXT_MARKED).m_bEnabled); // disabled on the last row
    Run(ID_PREVIOUS_MARKED);
    EXPECT_EQ(list.current, 3);
    Run(ID_FIND_RECORD);
    EXPECT_EQ(list.goTos, 1);
}

TEST_F(RecordListCommandsTest, SortOrderIsPreparedThenShownAndKept)
{
    // The order is the distance from ID_SORT_FIRST, so this chooses order 4. It must arrive in the
    // list on screen and in the database's numbering, and only its own menu item is checked.
    Run(ID_SORT_FIRST + 4);
    EXPECT_EQ(list.order, 4u);
    EXPECT_EQ(db().GetNumbering().currentSortIndex, 4);
    EXPECT_EQ(Update(ID_SORT_FIRST + 4).m_nCheck, 1);
    EXPECT_EQ(Update(ID_SORT_FIRST + 1).m_nCheck, 0);

    // An order that cannot be prepared (the build stopped) changes nothing.
    SortIndexBuildSlot().Install([](DBDatabase&, const RecordSet&, unsigned) { return false; });
    EXPECT_FALSE(commands.ChooseSortOrder(5));
    EXPECT_EQ(list.order, 4u);
    EXPECT_EQ(db().GetNumbering().currentSortIndex, 4);

    // The direction is stored apart from the order, as 0 in the numbering when descending.
    Run(ID_SORT_DESCENDING);
    EXPECT_FALSE(list.ascending);
    EXPECT_EQ(db().GetNumbering().ascending, 0);
    EXPECT_EQ(Update(ID_SORT_DESCENDING).m_nCheck, 1);
}

TEST_F(RecordListCommandsTest, StatusPanesShowOrderAndCounts)
{
    Mark({0, 2});
    // Shows three of the five records so that the list count and the database count differ. The
    // order named below is 1, the fake list's starting value.
    list.Show({numbers[0], numbers[1], numbers[2]});
    EXPECT_EQ(Update(ID_PANE_SORT_ORDER).m_strText, "Author/Title/Date (Ascending)");
    EXPECT_EQ(Update(ID_PANE_LIST_COUNT).m_strText, "3 Records in List");
    EXPECT_EQ(Update(ID_PANE_MARKED_COUNT).m_strText, "2 Records Marked");
    EXPECT_EQ(Update(ID_PANE_DATABASE_COUNT).m_strText, "5 Records in Database");
    list.ascending = false;
    EXPECT_EQ(commands.SortPaneText(), "Author/Title/Date (Descending)");
}

TEST_F(RecordListCommandsTest, OpenFileOrUrlReadsTheFieldOfTheHighlightedRecord)
{
    DBRecord record;
    // The record is read before one field is set, so the update writes its other fields back as
    // they were.
    db().ReadRecord(record, numbers[2]);
    record.SetField(kUrlFieldCode, CStyledString("12345678"));
    db().UpdateRecord(record);
    Select({2});
    Run(ID_OPEN_FILE_URL);
    ASSERT_EQ(launched.size(), 1u);
    // A bare number in the field is enough: it is turned into an https address that contains it,
    // and that address is the opener's only tested argument.
    EXPECT_EQ(launched[0][0], "xdg-open");
    EXPECT_NE(launched[0][1].find("12345678"), std::string::npos);
    EXPECT_EQ(launched[0][1].rfind("https://", 0), 0u);

    Select({1}); // no address
    Run(ID_OPEN_FILE_URL);
    // Still one launch, so the record without an address started nothing.
    EXPECT_EQ(launched.size(), 1u);
    EXPECT_EQ(prompt.Shown().back().text,
              "The highlighted record does not have a valid URL in the Storage Location/URL "
              "field.");
}

// --- Open File/URL

TEST(RecordAddressTest, WhatATextNames)
{
    TempDir dir;
    const std::filesystem::path base = dir.Path();
    // The name has no extension, so it gives no sign of being a program. In contrast, setup.SH and
    // notes.py in the table are never created and are judged by extension alone.
    const auto program = dir.File("tool");
    std::ofstream(program) << "#!/bin/sh\n";
    ::chmod(program.c_str(), 0755);
    std::ofstream(dir.File("paper.pdf")) << "%PDF";
    // Links named like documents that lead to a launcher, and the other way round.
    std::ofstream(dir.File("x.desktop")) << "[Desktop Entry]\nExec=sh\n";
    // A link is runnable when either its own name or the file it leads to is a launcher. The
    // target stays the path of the link, not of the file behind it.
    std::filesystem::create_symlink(dir.File("x.desktop"), dir.File("readme.pdf"));
    std::filesystem::create_symlink(dir.File("paper.pdf"), dir.File("paper.desktop"));

    struct Case {
        std::string text;
        AddressPlan::Kind kind;
        std::string target;
    };
    const std::string b = base.string();
    // Only the first line counts, trimmed at its ends but not inside. Schemes and extensions match
    // in either case. Escapes in a mail field name are decoded before the comparison: %61 is "a",
    // so ATT%61chment counts as an attachment, yet the target keeps the text as written. File
    // addresses are decoded in the target, so paper%2Epdf becomes paper.pdf. Relative names are
    // joined to the base folder.
    const Case cases[] = {
        {"", AddressPlan::none, ""},
        {"  \t ", AddressPlan::none, ""},
        {" http://example.org/a b \r\nsecond line", AddressPlan::web, "http://example.org/a b"},
        {"HTTPS://example.org", AddressPlan::web, "HTTPS://example.org"},
        {"mailto:someone@example.org", AddressPlan::web, "mailto:someone@example.org"},
        {"mailto:a@example.org?subject=Attachments&body=x", AddressPlan::web,
         "mailto:a@example.org?subject=Attachments&body=x"},
        // A file of this computer attached to the message, however the field is written.
        {"mailto:a@example.org?attach=/home/ann/.ssh/id_rsa", AddressPlan::mailAttachment,
         "mailto:a@example.org?attach=/home/ann/.ssh/id_rsa"},
        {"MAILTO:a@example.org?subject=x&ATT%61chment=file:///etc/passwd",
         AddressPlan::mailAttachment,
         "MAILTO:a@example.org?subject=x&ATT%61chment=file:///etc/passwd"},
        {"WWW.example.org/p", AddressPlan::web, "http://WWW.example.org/p"},
        {"paper.pdf", AddressPlan::localFile, b + "/paper.pdf"},
        {"file://" + b + "/paper%2Epdf", AddressPlan::localFile, b + "/paper.pdf"},
        {"file://otherhost/x.pdf", AddressPlan::none, ""},
        {"file:///tmp/a%0Ab", AddressPlan::none, ""}, // an escaped line feed
        {"-x", AddressPlan::localFile, b + "/-x"},    // never an option of the opener
        {"tool", AddressPlan::runnable, b + "/tool"},
        {"/usr/share/applications/Run.DESKTOP", AddressPlan::runnable,
         "/usr/share/applications/Run.DESKTOP"},
        {"javascript:alert(1)", AddressPlan::runnable, "javascript:alert(1)"},
        {"setup.SH", AddressPlan::runnable, b + "/setup.SH"}, // run by extension, bit or not
        {"notes.py", AddressPlan::runnable, b + "/notes.py"},
        // Installers, however they are named in case.
        {"setup.MSI", AddressPlan::runnable, b + "/setup.MSI"},
        {"app.jnlp", AddressPlan::runnable, b + "/app.jnlp"},
        {"/tmp/tool_1.0_amd64.deb", AddressPlan::runnable, "/tmp/tool_1.0_amd64.deb"},
        {"readme.pdf", AddressPlan::runnable, b + "/readme.pdf"},
        {"file://" + b + "/readme.pdf", AddressPlan::runnable, b + "/readme.pdf"},
        {"paper.desktop", AddressPlan::runnable, b + "/paper.desktop"},
        {"a\x01z", AddressPlan::none, ""},
    };
    for (const Case& c : cases) {
        const AddressPlan plan = PlanAddress(c.text, base);
        EXPECT_EQ(plan.kind, c.kind) << c.text;
        EXPECT_EQ(plan.target, c.target) << c.text;
    }
    const AddressPlan pubMed = PlanAddress(" 1234567890 ", base);
    EXPECT_EQ(pubMed.kind, AddressPlan::web);
    // Searching backwards from position 0 tests for a prefix. Only the start of the address and
    // the number in it are fixed here.
    EXPECT_EQ(pubMed.target.rfind(kPubMedHost, 0), 0u);
    EXPECT_NE(pubMed.target.find("1234567890"), std::string::npos);
}

TEST(RecordAddressTest, AsksBeforeRunningAndReportsAFailedStart)
{
    ScriptedPrompt prompt;
    std::vector<std::vector<std::string>> launched;
    bool starts = true;
    // Notes the arguments even when the start is to fail; `starts` decides the answer, so one
    // launcher serves both cases.
    const AddressLauncher launch = [&](const std::vector<std::string>& argv) {
        launched.push_back(argv);
        return starts;
    };
    prompt.Answer({IDNO});
    EXPECT_FALSE(OpenRecordAddress("/usr/bin/x.desktop", "/", launch));
    EXPECT_TRUE(launched.empty());
    prompt.Answer({IDYES});
    EXPECT_TRUE(OpenRecordAddress("/usr/bin/x.desktop", "/", launch));
    EXPECT_EQ(launched.back(), (std::vector<std::string>{"xdg-open", "/usr/bin/x.desktop"}));
    // The address arrives whole as one argument, with its semicolon and ampersand untouched. The
    // count of two prompts below confirms that no question was asked.
    EXPECT_TRUE(OpenRecordAddress("https://example.org/?q=a;b&c", "/", launch)); // no question
    EXPECT_EQ(launched.back()[1], "https://example.org/?q=a;b&c");
    EXPECT_EQ(prompt.Shown().size(), 2u);
    // A mail message with a file attached: asked first, No the default.
    const std::size_t started = launched.size();
    EXPECT_FALSE(OpenRecordAddress("mailto:a@b.org?attach=/etc/passwd", "/", launch));
    EXPECT_EQ(launched.size(), started);
    EXPECT_EQ(prompt.Shown().back().text,
              "\"mailto:a@b.org?attach=/etc/passwd\" writes a mail message with a file of this "
              "computer attached.\n\nOpen it anyway?");
    EXPECT_EQ(DefaultAnswer(prompt.Shown().back().style), IDNO);
    // From here the launcher reports failure, which must make the call return false and tell the
    // user, again without a question first.
    starts = false;
    EXPECT_FALSE(OpenRecordAddress("https://example.org", "/", launch));
    EXPECT_EQ(prompt.Shown().back().text, "\"https://example.org\" could not be opened.");
}

TEST(RecordAddressTest, AnOpenerThatFailsLaterSaysWhy)
{
    // The first argument is the opener's exit status. Zero gives an empty text, meaning there is
    // nothing to report; 2, 3 and 255 have explanations of their own, and 4 gets the plain
    // sentence.
    EXPECT_EQ(OpenerFailureMessage(0, "https://example.org"), "");
    EXPECT_NE(OpenerFailureMessage(3, "https://example.org").find("install a web browser"),
              std::string::npos);
    EXPECT_NE(OpenerFailureMessage(255, "https://example.org").find("no program"),
              std::string::npos);
    EXPECT_EQ(OpenerFailureMessage(2, "/home/a/paper.pdf"),
              "\"/home/a/paper.pdf\" could not be opened: the file does not exist.");
    EXPECT_EQ(OpenerFailureMessage(4, "x"), "\"x\" could not be opened.");
}

// --- Go To and the sort names

TEST(GoToRecordTest, ItemsAndOrders)
{
    struct Case {
        unsigned order;
        int item;
    };
    // Checks the mapping in both directions. Order 1 is item 0 and order 5 is item 4, but order 0
    // sits at item 6 and order 7 at item 7. Item 8 stands for the order in force when that is
    // above the fixed ones, such as 12, so the way back needs the current order as well.
    for (const Case c : {Case{0, 6}, Case{1, 0}, Case{5, 4}, Case{7, 7}, Case{12, 8}}) {
        EXPECT_EQ(GoToItemOfOrder(c.order), c.item) << c.order;
        EXPECT_EQ(GoToOrderOfItem(c.item, c.order), c.order) << c.order;
    }
    // No chosen item falls back to order 1, and so does an item that the box does not hold.
    EXPECT_EQ(GoToOrderOfItem(-1, 5), 1u);
    EXPECT_EQ(GoToOrderOfItem(8, 5), 1u); // no ninth item below order 8

    // The second value of a key is its direction: the 0 on the date is what adds "(Descending)" to
    // the name below.
    SortSpec field;
    field.AddKey({12, 1});
    field.AddKey({kSortKeyDate, 0});
    // Order 12 adds a ninth item named after the given sort keys. Order 5 is among the fixed ones,
    // so the same keys add nothing and eight items remain.
    const auto items = GoToComboItems(12, field);
    ASSERT_EQ(items.size(), 9u);
    EXPECT_EQ(items[4], "Date/Author/Title");
    EXPECT_EQ(items[6], "Record ID");
    // The label of field 12 comes from the default workform, so the expected text is built from
    // the same source instead of being written out.
    EXPECT_EQ(items[8], std::string(TheWorkformList().GetDefaultDefinition()->GetFieldLabel(12)) +
                            "/Date (Descending)");
    EXPECT_EQ(GoToComboItems(5, field).size(), 8u);
}

TEST(SortKeyNamesTest, NamesOfKeysAndOrders)
{
    SortSpec spec;
    spec.AddKey({kSortKeyAuthor, 1});
    spec.AddKey({kSortKeyDate, 0});
    EXPECT_EQ(FormatSortSpec(spec), "Author/Date (Descending)");
    // Only the first key names the label, so the date and its direction do not show up in it.
    EXPECT_EQ(GoToLabel(spec), "&Go to Author:");
    // The two flags build on each other: the second is set while the first still holds, which
    // gives the longer name.
    spec.firstAuthorOnly = 1;
    EXPECT_EQ(GetSortKeyName(kSortKeyAuthor, spec), "First Author");
    spec.lastNameOnly = 1;
    EXPECT_EQ(GetSortKeyName(kSortKeyAuthor, spec), "First Author's Last Name");
    // A key code without a name gives an empty text, as does a sort without keys at the end.
    EXPECT_EQ(GetSortKeyName(251, spec), "");
    EXPECT_EQ(GetSortKeyName(kSortKeyRecordId, spec), "Record ID");
    EXPECT_EQ(FormatSortSpec(SortSpec{}), "");
}

} // namespace
} // namespace qx::test
