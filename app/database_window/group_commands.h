// The group operations of the database window without the windows: the name checks of the
// group name dialogs, adding records to a group, removing them, renaming and deleting a group,
// the record list's New Group and Groups commands, and Mark by Date and Mark by Size of the
// Duplicates tab. Each operation saves what it changed and sends the document's hint with the
// sender given (the view that ran the command).
//
// A view that shows a group holds it by a GroupHandle: the group is looked up by name at each
// use, so a group that another window deleted is never reached through a stale pointer.
#pragma once

#include <functional>
#include <string>

#include "platform/service_slot.h"
#include "resources/command_ids.h"

namespace qx {

class CView;
class DBDocument;
class DocumentGroups;
class RecordSet;

inline constexpr size_t kMaxGroupNameLength = 63;

// The check of the name dialogs when they save: 0 when the name may be used, else the id of
// the message that refuses it (the name for %1). A new name is refused when a group of the
// same key exists; a renamed one only when it differs from the current name other than in
// letter case and a group of that key exists. The length is the dialogs' own rule
// (GroupNameFits).
unsigned CheckNewGroupName(const DocumentGroups& groups, const std::string& name);
unsigned CheckRenamedGroupName(const DocumentGroups& groups, const std::string& current,
                               const std::string& name);
// Not empty and at most kMaxGroupNameLength bytes.
bool GroupNameFits(const std::string& name);

// The dialogs the group commands run; the windows install them (app/program_services.h), tools
// an empty set: there the commands do nothing. Each answers false for Cancel. rename gets the
// current name and gives back the new one; choose gives back the name of the group chosen in the
// Groups dialog.
struct GroupDialogs {
    std::function<bool(DBDocument&, std::string& name)> rename;
    std::function<bool(DBDocument&, std::string& name)> choose;
};
ServiceSlot<GroupDialogs>& GroupDialogsSlot();
const GroupDialogs& GetGroupDialogs();

class GroupHandle {
public:
    void Set(const RecordSet* group);
    void SetName(std::string name) { m_name = std::move(name); }
    void Clear() { m_name.clear(); }
    bool IsSet() const { return !m_name.empty(); }
    const std::string& Name() const { return m_name; }
    // The group of that name now; null when there is none (or no name is held).
    RecordSet* Get(DBDocument& doc) const;

private:
    std::string m_name;
};

// group := group union records; the group is saved and the header written; kHintGroupChanged.
void AddToGroup(DBDocument& doc, RecordSet& group, const RecordSet& records, CView* sender);
// group := group minus records (records that are not members stay out); saved; kHintGroupChanged.
void RemoveFromGroup(DBDocument& doc, RecordSet& group, const RecordSet& records, CView* sender);
// Runs the rename dialog for the group; a name that differs (exactly) renames it:
// kHintGroupRenamed. False when nothing changed.
bool RenameGroupAsked(DBDocument& doc, RecordSet& group, CView* sender);
// Question IDS_DELETE_GROUP_QUESTION (Yes, No); Yes deletes the group: kHintGroupDeleted. False
// when nothing changed.
bool DeleteGroupAsked(DBDocument& doc, const std::string& name, CView* sender);
// The record list's New Group: the read-only warning (IDS_GROUPS_READ_ONLY), the name dialog with
// the proposed name; then the group is created (kHintGroupCreated) and receives the
// records (kHintGroupChanged). Null when cancelled.
RecordSet* NewGroupWithRecords(DBDocument& doc, const RecordSet& records, CView* sender);
// The record list's Groups...: the Groups dialog; the chosen group receives the records.
bool AddToChosenGroup(DBDocument& doc, const RecordSet& records, CView* sender);
// The group menu's item k (from ID_GROUP_LIST_FIRST): group k receives the records.
bool AddToGroupAt(DBDocument& doc, int index, const RecordSet& records, CView* sender);

// Mark by Size (true) or Mark by Date: the marked set becomes every duplicate except the one
// kept in each duplicate group; kHintMarkedSetChanged. Stopped: the marks stay as they were, false.
bool MarkDuplicates(DBDocument& doc, bool bySize);

} // namespace qx
