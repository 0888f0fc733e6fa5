// DBDatabase: groups, the named record sets of a database.
//
// The array keeps the groups in the C library's case-blind order of their names; the group
// tree holds each under the key text of its name. Each group remembers the key it is stored
// under, so a key that changes (another collation or generic stop list) replaces the old entry
// instead of leaving a second copy of the group behind.
#include <strings.h>

#include "database/archived_object.h"
#include "database/db_database.h"
#include "database/index/key_text.h"
#include "database/storage/storage_damage.h"

namespace qx {

std::string DBDatabase::GroupKey(const std::string& name) const
{
    char flattened[kKeyBufferSize];
    FlattenStyledTextForKey(CStyledString(name), flattened, sizeof flattened);
    char key[kKeyBufferSize];
    MakeTermKey(key, flattened, m_collation, m_genericStops);
    return key;
}

bool DBDatabase::GroupExists(const std::string& name) const
{
    const std::string key = GroupKey(name);
    for (const Group& group : m_groups) {
        if (GroupKey(group.set->GetName().GetText()) == key)
            return true;
    }
    return false;
}

void DBDatabase::GetGroupNames(std::vector<std::string>& names, int maximum) const
{
    const size_t count = std::min(m_groups.size(), static_cast<size_t>(std::max(maximum, 0)));
    for (size_t i = 0; i < count; ++i)
        names.push_back(m_groups[i].set->GetName().GetText());
}

void DBDatabase::InsertGroupInOrder(Group group)
{
    const std::string& name = group.set->GetName().GetText();
    auto at = m_groups.begin();
    while (at != m_groups.end() &&
           strcasecmp(at->set->GetName().GetText().c_str(), name.c_str()) <= 0)
        ++at;
    m_groups.insert(at, std::move(group));
}

void DBDatabase::FlushGroupTree()
{
    if (m_groupTree.File() == &m_indexCache)
        m_indexCache.FlushHeader();
    else
        FlushHeader();
}

std::vector<DBDatabase::Group>::iterator DBDatabase::FindGroupEntry(const std::string& name)
{
    for (auto it = m_groups.begin(); it != m_groups.end(); ++it) {
        if (strcasecmp(it->set->GetName().GetText().c_str(), name.c_str()) == 0)
            return it;
    }
    return m_groups.end();
}

RecordSet* DBDatabase::FindGroup(const std::string& name)
{
    const auto it = FindGroupEntry(name);
    return it == m_groups.end() ? nullptr : it->set.get();
}

RecordSet* DBDatabase::FindGroup(int index)
{
    if (index < 0 || static_cast<size_t>(index) >= m_groups.size())
        return nullptr;
    return m_groups[static_cast<size_t>(index)].set.get();
}

RecordSet* DBDatabase::CreateGroup(const std::string& name)
{
    Group group{std::make_unique<RecordSet>(name), GroupKey(name)};
    ArchivedRef<RecordSet> ref(*group.set);
    // A group with the same key text exists: a second set would live in memory only.
    if (!m_groupTree.AddObject(ref, *group.storedKey))
        return nullptr;
    RecordSet* created = group.set.get();
    InsertGroupInOrder(std::move(group));
    FlushGroupTree();
    return created;
}

bool DBDatabase::SaveGroup(RecordSet& set)
{
    for (Group& group : m_groups) {
        if (group.set.get() != &set)
            continue;
        const std::string key = GroupKey(set.GetName().GetText());
        if (group.storedKey && *group.storedKey != key)
            m_groupTree.RemoveObject(*group.storedKey);
        ArchivedRef<RecordSet> ref(set);
        m_groupTree.StoreObject(ref, key);
        group.storedKey = key;
        break;
    }
    FlushGroupTree();
    return true;
}

bool DBDatabase::DeleteGroup(const std::string& name)
{
    const auto it = FindGroupEntry(name);
    if (it == m_groups.end())
        return false;
    m_groupTree.RemoveObject(it->storedKey ? *it->storedKey : GroupKey(name));
    m_groups.erase(it);
    FlushGroupTree();
    return true;
}

bool DBDatabase::RenameGroup(RecordSet& set, const std::string& newName)
{
    const auto it = FindGroupEntry(set.GetName().GetText());
    if (it == m_groups.end())
        return false;
    // Another group under the new key would be overwritten in the tree.
    const std::string newKey = GroupKey(newName);
    for (const Group& other : m_groups)
        if (&other != &*it &&
            (other.storedKey ? *other.storedKey : GroupKey(other.set->GetName().GetText())) ==
                newKey)
            return false;
    Group group = std::move(*it);
    m_groups.erase(it);
    m_groupTree.RemoveObject(group.storedKey ? *group.storedKey
                                             : GroupKey(group.set->GetName().GetText()));
    group.set->SetName(CStyledString(newName));
    group.storedKey = newKey;
    ArchivedRef<RecordSet> ref(*group.set);
    m_groupTree.StoreObject(ref, *group.storedKey);
    InsertGroupInOrder(std::move(group));
    FlushGroupTree();
    return true;
}

void DBDatabase::LoadGroups()
{
    m_groups.clear();
    BTreeCursor cursor(&m_groupTree);
    for (bool on = cursor.MoveFirst(); on; on = cursor.MoveNext()) {
        ArchivedValue<RecordSet> loaded;
        if (!cursor.ReadObject(loaded))
            ThrowDamage(GetPath(), "group tree item without its first chunk");
        Group group{std::make_unique<RecordSet>(std::move(loaded.value)), cursor.GetKeyText()};
        m_groups.push_back(std::move(group));
    }
}

void DBDatabase::StoreGroups()
{
    if (m_groupTree.File() != &m_data)
        return; // a read-only database keeps its groups in the index-cache file
    // Old keys go first, so a group whose new key is another group's old one is not lost.
    std::vector<std::string> keys;
    keys.reserve(m_groups.size());
    for (Group& group : m_groups) {
        keys.push_back(GroupKey(group.set->GetName().GetText()));
        if (group.storedKey && *group.storedKey != keys.back())
            m_groupTree.RemoveObject(*group.storedKey);
    }
    for (size_t i = 0; i < m_groups.size(); ++i) {
        ArchivedRef<RecordSet> ref(*m_groups[i].set);
        m_groupTree.StoreObject(ref, keys[i]);
        m_groups[i].storedKey = keys[i];
    }
}

} // namespace qx
