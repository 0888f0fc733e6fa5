// The database document's group operations: the read-only warning, the proposed name of a new
// group and the New Group command; the groups and term trees the windows show.
#include "database/db_document.h"
#include "foundation/messages/messages.h"
#include "platform/prompt.h"
#include "resources/strings_groups.h"

namespace qx {

namespace {

constexpr const char* kNewGroupName = "New Group";

} // namespace

int DBDocument::WarnGroupsReadOnly(unsigned stringId)
{
    // Zero means that no message was shown; otherwise the result is the message box's answer. The
    // flag limits the warning to one showing.
    if (!IsReadOnly() || !m_groupWarningPending)
        return 0;
    // Cleared before the box opens, so a call made while it is on screen does not raise a second
    // one.
    m_groupWarningPending = false;
    return MessageBoxById(stringId, MB_OK | MB_ICONINFORMATION);
}

const TextKeyTree& DBDocument::GetTermTree(TermTree which)
{
    DBIndexSet& indexes = m_database.GetIndexes();
    switch (which) {
    case TermTree::authors:
        return indexes.GetAuthorIndex().Tree();
    case TermTree::journals:
        return indexes.GetJournalIndex().Tree();
    case TermTree::titles:
        return indexes.GetTitleIndex().Tree();
    case TermTree::keywords:
        return indexes.GetKeywordIndex().Tree();
    case TermTree::workforms:
        return indexes.GetWorkformIndex().Tree();
    // Groups share the return after the switch, which also serves a value outside the enumeration.
    case TermTree::groups:
        break;
    }
    return m_database.GetGroupTree();
}

std::vector<std::string> DBDocument::GetGroupNames() const
{
    std::vector<std::string> names;
    m_database.GetGroupNames(names, m_database.GetGroupCount());
    return names;
}

std::string DBDocument::MakeUniqueGroupName()
{
    std::string name = kNewGroupName;
    // With "New Group" and "New Group 1" taken, the loop ends at "New Group 2". A number freed by
    // a deleted group is used again.
    for (int n = 1; m_database.GroupExists(name); ++n)
        name = std::string(kNewGroupName) + " " + std::to_string(n);
    return name;
}

RecordSet* DBDocument::NewGroup()
{
    // The warning only informs: the command goes on whatever it returns.
    WarnGroupsReadOnly(IDS_GROUPS_READ_ONLY);
    std::string name = MakeUniqueGroupName();
    const auto& dialog = GetDatabaseCommandDialogs().nameNewGroup;
    if (!dialog || !dialog(*this, name))
        return nullptr;
    RecordSet* group = m_database.CreateGroup(name);
    // Views are told only of a group that was really made; a null result goes back to the caller.
    if (group)
        BroadcastUpdate(nullptr, kHintGroupCreated, nullptr);
    return group;
}

} // namespace qx
