/*
 * Changes groups and tells the views about it. AddToGroup and RemoveFromGroup alter the set in
 * memory and share SaveChangedGroup, which saves and then broadcasts; the commands that create,
 * choose or index a group end in AddToGroup. Renaming and deleting ask the user first and
 * broadcast only after the document has accepted the change. The rename and choose dialogs come
 * from a service slot, and where one is not installed its command returns false.
 */
#include "app/database_window/group_commands.h"

#include <strings.h>

#include "database/db_document.h"
#include "database/record_set.h"
#include "foundation/messages/error_reports.h"
#include "foundation/messages/messages.h"
#include "platform/prompt.h"
#include "resources/strings_groups.h"

namespace qx {

namespace {

bool SameIgnoringCase(const std::string& a, const std::string& b)
{
    return strcasecmp(a.c_str(), b.c_str()) == 0;
}

} // namespace

unsigned CheckNewGroupName(const DocumentGroups& groups, const std::string& name)
{
    return groups.GroupExists(name) ? IDS_GROUP_NAME_TAKEN : 0;
}

unsigned CheckRenamedGroupName(const DocumentGroups& groups, const std::string& current,
                               const std::string& name)
{
    // The group's own name would be found as taken, so a change of case only is let through:
    // "smith" to "Smith" gives 0.
    return !SameIgnoringCase(current, name) && groups.GroupExists(name) ? IDS_GROUP_RENAME_TAKEN
                                                                        : 0;
}

bool GroupNameFits(const std::string& name)
{
    // The size counts UTF-8 bytes, not characters, so accented letters use up the limit faster.
    return !name.empty() && name.size() <= kMaxGroupNameLength;
}

ServiceSlot<GroupDialogs>& GroupDialogsSlot()
{
    // Made on the first call, so static initializers in other source files can use the slot
    // without depending on their order.
    static ServiceSlot<GroupDialogs> slot("groupDialogs");
    return slot;
}

const GroupDialogs& GetGroupDialogs()
{
    return GroupDialogsSlot().Get();
}

void GroupHandle::Set(const RecordSet* group)
{
    m_name = group ? group->GetName().GetText() : std::string();
}

RecordSet* GroupHandle::Get(DBDocument& doc) const
{
    // The pointer is good only until groups change; callers fetch it again instead of keeping it.
    return m_name.empty() || !doc.IsDatabaseOpen() ? nullptr : doc.Groups().FindGroup(m_name);
}

namespace {

void SaveChangedGroup(DBDocument& doc, RecordSet& group, CView* sender)
{
    // A failed save is reported and not passed on. The hint still goes out, because the set in
    // memory has already changed and the views must show it.
    try {
        doc.Groups().SaveGroup(group);
        doc.FlushHeader();
    } catch (const std::exception& e) {
        ReportException(e);
    }
    doc.BroadcastUpdate(sender, kHintGroupChanged, &group);
}

} // namespace

void AddToGroup(DBDocument& doc, RecordSet& group, const RecordSet& records, CView* sender)
{
    group.UnionWith(records);
    SaveChangedGroup(doc, group, sender);
}

// With group {1, 2, 3} and records {3, 4}, the intersection is {3}, and toggling it leaves {1, 2}.
void RemoveFromGroup(DBDocument& doc, RecordSet& group, const RecordSet& records, CView* sender)
{
    // Only members leave: a highlighted record that is not a member (a stale list) must not
    // be toggled into the group.
    group.ToggleMembers(group.Intersection(records));
    SaveChangedGroup(doc, group, sender);
}

bool RenameGroupAsked(DBDocument& doc, RecordSet& group, CView* sender)
{
    const std::string old = group.GetName().GetText();
    std::string name = old;
    const auto& dialog = GetGroupDialogs().rename;
    // The comparison is exact, so a new name that differs only in case still goes on to
    // RenameGroup.
    if (old.empty() || !dialog || !dialog(doc, name) || name == old)
        return false;
    if (!doc.Groups().RenameGroup(group, name))
        return false;
    doc.BroadcastUpdate(sender, kHintGroupRenamed, &group);
    return true;
}

bool DeleteGroupAsked(DBDocument& doc, const std::string& name, CView* sender)
{
    if (name.empty())
        return false;
    // The second button, No, is the default, so pressing Enter does not delete the group.
    if (MessageBoxById(IDS_DELETE_GROUP_QUESTION, {StoredArg(name)},
                       MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) != IDYES)
        return false;
    if (!doc.Groups().DeleteGroup(name))
        return false;
    // The group is gone: no object travels with the hint.
    doc.BroadcastUpdate(sender, kHintGroupDeleted, nullptr);
    return true;
}

RecordSet* NewGroupWithRecords(DBDocument& doc, const RecordSet& records, CView* sender)
{
    RecordSet* group = doc.Groups().NewGroup();
    // If saving the records fails, the error is reported inside and the new group is still
    // returned.
    if (group)
        AddToGroup(doc, *group, records, sender);
    return group;
}

bool AddToChosenGroup(DBDocument& doc, const RecordSet& records, CView* sender)
{
    std::string name;
    const auto& dialog = GetGroupDialogs().choose;
    if (!dialog || !dialog(doc, name))
        return false;
    // The dialog gives back only a name, so the group is looked up after it closes; one that no
    // longer exists ends the command with false.
    RecordSet* group = doc.Groups().FindGroup(name);
    if (!group)
        return false;
    AddToGroup(doc, *group, records, sender);
    return true;
}

bool AddToGroupAt(DBDocument& doc, int index, const RecordSet& records, CView* sender)
{
    RecordSet* group = doc.Groups().GroupAt(index);
    if (!group)
        return false;
    AddToGroup(doc, *group, records, sender);
    return true;
}

bool MarkDuplicates(DBDocument& doc, bool bySize)
{
    return doc.Records().MarkDuplicates(bySize);
}

} // namespace qx
