/*
 * Answers a search's requests by passing each one straight to the open database. Record sets,
 * groups and stored records come from the database itself; the indexes are reached through
 * DatabaseIndexDoor. Nothing is kept between calls, so each one asks the database afresh, and the
 * sets and indexes handed back are references or pointers, not copies.
 */
#include "database/search/search_source.h"

#include "database/db_database.h"
#include "database/db_index_set.h"
#include "database/stored_record_reader.h"

namespace qx {

const RecordSet& SearchSource::AllRecords()
{
    return m_database.GetAllRecords();
}

WordPrefixIndex& SearchSource::WordPrefixes()
{
    return DatabaseIndexDoor::Indexes(m_database).GetWordPrefixIndex();
}

std::array<TermIndex*, 4> SearchSource::TermIndexes()
{
    DBIndexSet& indexes = DatabaseIndexDoor::Indexes(m_database);
    return {&indexes.GetAuthorIndex(), &indexes.GetTitleIndex(), &indexes.GetJournalIndex(),
            &indexes.GetKeywordIndex()};
}

DateIndex& SearchSource::Dates()
{
    return DatabaseIndexDoor::Indexes(m_database).GetDateIndex();
}

WorkformIndex& SearchSource::WorkformNames()
{
    return DatabaseIndexDoor::Indexes(m_database).GetWorkformIndex();
}

SortedRecordList& SearchSource::RecordIdIndex()
{
    return DatabaseIndexDoor::Indexes(m_database).GetSortIndex(0);
}

bool SearchSource::GroupExists(const std::string& name)
{
    return m_database.GroupExists(name);
}

const RecordSet* SearchSource::FindGroup(const std::string& name)
{
    // An unknown name ends here as null, so the database's own FindGroup is called only for a
    // group it has just confirmed.
    if (!m_database.GroupExists(name))
        return nullptr;
    return m_database.FindGroup(name);
}

const WorkformListBase& SearchSource::Workforms()
{
    return DatabaseIndexDoor::Indexes(m_database).GetWorkformIndex().Workforms();
}

void SearchSource::ReadRecord(DBRecord& record, int32_t number)
{
    m_database.ReadRecord(record, number);
}

std::unique_ptr<StoredRecordReader> SearchSource::ListedRecords(std::span<const int32_t> numbers)
{
    return std::make_unique<StoredRecordReader>(m_database, numbers);
}

} // namespace qx
