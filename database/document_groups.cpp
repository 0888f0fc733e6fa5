/*
 * Passes group operations on to the session's database and adds what the user meets around them: a
 * warning shown at most once, a free name to start from, and the tree behind each list. NewGroup
 * is the only operation here with several steps, and the only one that broadcasts a hint itself.
 * The pending warning flag is the only state kept besides the session.
 */
#include "database/document_groups.h"

#include "database/database_command_dialogs.h"
#include "database/db_database.h"
#include "database/document_session.h"
#include "foundation/messages/messages.h"
#include "platform/prompt.h"
#include "resources/command_ids.h"
#include "resources/strings_groups.h"

namespace qx {

namespace {

// Also the stem of the numbered names that MakeUniqueGroupName tries.
constexpr const char* kNewGroupName = "New Group";

} // namespace

// Enabled without condition, on a read-only document too: NewGroup warns there but goes on.
void DocumentGroups::RegisterCommands()
{
    m_session.RegisterCommand(
        ID_NEW_GROUP, [this] { NewGroup(); }, [] { return true; });
}

int DocumentGroups::WarnGroupsReadOnly(unsigned stringId)
{
    if (!m_session.IsReadOnly() || !m_groupWarningPending)
        return 0;
    // Cleared before the box opens, so a call arriving while it is shown does not open a second
    // one.
    m_groupWarningPending = false;
    return MessageBoxById(stringId, MB_OK | MB_ICONINFORMATION);
}

const TextKeyTree& DocumentGroups::GetTermTree(TermTree which)
{
    DBIndexSet& indexes = DatabaseIndexDoor::Indexes(m_session.GetDatabase());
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
    // Groups have no index in the set; their tree comes from the return after the switch. The
    // reference is to the database's own tree and must not outlive the database.
    case TermTree::groups:
        break;
    }
    return DatabaseIndexDoor::GroupTree(m_session.GetDatabase());
}

std::vector<std::string> DocumentGroups::GetGroupNames() const
{
    std::vector<std::string> names;
    // Passing the full count asks for every name.
    m_session.GetDatabase().GetGroupNames(names, m_session.GetDatabase().GetGroupCount());
    return names;
}

int DocumentGroups::GetGroupCount() const
{
    return m_session.GetDatabase().GetGroupCount();
}

bool DocumentGroups::GroupExists(const std::string& name) const
{
    return m_session.GetDatabase().GroupExists(name);
}

RecordSet* DocumentGroups::FindGroup(const std::string& name)
{
    return m_session.GetDatabase().FindGroup(name);
}

RecordSet* DocumentGroups::GroupAt(int index)
{
    return m_session.GetDatabase().FindGroup(index);
}

bool DocumentGroups::SaveGroup(RecordSet& group)
{
    return m_session.GetDatabase().SaveGroup(group);
}

bool DocumentGroups::RenameGroup(RecordSet& group, const std::string& name)
{
    return m_session.GetDatabase().RenameGroup(group, name);
}

bool DocumentGroups::DeleteGroup(const std::string& name)
{
    return m_session.GetDatabase().DeleteGroup(name);
}

std::string DocumentGroups::MakeUniqueGroupName()
{
    std::string name = kNewGroupName;
    // With "New Group" and "New Group 1" taken, n = 1 gives a taken name and n = 2 gives "New
    // Group 2". A gap left by a deleted group is filled first, since counting starts at 1 each
    // time.
    for (int n = 1; m_session.GetDatabase().GroupExists(name); ++n)
        name = std::string(kNewGroupName) + " " + std::to_string(n);
    return name;
}

RecordSet* DocumentGroups::NewGroup()
{
    WarnGroupsReadOnly(IDS_GROUPS_READ_ONLY);
    std::string name = MakeUniqueGroupName();
    const auto& dialog = GetDatabaseCommandDialogs().nameNewGroup;
    if (!dialog || !dialog(*this, name))
        return nullptr;
    // The name may have been edited in the dialog, so it can be taken after all; the null result
    // then goes back without a hint.
    RecordSet* group = m_session.GetDatabase().CreateGroup(name);
    if (group)
        m_session.BroadcastUpdate(kHintGroupCreated);
    return group;
}

} // namespace qx
