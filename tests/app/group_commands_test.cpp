// Groups on real databases: the proposed name, the name checks of the dialogs, adding,
// removing, renaming and deleting with what reaches the disk, the read-only warning, and Mark
// by Size and Mark by Date of the Duplicates tab.
#include <gtest/gtest.h>

#include "app/database_window/group_commands.h"
#include "database/database_command_dialogs.h"
#include "database/db_document.h"
#include "platform/docview/view.h"
#include "resources/strings_groups.h"
#include "tests/database/db_database_test_access.h"
#include "tests/database/db_document_fixture.h"
#include "tests/database/record_set_helpers.h"

namespace qx {
namespace {

// Runs the group commands against a real database file, with scripted callbacks in the dialog
// slots in place of the user and this recording view attached to the document. A command is judged
// by its return value, by the hints and prompts it caused, and often by what is found after the
// file is closed and opened again. The three vectors grow together, so equal indexes describe one
// update. Slots outlive a single test, so the fixture empties them when it goes.
struct HintView : CView {
    void OnUpdate(CView* sender, uint32_t hint, CObject* object) override
    {
        hints.push_back(hint);
        senders.push_back(sender);
        objects.push_back(object);
    }
    std::vector<uint32_t> hints;
    std::vector<CView*> senders;
    std::vector<CObject*> objects;
};

using test::Members;
using test::SetOf;

struct GroupsTest : test::DocumentFixture {
    GroupsTest() { doc->AddView(&view); }
    ~GroupsTest() override
    {
        // The view is a member of this fixture and is destroyed before the base fixture's
        // document, so the document must let go of it first.
        if (doc)
            doc->RemoveView(&view);
        DatabaseDialogsSlot().Install(DatabaseCommandDialogs{});
        GroupDialogsSlot().Install({});
    }
    // Closes the document and opens the file again (read-only when asked).
    void Reopen(unsigned flags = 0)
    {
        // Group pointers taken before this point belong to the closed document's database; tests
        // must look their groups up again afterwards.
        doc->RemoveView(&view);
        doc->OnCloseDocument();
        doc = std::make_unique<DBDocument>();
        // The unique_ptr owns the document, so the close in a later Reopen must not delete it as
        // well.
        doc->m_bAutoDelete = false;
        ASSERT_TRUE(doc->OpenFile(path, flags));
        doc->SetPathName(path, false);
        doc->AddView(&view);
    }
    // The New Group dialog answers with `name` (or cancels with an empty one); what it was
    // offered lands in `proposed`.
    void NameNewGroups(std::string name)
    {
        // Starting from an empty set means that installing it replaces the whole slot: the name
        // dialog is the only one present.
        DatabaseCommandDialogs dialogs;
        // The callback holds this fixture's address, which is why the destructor has to clear the
        // slot. The incoming text is the proposed name and is noted before it is overwritten.
        dialogs.nameNewGroup = [this, name](const DocumentGroups&, std::string& text) {
            proposed.push_back(text);
            text = name;
            return !name.empty();
        };
        DatabaseDialogsSlot().Install(dialogs);
    }

    HintView view;
    CView sender;
    std::vector<std::string> proposed;
};

TEST_F(GroupsTest, ProposedNameIsTheFirstFreeNumber)
{
    // The lowest free number wins, not one past the highest: with "New Group" and "New Group 2"
    // present the answer is "New Group 1". The bare name counts as the first choice, so "New Group
    // 1" alone still yields "New Group".
    const struct {
        std::vector<std::string> present;
        std::string expected;
    } cases[] = {
        {{}, "New Group"},
        {{"New Group"}, "New Group 1"},
        {{"New Group", "New Group 1"}, "New Group 2"},
        {{"New Group 1"}, "New Group"},
        {{"New Group", "New Group 2"}, "New Group 1"},
    };
    for (const auto& c : cases) {
        // The cases share one database, so the groups of the previous case are deleted first,
        // always from index 0 until none is left.
        while (db().GetGroupCount() > 0)
            db().DeleteGroup(db().GetGroup(0).GetName().GetText());
        for (const std::string& name : c.present)
            ASSERT_TRUE(db().CreateGroup(name));
        EXPECT_EQ(doc->Groups().MakeUniqueGroupName(), c.expected)
            << ::testing::PrintToString(c.present);
    }
}

TEST_F(GroupsTest, NameChecksFollowTheCollationAndIgnoreCaseOnRename)
{
    ASSERT_TRUE(db().CreateGroup("Smith"));
    ASSERT_TRUE(db().CreateGroup("Jones"));
    // Zero means the name is accepted; otherwise the result is the string ID of the message that
    // explains the refusal.
    EXPECT_EQ(CheckNewGroupName(doc->Groups(), "Brown"), 0u);
    EXPECT_EQ(CheckNewGroupName(doc->Groups(), "Smith"), IDS_GROUP_NAME_TAKEN);
    EXPECT_EQ(CheckNewGroupName(doc->Groups(), "smith"), IDS_GROUP_NAME_TAKEN); // same key
    EXPECT_EQ(CheckRenamedGroupName(doc->Groups(), "Smith", "SMITH"), 0u);      // its own name
    EXPECT_EQ(CheckRenamedGroupName(doc->Groups(), "Smith", "jones"), IDS_GROUP_RENAME_TAKEN);
    EXPECT_EQ(CheckRenamedGroupName(doc->Groups(), "Smith", "Brown"), 0u);
    // The limits from both sides: 63 characters fit, 64 do not, and an empty name is refused as
    // well.
    EXPECT_TRUE(GroupNameFits(std::string(63, 'a')));
    EXPECT_FALSE(GroupNameFits(std::string(64, 'a')));
    EXPECT_FALSE(GroupNameFits(""));
}

TEST_F(GroupsTest, AddRemoveRenameAndDeleteReachTheDisk)
{
    const auto n = AddRecords(4);
    NameNewGroups("Reading");
    RecordSet* group = NewGroupWithRecords(*doc, SetOf({n[0], n[1], n[2]}), &sender);
    ASSERT_TRUE(group);
    EXPECT_EQ(proposed, std::vector<std::string>{"New Group"});
    // One call sends two hints in this order: the group is announced first, then its change when
    // the records are in it.
    EXPECT_EQ(view.hints, (std::vector<uint32_t>{kHintGroupCreated, kHintGroupChanged}));
    EXPECT_EQ(view.senders.back(), &sender);
    EXPECT_EQ(view.objects.back(), group);

    // Only members leave: n[3] is highlighted but not in the group and must stay out.
    RemoveFromGroup(*doc, *group, SetOf({n[1], n[3]}), &sender);
    EXPECT_EQ(Members(*group), (std::vector<int32_t>{n[0], n[2]}));

    // The first callback is the one that supplies the new name; the second stays empty because
    // this test does not need it.
    GroupDialogsSlot().Install({[](DBDocument&, std::string& name) {
                                    name = "Read";
                                    return true;
                                },
                                {}});
    EXPECT_TRUE(RenameGroupAsked(*doc, *group, &sender));
    EXPECT_EQ(view.hints.back(), kHintGroupRenamed);

    Reopen();
    // Only what was written to the file can be seen here, so this covers the adding, the removal
    // and the rename together.
    ASSERT_EQ(db().GetGroupCount(), 1);
    EXPECT_EQ(db().GetGroup(0).GetName().GetText(), "Read");
    EXPECT_EQ(Members(db().GetGroup(0)), (std::vector<int32_t>{n[0], n[2]}));

    // Emptied, the group stays.
    RemoveFromGroup(*doc, *db().FindGroup(0), SetOf({n[0], n[2]}), &sender);
    Reopen();
    ASSERT_EQ(db().GetGroupCount(), 1);
    EXPECT_EQ(db().GetGroup(0).Count(), 0);

    // Answering No must leave the group in place, which the second deletion relies on.
    prompt.Answer({IDNO});
    EXPECT_FALSE(DeleteGroupAsked(*doc, "Read", &sender));
    EXPECT_EQ(prompt.Shown().back().text, "Are you sure you want to delete the group 'Read'?");
    prompt.Answer({IDYES});
    EXPECT_TRUE(DeleteGroupAsked(*doc, "Read", &sender));
    EXPECT_EQ(view.hints.back(), kHintGroupDeleted);
    Reopen();
    EXPECT_EQ(db().GetGroupCount(), 0);
}

TEST_F(GroupsTest, RenameToTheSameNameOrCancelChangesNothing)
{
    RecordSet* group = db().CreateGroup("Smith");
    // "Smith" is OK pressed with the name unchanged; the empty string makes the callback return
    // false, as Cancel does.
    for (std::string answer : {"Smith", ""}) {
        GroupDialogsSlot().Install({[answer](DBDocument&, std::string& name) {
                                        name = answer;
                                        return !answer.empty();
                                    },
                                    {}});
        EXPECT_FALSE(RenameGroupAsked(*doc, *group, &sender)) << answer;
    }
    // Creating the group directly on the database sends no hint either, so any entry would come
    // from the rename.
    EXPECT_TRUE(view.hints.empty());
}

TEST_F(GroupsTest, ShownGroupIsLookedUpAgainAfterItIsDeleted)
{
    db().CreateGroup("A");
    db().CreateGroup("B");
    GroupHandle shown;
    // The handle must outlast changes to the group array. B is second until "0 first" is put ahead
    // of it, and Get still finds it; once B is deleted Get returns null instead of an old pointer.
    shown.Set(db().FindGroup("B"));
    db().CreateGroup("0 first"); // moves the others along the array
    ASSERT_TRUE(shown.Get(*doc));
    EXPECT_EQ(shown.Get(*doc)->GetName().GetText(), "B");
    db().DeleteGroup("B");
    EXPECT_EQ(shown.Get(*doc), nullptr);
}

TEST_F(GroupsTest, ReadOnlyDatabaseWarnsOnceAndKeepsGroupsInMemory)
{
    Reopen(kOpenReadOnly);
    ASSERT_TRUE(doc->IsReadOnly());
    NameNewGroups("Temporary");
    ASSERT_TRUE(doc->Groups().NewGroup());
    ASSERT_EQ(prompt.Shown().size(), 1u);
    EXPECT_EQ(prompt.Shown()[0].text, "This database was opened read-only. You may edit groups, "
                                      "but changes will be lost when the database is closed.");
    // The second group is made on the same open document, so the prompt count staying at 1 shows
    // that the warning is not repeated.
    NameNewGroups("Second");
    ASSERT_TRUE(doc->Groups().NewGroup());
    EXPECT_EQ(prompt.Shown().size(), 1u);
    EXPECT_EQ(db().GetGroupCount(), 2);
    // Both groups existed in memory only; a fresh open of the file finds none.
    Reopen();
    EXPECT_EQ(db().GetGroupCount(), 0);
}

TEST_F(GroupsTest, NewGroupCancelledOrTakenCreatesNothing)
{
    db().CreateGroup("Taken");
    NameNewGroups("");
    EXPECT_FALSE(doc->Groups().NewGroup());
    // It differs from the existing name only in case, which is enough to be refused. No prompt
    // appears for this refusal.
    NameNewGroups("taken");
    EXPECT_FALSE(doc->Groups().NewGroup());
    EXPECT_EQ(db().GetGroupCount(), 1);
    EXPECT_TRUE(prompt.Shown().empty()); // writable: no warning
}

TEST_F(GroupsTest, MarkBySizeOrDateKeepsOneRecordPerDuplicateGroup)
{
    // Three records of equal size with one title, one longer with another title and its twin.
    std::vector<int32_t> same;
    for (const char* id : {"1", "2", "3"})
        same.push_back(AddRecord(db(), id, "Same title"));
    const int32_t shortTwin = AddRecord(db(), "4", "Twin");
    DBRecord longer;
    longer.SetRecordIdText("5");
    longer.SetField(4, CStyledString("Twin"));
    longer.SetField(38, CStyledString("https://example.org/a/much/longer/record"));
    const int32_t longTwin = db().NextFreeRecordNumber();
    db().AddRecord(longer, longTwin);
    db().FlushHeader();
    // Three records titled "Same title" and two titled "Twin" make five duplicates in two sets.
    ASSERT_EQ(DBDatabaseTestAccess::DuplicateRecords(db()).Count(), 5);

    ASSERT_TRUE(MarkDuplicates(*doc, true));
    // By size the largest of each set stays unmarked, so the short twin is marked. Among equals
    // the lowest record number stays, here same[0].
    EXPECT_EQ(Members(db().GetMarkedRecords()),
              (std::vector<int32_t>{same[1], same[2], shortTwin}));
    EXPECT_EQ(view.hints.back(), kHintMarkedSetChanged);

    ASSERT_TRUE(MarkDuplicates(*doc, false)); // equal creation times: the first stays
    // The new marks replace the old ones: shortTwin is no longer marked, and longTwin, added after
    // it, is.
    EXPECT_EQ(Members(db().GetMarkedRecords()), (std::vector<int32_t>{same[1], same[2], longTwin}));

    test::ScriptedProgressFactory progress;
    progress.stopAtUpdate = 2;
    // A copy is needed, since a reference would follow the database's set and the comparison would
    // prove nothing.
    const RecordSet before(db().GetMarkedRecords());
    // Stopped at its second progress update, the command returns false and leaves the earlier
    // marks as they were.
    EXPECT_FALSE(MarkDuplicates(*doc, true));
    EXPECT_TRUE(db().GetMarkedRecords().IsEqual(before));
}

} // namespace
} // namespace qx
