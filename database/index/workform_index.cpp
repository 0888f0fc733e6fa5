#include "database/index/workform_index.h"

#include "database/fields/workform_list.h"
#include "database/index/record_set_tree.h"
#include "database/record.h"

namespace qx {

WorkformIndex::WorkformIndex(const WorkformListBase& workforms) : m_workforms(workforms) {}

std::string WorkformIndex::NameOf(int16_t workform) const
{
    const char* name = m_workforms.GetName(workform);
    return name ? std::string(name) : std::string();
}

void WorkformIndex::AddRecord(const DBRecord& record)
{
    const std::string name = NameOf(record.GetWorkform());
    const CStyledString styledName(name);
    AddToRecordSet(m_tree, name, record.GetRecordNumber(), &styledName);
}

void WorkformIndex::UpdateRecord(const DBRecord& oldRecord, const DBRecord& newRecord)
{
    if (oldRecord.GetWorkform() == newRecord.GetWorkform())
        return;
    RemoveFromRecordSet(m_tree, NameOf(oldRecord.GetWorkform()), newRecord.GetRecordNumber());
    AddRecord(newRecord);
}

void WorkformIndex::RemoveRecord(const DBRecord& record)
{
    RemoveFromRecordSet(m_tree, NameOf(record.GetWorkform()), record.GetRecordNumber());
}

void WorkformIndex::LookupRecordSet(const std::string& name, RecordSet& result)
{
    qx::LookupRecordSet(m_tree, name, result);
}

void WorkformIndex::RecordSetsBefore(const std::string& name, RecordSet& result)
{
    qx::RecordSetsBefore(m_tree, name, result);
}

void WorkformIndex::RecordSetsAfter(const std::string& name, RecordSet& result)
{
    qx::RecordSetsAfter(m_tree, name, result);
}

void WorkformIndex::RecordSetsBeforeOrSame(const std::string& name, RecordSet& result)
{
    qx::RecordSetsBefore(m_tree, name, result);
    result.UnionWith(ReadRecordSet(m_tree, name));
}

void WorkformIndex::RecordSetsAfterOrSame(const std::string& name, RecordSet& result)
{
    qx::RecordSetsAfter(m_tree, name, result);
    result.UnionWith(ReadRecordSet(m_tree, name));
}

}  // namespace qx
