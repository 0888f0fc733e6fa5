// DBDatabase: deleting many records in one pass (Delete Marked Records, the lists' Delete and
// Clear). Each record leaves the record tree, the term and set indexes and the record sets as
// DeleteRecord takes it; the sort indexes' items wait and go in key order.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <exception>

#include "database/db_database.h"
#include "database/storage/page_cache.h"
#include "database/storage/paged_file.h"

namespace qx {

namespace {

// The sort items kept aside before they are taken out: about 20,000 records' worth.
constexpr size_t kGatheredByteLimit = size_t{8} << 20;

// Removing records dirties the record tree's leaves one after another, faster than the data
// file's few buffers hold them, and each write-back of those buffers syncs the journal twice
// (at 300k, 2,000 syncs in all). While a batch runs, the data file may hold as many pages as
// one journalled write-back takes; its clean pages beyond its own limit go back afterwards.
class RaisedPageLimit {
public:
    RaisedPageLimit(BTPagedFile& file, uint32_t limit) : m_file(file), m_limit(file.PageLimit())
    {
        m_file.SetPageLimit(std::max(limit, m_limit));
    }
    ~RaisedPageLimit()
    {
        m_file.SetPageLimit(m_limit);
        m_file.Cache().ShedToLimit(m_file);
    }
    RaisedPageLimit(const RaisedPageLimit&) = delete;
    RaisedPageLimit& operator=(const RaisedPageLimit&) = delete;

private:
    BTPagedFile& m_file;
    const uint32_t m_limit;
};

} // namespace

void DBDatabase::DeleteRecords(const RecordSet& records, RecordSet& deleted,
                               const std::function<bool(int32_t)>& goOn)
{
    RequireWritable();
    // A copy: the set may be one the deletions change (the marked set, a group).
    const RecordSet toDelete(records);
    const RaisedPageLimit pages(m_data, kJournalWriteBatch);
    DBRecord before;
    try {
        for (int32_t n = toDelete.NextMember(-1); n >= 0; n = toDelete.NextMember(n)) {
            if (goOn && !goOn(n))
                break;
            LoadStoredRecord(before, n);
            EnsureRoomForChange();
            m_records.RemoveObject(static_cast<uint32_t>(n));
            m_indexes.GatherRemoval(before, m_duplicates);
            m_allRecords.Remove(n);
            m_marked.Remove(n);
            for (Group& group : m_groups)
                group.set->Remove(n);
            deleted.Add(n);
            if (m_indexes.GatheredBytes() > kGatheredByteLimit)
                m_indexes.RemoveGathered();
        }
    } catch (...) {
        // The records taken out so far leave the sort indexes too; the first failure goes on.
        try {
            m_indexes.RemoveGathered();
        } catch (...) {
        }
        throw;
    }
    m_indexes.RemoveGathered();
}

} // namespace qx
