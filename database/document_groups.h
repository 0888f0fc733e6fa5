// DocumentGroups: the groups of a database document and the key trees its term and group lists
// show. It registers New Group, proposes unused group names, and saves, renames and deletes
// groups for the group commands of the windows. Groups of a read-only database live in memory
// until it closes; the user is told so once per open document.
#pragma once

#include <string>
#include <vector>

namespace qx {

class DocumentSession;
class RecordSet;
class TextKeyTree;

class DocumentGroups {
public:
    explicit DocumentGroups(DocumentSession& session) : m_session(session) {}
    DocumentGroups(const DocumentGroups&) = delete;
    DocumentGroups& operator=(const DocumentGroups&) = delete;

    // Registers ID_NEW_GROUP with the session.
    void RegisterCommands();

    // On a read-only document with the warning pending: shows string `stringId` (OK), the
    // warning is no longer pending, and the box's answer comes back; otherwise 0.
    int WarnGroupsReadOnly(unsigned stringId);
    // The groups' names in the database's order (by name, letter case aside).
    std::vector<std::string> GetGroupNames() const;
    int GetGroupCount() const;
    bool GroupExists(const std::string& name) const;
    // The group of that name, null when there is none: its members change through the group
    // operations (group_commands.h), which save it.
    RecordSet* FindGroup(const std::string& name);
    // Group `index` in the database's order, null when there is none.
    RecordSet* GroupAt(int index);
    // Stores the group again (its members changed) and flushes.
    bool SaveGroup(RecordSet& group);
    // False when the name is taken or the group cannot be renamed or deleted.
    bool RenameGroup(RecordSet& group, const std::string& name);
    bool DeleteGroup(const std::string& name);

    // The key trees the term and group lists show.
    enum class TermTree { authors, journals, titles, keywords, workforms, groups };
    const TextKeyTree& GetTermTree(TermTree which);
    // "New Group", or "New Group 1", "New Group 2" ... : the first that names no group.
    std::string MakeUniqueGroupName();
    // New Group (ID_NEW_GROUP): the warning (IDS_GROUPS_READ_ONLY), the name dialog with the
    // proposed name, then the group is created and kHintGroupCreated sent. Null when cancelled or
    // the name is taken.
    RecordSet* NewGroup();

private:
    DocumentSession& m_session;
    bool m_groupWarningPending = true;
};

} // namespace qx
