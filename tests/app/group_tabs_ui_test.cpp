// The Groups and Duplicates tabs and record transfer between database windows, as a user meets
// them: groups made from the All Records list appear in the group list with their records,
// records dropped on a group join it, Copy in one window and Paste in another marks exactly the
// copies, and Mark by Size keeps one record of each set of duplicates.
#include <functional>

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/clipbrd.h>
#include <wx/timer.h>
#include <wx/uiaction.h>

#include "app/database_window/database_frame_ui.h"
#include "app/database_window/database_window_ids.h"
#include "app/database_window/db_tab_page_ui.h"
#include "app/database_window/group_commands.h"
#include "app/database_window/group_tabs_ui.h"
#include "app/database_window/record_list_view_ui.h"
#include "app/database_window/record_transfer_ui.h"
#include "database/database_command_dialogs.h"
#include "database/db_busy_guard.h"
#include "database/db_database.h"
#include "database/db_document.h"
#include "database/db_record_template.h"
#include "database/record.h"
#include "editing/record_edit_frame_ui.h"
#include "editing/record_edit_view_ui.h"
#include "foundation/messages/messages.h"
#include "resources/command_ids.h"
#include "tests/app/database_window_fixture.h"
#include "tests/database/record_set_helpers.h"
#include "tests/support/ui_screenshot.h"

namespace qx {
namespace {

using test::Members;
using test::SetOf;

// Works whole database windows through their command routing, and in places through real key and
// mouse input, to check groups, duplicates and the record clipboard. The fixture opens a window on
// a database of this many records and answers the New Group dialog from nextGroupName. Tests
// usually highlight rows in the All Records list, send a command, let pending events run and then
// compare rows and record IDs. Tests that paste open a second window, so the helpers take the
// frame or document to work on.
constexpr int kRecords = 6;

// Holds the scripted group name and the helpers that find tabs, lists and rows; the first
// document, frame and file come from the base fixture.
class GroupTabsUi : public test::DatabaseWindowFixture {
protected:
    GroupTabsUi() : DatabaseWindowFixture(kRecords, wxSize(1000, 650))
    {
        // The dialogs already installed are kept and only the name dialog is replaced. It reads
        // nextGroupName when it is called, so a test can change the name between two commands.
        DatabaseCommandDialogs dialogs = GetDatabaseCommandDialogs();
        dialogs.nameNewGroup = [this](const DocumentGroups&, std::string& name) {
            name = nextGroupName;
            return true;
        };
        DatabaseDialogsSlot().Install(dialogs);
    }
    DBDocument* Open(const std::filesystem::path& file, DBDatabaseFrame*& opened)
    {
        // Gives null when the file does not open as a database document.
        auto* opening = dynamic_cast<DBDocument*>(manager.OpenDocumentFile(file));
        wxTheApp->Yield(true);
        // The new window is taken to be the active child once events have run; `opened` becomes
        // null when that child is not a database frame.
        opened = dynamic_cast<DBDatabaseFrame*>(parent->GetActiveChild());
        return opening;
    }
    // Returns -1 when no tab has the title. Groups() passes the result straight to GetPage, so it
    // depends on that tab being there.
    static int TabOf(DBDatabaseFrame& f, const wxString& title)
    {
        for (int i = 0; i < f.GetPageCount(); ++i)
            if (f.GetTabs()->GetPageText(size_t(i)) == title)
                return i;
        return -1;
    }
    static DBRecordListView& AllRecords(DBDatabaseFrame& f)
    {
        // Page 0 is the All Records tab.
        return *dynamic_cast<DBRecordSetTab*>(f.GetPage(0))->GetListView();
    }
    DBGroupsTab& Groups()
    {
        return *dynamic_cast<DBGroupsTab*>(frame->GetPage(TabOf(*frame, wxS("Groups"))));
    }
    std::string GroupRow(int32_t row, int column)
    {
        return Groups()
            .GetGroupListView()
            ->GetList()
            .KeyRows()
            .GetRow(row)
            .texts[size_t(column)]
            .GetText();
    }
    // Gives the record IDs of a set in the order of its members. Copies get new record numbers in
    // the target database, so tests compare these IDs instead.
    std::vector<std::string> Ids(DBDocument& d, const RecordSet& set)
    {
        std::vector<std::string> ids;
        for (int32_t n : Members(set)) {
            DBRecord record;
            d.GetDatabase().ReadRecord(record, n);
            ids.push_back(record.GetRecordIdText());
        }
        return ids;
    }
    // Highlights rows first..last of the All Records list in record ID order.
    void Highlight(DBDatabaseFrame& f, int32_t first, int32_t last)
    {
        DBRecordListView& list = AllRecords(f);
        // Sorting first makes row positions predictable: with IDs "1" to "6", rows 1 and 2 are the
        // records "2" and "3".
        list.OnCmdMsg(ID_SORT_FIRST, nullptr); // Record ID
        list.MoveToRow(first);
        // The first row is set by moving to it; the others, up to and including `last`, are added
        // to that selection.
        for (int32_t row = first + 1; row <= last; ++row)
            list.GetListBox().Model().SelectRow(row);
    }

    // Change it before a command that makes a group; the scripted dialog accepts whatever it
    // holds.
    std::string nextGroupName = "Reading";
};

TEST_F(GroupTabsUi, GroupMadeFromTheListAppearsInTheGroupsTab)
{
    ASSERT_TRUE(frame);
    const int groupsTab = TabOf(*frame, wxS("Groups"));
    ASSERT_GE(groupsTab, 0);
    EXPECT_GE(TabOf(*frame, wxS("Duplicates")), 0);
    // A reference to the tab's own list, used to the end of the test, so every later check sees
    // the same view being updated.
    DBGroupRecordListView& records = *Groups().GetRecordListView();
    EXPECT_EQ(Groups().GetGroupListView()->GetList().Grid().GetRowCount(), 0);
    EXPECT_EQ(records.GetRowCount(), 0);

    Highlight(*frame, 0, 1);
    ASSERT_TRUE(frame->OnCmdMsg(ID_NEW_GROUP_FROM_SELECTION, nullptr));
    frame->SetActivePage(groupsTab);
    wxTheApp->Yield(true);
    ASSERT_EQ(Groups().GetGroupListView()->GetList().Grid().GetRowCount(), 1);
    EXPECT_EQ(GroupRow(0, 0), "Reading");
    EXPECT_EQ(GroupRow(0, 1), "2");
    EXPECT_EQ(records.GetShownGroup().Name(), "Reading");
    EXPECT_EQ(Ids(*doc, records.GetListSet()), (std::vector<std::string>{"1", "2"}));

    // The command path of a drop: records of this database join the group, no copies.
    const std::vector<int32_t> all = Members(doc->GetDatabase().GetAllRecords());
    // The group holds all[0] and all[1], so of the two dropped records only all[2] is new: the
    // count goes from 2 to 3, not 4. The path names this window's own database, which makes it a
    // join and not a copy.
    ASSERT_TRUE(records.DropRecords({path, SetOf({all[1], all[2]})}));
    EXPECT_EQ(doc->GetDatabase().GetAllRecords().Count(), int32_t(all.size()));
    EXPECT_EQ(GroupRow(0, 1), "3");
    EXPECT_EQ(Ids(*doc, records.GetListSet()), (std::vector<std::string>{"1", "2", "3"}));
    test::TakeScreenshot("groups_tab");

    // Remove: the highlighted record leaves, the group stays.
    records.MoveToRow(0);
    ASSERT_TRUE(frame->OnCmdMsg(ID_REMOVE_FROM_GROUP, nullptr));
    EXPECT_EQ(records.GetRowCount(), 2);
    EXPECT_EQ(GroupRow(0, 1), "2");
}

TEST_F(GroupTabsUi, DeletingTheShownGroupShowsTheOneThatBecomesCurrent)
{
    ASSERT_TRUE(frame);
    // Reading gets one record and Zeta three (rows 2 to 4), so the row count alone tells which
    // group is shown.
    Highlight(*frame, 0, 0);
    frame->OnCmdMsg(ID_NEW_GROUP_FROM_SELECTION, nullptr);
    nextGroupName = "Zeta";
    Highlight(*frame, 2, 4);
    frame->OnCmdMsg(ID_NEW_GROUP_FROM_SELECTION, nullptr);
    frame->SetActivePage(TabOf(*frame, wxS("Groups")));
    wxTheApp->Yield(true);
    DBGroupListView& list = *Groups().GetGroupListView();
    list.GetList().Grid().SetCurrentRow(0);
    // The record list is brought in step with the chosen row explicitly, before the deletion that
    // is under test.
    list.ShowCurrentGroup();
    EXPECT_EQ(Groups().GetRecordListView()->GetShownGroup().Name(), "Reading");

    prompt.Answer({IDYES});
    ASSERT_TRUE(frame->OnCmdMsg(ID_DELETE_GROUP, nullptr));
    wxTheApp->Yield(true);
    // Zeta moves up into the only row left and becomes current, and the record list must follow it
    // without a further choice.
    ASSERT_EQ(list.GetList().Grid().GetRowCount(), 1);
    EXPECT_EQ(Groups().GetRecordListView()->GetShownGroup().Name(), "Zeta");
    EXPECT_EQ(Groups().GetRecordListView()->GetRowCount(), 3);
    prompt.Answer({IDYES});
    frame->OnCmdMsg(ID_DELETE_GROUP, nullptr);
    wxTheApp->Yield(true);
    EXPECT_EQ(list.GetList().Grid().GetRowCount(), 0);
    // With the last group gone the record list must be empty and not keep Zeta's three records.
    EXPECT_EQ(Groups().GetRecordListView()->GetRowCount(), 0);
}

TEST_F(GroupTabsUi, CopyInOneWindowAndPasteInAnotherMarksExactlyTheCopies)
{
    const auto otherPath = dir.File("other.qdt");
    test::MakeDatabase(otherPath, 3);
    // A copy of the set as it was before pasting; the intersection below uses it to show that no
    // original record ended up marked.
    const RecordSet before(doc->GetDatabase().GetAllRecords());
    DBDatabaseFrame* source = nullptr;
    DBDocument* other = Open(otherPath, source);
    ASSERT_TRUE(other && source && frame);
    // A mark the target had before goes: the marked set becomes exactly the copies.
    doc->GetDatabase().MarkRecord(doc->GetDatabase().GetAllRecords().NextMember(-1));

    Highlight(*source, 1, 2);
    ASSERT_TRUE(source->OnCmdMsg(ID_EDIT_COPY, nullptr));
    EXPECT_TRUE(ClipboardHoldsRecords());
    // Passing a CCmdUI only asks for the state of Paste; the second call, with null, carries it
    // out.
    CCmdUI paste(ID_EDIT_PASTE);
    ASSERT_TRUE(frame->OnCmdMsg(ID_EDIT_PASTE, &paste));
    EXPECT_TRUE(paste.m_bEnabled);
    ASSERT_TRUE(frame->OnCmdMsg(ID_EDIT_PASTE, nullptr));
    wxTheApp->Yield(true);
    const RecordSet& marked = doc->GetDatabase().GetMarkedRecords();
    // IDs "2" and "3" also exist among the target's originals, so this check alone would not tell
    // copies from originals; the intersection does.
    EXPECT_EQ(Ids(*doc, marked), (std::vector<std::string>{"2", "3"}));
    EXPECT_EQ(marked.Intersection(before).Count(), 0);
    EXPECT_EQ(doc->GetDatabase().GetAllRecords().Count(), kRecords + 2);
    // Page 1 lists the marked records, so it must show exactly the two copies.
    frame->SetActivePage(1);
    wxTheApp->Yield(true);
    EXPECT_EQ(dynamic_cast<DBRecordSetTab*>(frame->GetPage(1))->GetListView()->GetRowCount(), 2);

    // Deleting the copied records in the source trims the clipboard's list, then empties it.
    other->Records().DeleteRecords(SetOf({1}), 5165);
    ASSERT_TRUE(ReadClipboardRecords());
    // Rows 1 and 2 of the source were record numbers 1 and 2. With number 1 deleted, only 2 is
    // left on the clipboard.
    EXPECT_EQ(Members(ReadClipboardRecords()->records), std::vector<int32_t>{2});
    other->Records().DeleteRecords(SetOf({2}), 5165);
    // A list trimmed to nothing no longer counts as records on the clipboard.
    EXPECT_FALSE(ClipboardHoldsRecords());
}

// A record deleted in the list or in its record window leaves the clipboard's record list
// alike: the record goes from it, and the database is held busy while that happens. Both are
// refused while another pass holds the database.
TEST_F(GroupTabsUi, DeletingInTheListOrARecordWindowTrimsTheClipboardList)
{
    ASSERT_TRUE(frame);
    InstallRecordEditWindows(*factory);
    RecordWindowsSlot().Install({&RecordEditView::Create, nullptr});
    // A local object does the clean-up, so the record window classes are also removed when an
    // ASSERT leaves the test early.
    struct Uninstall {
        ~Uninstall() { RecordWindowsSlot().Install(RecordWindowClasses{}); }
    } uninstall;
    std::vector<bool> busyWhileTrimming;
    DatabaseCommandDialogs dialogs = GetDatabaseCommandDialogs();
    // Notes whether the database is busy at the moment of trimming and then calls the real
    // function, so the clipboard still changes as it does in use.
    dialogs.trimClipboardRecordList = [&](const std::filesystem::path& path,
                                          const RecordSet& records) {
        busyWhileTrimming.push_back(doc->GetDatabase().IsBusy());
        TrimClipboardRecordList(path, records);
    };
    DatabaseDialogsSlot().Install(dialogs);

    // One way of deleting the first row. Both go through the same checks, first while the database
    // is busy and then while it is free.
    struct Way {
        const char* name;
        std::function<void()> deleteFirstRow;
    };
    const Way ways[] = {
        {"list",
         [&] {
             Highlight(*frame, 0, 0);
             prompt.Answer({IDOK});
             EXPECT_TRUE(frame->OnCmdMsg(ID_DELETE_RECORD, nullptr));
         }},
        {"record window",
         [&] {
             Highlight(*frame, 0, 0);
             ASSERT_TRUE(frame->OnCmdMsg(ID_EDIT_RECORD, nullptr));
             wxTheApp->Yield(true);
             const int32_t first = Members(doc->GetDatabase().GetAllRecords()).front();
             // The record window is reached through its record: the template finds the open record
             // by number, and its first view leads to the frame.
             DBRecord* record = doc->GetRecordTemplate().FindRecordWindow(first);
             ASSERT_TRUE(record && !record->GetViews().empty());
             auto* window =
                 dynamic_cast<RecordEditFrame*>(record->GetViews().front()->GetParentFrame());
             ASSERT_TRUE(window);
             prompt.Answer({IDOK});
             // Greyed while busy: the command does not run.
             EXPECT_EQ(window->RunCommand(ID_DELETE_RECORD), !doc->IsDatabaseBusy());
         }},
    };
    // What the menus and the toolbar show for the deletions of the list and the marked records.
    const auto deletionsEnabled = [&] {
        std::vector<bool> enabled;
        for (unsigned id : {ID_DELETE_RECORD, ID_EDIT_CLEAR, ID_DELETE_MARKED_RECORDS}) {
            CCmdUI ui(id);
            // A command that nobody handles counts as disabled, just like one whose handler greys
            // it.
            enabled.push_back(frame->OnCmdMsg(id, &ui) && ui.m_bEnabled);
        }
        return enabled;
    };
    // While a record pass holds the database neither way deletes and the clipboard's list stays
    // whole: the list's deletions and the record window's Delete Record are greyed (Ctrl+D
    // does nothing, no question, no message).
    {
        const std::vector<int32_t> all = Members(doc->GetDatabase().GetAllRecords());
        ASSERT_TRUE(PutRecordsOnClipboard(path, SetOf({all[0], all[1]})));
        // Delete Marked Records needs a mark to be enabled at all; without one, its greyed state
        // would say nothing about the busy database.
        doc->Records().ToggleMarks(SetOf({all[1]}));
        Highlight(*frame, 0, 0);
        {
            // The database is busy until the end of this block; the checks after it show the
            // deletions enabled again.
            const DatabaseBusyGuard pass(doc->GetDatabase());
            EXPECT_EQ(deletionsEnabled(), std::vector<bool>(3, false));
            for (const Way& way : ways) {
                SCOPED_TRACE(std::string(way.name) + " while busy");
                // Drops the prompts of the way before, so that the empty list below speaks for
                // this way alone.
                prompt.Clear();
                way.deleteFirstRow();
                wxTheApp->Yield(true);
                EXPECT_TRUE(doc->GetDatabase().GetAllRecords().Contains(all[0]));
                EXPECT_TRUE(prompt.Shown().empty());
            }
            // The clipboard list was not even touched, which is more than finding it unchanged
            // afterwards.
            EXPECT_TRUE(busyWhileTrimming.empty());
        }
        ASSERT_TRUE(ReadClipboardRecords());
        EXPECT_EQ(Members(ReadClipboardRecords()->records), (std::vector<int32_t>{all[0], all[1]}));
        Highlight(*frame, 0, 0);
        EXPECT_EQ(deletionsEnabled(), std::vector<bool>(3, true));
        // Removes the mark made for the busy check, so the real deletions start without any.
        doc->Records().ClearMarkedSet();
    }
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        // Read anew for each way, since the first one has already deleted a record. Row 0 in ID
        // order is also the lowest record number here, so all[0] is the record that goes.
        const std::vector<int32_t> all = Members(doc->GetDatabase().GetAllRecords());
        ASSERT_TRUE(PutRecordsOnClipboard(path, SetOf({all[0], all[1]})));
        busyWhileTrimming.clear();
        way.deleteFirstRow();
        wxTheApp->Yield(true);
        EXPECT_FALSE(doc->GetDatabase().GetAllRecords().Contains(all[0]));
        // Exactly one entry, and true: the list was trimmed once, with the database held busy
        // meanwhile.
        EXPECT_EQ(busyWhileTrimming, std::vector<bool>{true});
        ASSERT_TRUE(ReadClipboardRecords());
        EXPECT_EQ(Members(ReadClipboardRecords()->records), std::vector<int32_t>{all[1]});
    }
}

TEST_F(GroupTabsUi, CtrlCAndCtrlVOnTheListsCopyAndPasteRecords)
{
    const auto otherPath = dir.File("other.qdt");
    test::MakeDatabase(otherPath, 3);
    DBDatabaseFrame* source = nullptr;
    DBDocument* other = Open(otherPath, source);
    ASSERT_TRUE(other && source && frame);
    // Emptied first, so that records found later can only come from the Ctrl+C pressed here.
    if (wxTheClipboard->Open()) {
        wxTheClipboard->Clear();
        wxTheClipboard->Close();
    }
    // The keys go to the list that has the focus, as the user presses them.
    const auto press = [](wxWindow* rows, int key) {
        rows->SetFocus();
        // Focus may arrive only after some events, so it is awaited for up to about a second (100
        // rounds of 10 ms). Keys sent earlier would go to another window.
        for (int i = 0; i < 100 && wxWindow::FindFocus() != rows; ++i) {
            wxTheApp->Yield(true);
            wxMilliSleep(10);
        }
        ASSERT_EQ(wxWindow::FindFocus(), rows);
        wxUIActionSimulator().Char(key, wxMOD_CONTROL);
        // The simulated key comes back as an ordinary input event; about 200 ms of event handling
        // gives the command time to run.
        for (int i = 0; i < 20; ++i) {
            wxTheApp->Yield(true);
            wxMilliSleep(10);
        }
    };
    Highlight(*source, 1, 2);
    press(AllRecords(*source).GetListBox().GridWindow(), 'c');
    EXPECT_TRUE(ClipboardHoldsRecords());
    ASSERT_TRUE(ReadClipboardRecords());
    EXPECT_EQ(ReadClipboardRecords()->records.Count(), 2);

    // The source window was opened last, so the target must be brought to the front before it can
    // take the keys.
    frame->Activate();
    press(AllRecords(*frame).GetListBox().GridWindow(), 'v');
    EXPECT_EQ(doc->GetDatabase().GetAllRecords().Count(), kRecords + 2);
    EXPECT_EQ(Ids(*doc, doc->GetDatabase().GetMarkedRecords()),
              (std::vector<std::string>{"2", "3"}));
}

TEST_F(GroupTabsUi, RightClickOnAGroupOpensItsMenu)
{
    ASSERT_TRUE(frame);
    Highlight(*frame, 0, 1);
    ASSERT_TRUE(frame->OnCmdMsg(ID_NEW_GROUP_FROM_SELECTION, nullptr));
    frame->SetActivePage(TabOf(*frame, wxS("Groups")));
    frame->Raise();
    wxTheApp->Yield(true);
    // The menu's New item (its mnemonic) makes a second group.
    nextGroupName = "Second";
    // An open popup menu runs its own event loop and holds up the code that opened it. The timer
    // fires inside that loop and presses the key, so it must be started before the click.
    wxTimer pick;
    pick.Bind(wxEVT_TIMER, [](wxTimerEvent&) {
        test::TakeScreenshot("groups_context_menu");
        wxUIActionSimulator().Char('n');
    });
    pick.StartOnce(400);
    wxWindow* rows = Groups().GetGroupListView()->GetList().GridWindow();
    wxUIActionSimulator mouse;
    // A point near the top left of the grid window, on the row of the only group.
    mouse.MouseMove(rows->ClientToScreen(wxPoint(20, 8)));
    wxTheApp->Yield(true);
    mouse.MouseClick(wxMOUSE_BTN_RIGHT);
    auto& groups = Groups().GetGroupListView()->GetList().Grid();
    // Runs events until the second group appears, for about two seconds at most, so that a menu
    // that never opens fails the test instead of hanging it.
    for (int i = 0; i < 100 && groups.GetRowCount() < 2; ++i) {
        wxTheApp->Yield(true);
        wxMilliSleep(20);
    }
    EXPECT_EQ(groups.GetRowCount(), 2);
}

TEST_F(GroupTabsUi, MarkBySizeKeepsOneOfEachSetOfDuplicates)
{
    ASSERT_TRUE(frame);
    DBDatabase& db = doc->GetDatabase();
    // Three records alike in fields 1 and 4 form one set of duplicates beside the fixture's six
    // records.
    for (const char* id : {"7", "8", "9"}) {
        DBRecord record;
        record.SetRecordIdText(id);
        record.SetField(1, CStyledString("Same, A."));
        record.SetField(4, CStyledString("Same"));
        db.AddRecord(record, db.NextFreeRecordNumber());
    }
    db.FlushHeader();
    // The records went straight into the database, so the views have to be told by hand.
    doc->BroadcastUpdate(kHintRecordsChanged);
    const int dupes = TabOf(*frame, wxS("Duplicates"));
    frame->SetActivePage(dupes);
    wxTheApp->Yield(true);
    auto& tab = *dynamic_cast<DBDuplicatesTab*>(frame->GetPage(dupes));
    // Only the three added records count; the fixture's own are not duplicates of each other.
    EXPECT_EQ(tab.GetView()->GetRowCount(), 3);
    CCmdUI ui(ID_MARK_BY_SIZE);
    ASSERT_TRUE(frame->OnCmdMsg(ID_MARK_BY_SIZE, &ui));
    EXPECT_TRUE(ui.m_bEnabled);
    ASSERT_TRUE(frame->OnCmdMsg(ID_MARK_BY_SIZE, nullptr));
    // Equal sizes: the lowest record number stays unmarked.
    EXPECT_EQ(Ids(*doc, doc->GetDatabase().GetMarkedRecords()),
              (std::vector<std::string>{"8", "9"}));
    test::TakeScreenshot("duplicates_tab");
}

// The Duplicates tab makes its list when it first comes to the front, with the duplicates of
// that moment: none is sorted while the window opens.
TEST_F(GroupTabsUi, TheDuplicatesTabShowsItsListWhenBroughtToTheFront)
{
    ASSERT_TRUE(frame);
    // Uses the fixture's current document at each call, so it works on the reopened document as
    // well.
    const auto addSame = [&](const char* id) {
        DBRecord record;
        record.SetRecordIdText(id);
        record.SetField(1, CStyledString("Same, A."));
        record.SetField(4, CStyledString("Same"));
        doc->GetDatabase().AddRecord(record, doc->GetDatabase().NextFreeRecordNumber());
        doc->GetDatabase().FlushHeader();
    };
    addSame("7");
    addSame("8");
    // The window is closed and the file opened again so that the duplicates are already there when
    // the new window is built.
    frame->Close();
    wxTheApp->Yield(true);
    doc = Open(path, frame);
    ASSERT_TRUE(frame);
    const int dupes = TabOf(*frame, wxS("Duplicates"));
    DBDupeView& view = *dynamic_cast<DBDuplicatesTab*>(frame->GetPage(dupes))->GetView();
    // Two duplicates exist by now, yet the view has no rows: its list is still to be made.
    EXPECT_TRUE(view.IsListWaiting());
    EXPECT_EQ(view.GetRowCount(), 0);
    addSame("9");
    // A change of records while the tab is behind must not make the list either; it goes on
    // waiting.
    doc->BroadcastUpdate(kHintRecordsChanged);
    EXPECT_TRUE(view.IsListWaiting());

    ASSERT_TRUE(Run(ID_PREVIOUS_TAB)); // Ctrl+PageUp: from the first tab to the last
    wxTheApp->Yield(true);
    ASSERT_EQ(frame->GetActivePage(), dupes);
    EXPECT_FALSE(view.IsListWaiting());
    // "9" was added after the window opened. Its presence shows that the list is made from the
    // records at the moment the tab comes forward.
    EXPECT_EQ(Ids(*doc, view.GetListSet()), (std::vector<std::string>{"7", "8", "9"}));
    EXPECT_EQ(view.GetRowCount(), 3);
    test::TakeScreenshot("duplicates_tab_first_shown");
}

} // namespace
} // namespace qx
