/*
 * Keeps the set of records of each workform under the workform's name and answers lookups by exact
 * name, by range of names or by a test on the name. Single sets are read through m_sets; the range
 * scans read m_tree and so write pending changes first.
 */
#include "database/index/workform_index.h"

#include "database/fields/workform_list.h"
#include "database/index/record_set_tree.h"
#include "database/record.h"
#include "database/storage/btree_cursor.h"

namespace qx {

WorkformIndex::WorkformIndex(const WorkformListBase& workforms) : m_workforms(workforms) {}

// A workform without a name is filed under the empty string, since a std::string can't be made
// from a null pointer.
std::string WorkformIndex::NameOf(int16_t workform) const
{
    const char* name = m_workforms.GetName(workform);
    return name ? std::string(name) : std::string();
}

void WorkformIndex::AddRecord(const DBRecord& record)
{
    const std::string name = NameOf(record.GetWorkform());
    const CStyledString styledName(name);
    m_sets.Add(name, record.GetRecordNumber(), &styledName);
}

void WorkformIndex::UpdateRecord(const DBRecord& oldRecord, const DBRecord& newRecord)
{
    // Only the workform decides the key, so other edits to a record leave the index alone.
    if (oldRecord.GetWorkform() == newRecord.GetWorkform())
        return;
    m_sets.Remove(NameOf(oldRecord.GetWorkform()), newRecord.GetRecordNumber());
    AddRecord(newRecord);
}

void WorkformIndex::RemoveRecord(const DBRecord& record)
{
    m_sets.Remove(NameOf(record.GetWorkform()), record.GetRecordNumber());
}

void WorkformIndex::LookupRecordSet(const std::string& name, RecordSet& result)
{
    result = m_sets.Read(name);
}

void WorkformIndex::RecordSetsBefore(const std::string& name, RecordSet& result)
{
    m_sets.WritePending();
    // The qualifier is needed: the member of the same name hides the free function.
    qx::RecordSetsBefore(m_tree, name, result);
}

void WorkformIndex::RecordSetsAfter(const std::string& name, RecordSet& result)
{
    m_sets.WritePending();
    qx::RecordSetsAfter(m_tree, name, result);
}

void WorkformIndex::RecordSetsBeforeOrSame(const std::string& name, RecordSet& result)
{
    RecordSetsBefore(name, result);
    // The scan leaves out the name itself, so its own set is added afterwards.
    result.UnionWith(m_sets.Read(name));
}

void WorkformIndex::RecordSetsAfterOrSame(const std::string& name, RecordSet& result)
{
    RecordSetsAfter(name, result);
    result.UnionWith(m_sets.Read(name));
}

void WorkformIndex::RecordSetsNamed(const std::function<bool(const std::string& name)>& takes,
                                    RecordSet& result)
{
    // Cleared first, so the result holds only what this walk over all keys finds; a set that can't
    // be read adds nothing.
    result = RecordSet();
    BTreeCursor cursor(&Tree());
    for (bool on = cursor.MoveFirst(); on; on = cursor.MoveNext()) {
        if (!takes(cursor.GetKeyText()))
            continue;
        RecordSet set;
        if (cursor.ReadObject(set))
            result.UnionWith(set);
    }
}

} // namespace qx
