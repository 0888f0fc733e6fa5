// DBDatabase: reading, adding, updating and deleting records, and numbering.
//
// Every record change runs the same steps in the same order: the record tree and the
// all-records set, then the term indexes (workform, author, journal, title, date, keyword,
// word prefix), every maintained sort index, the open sorted lists (update and remove only),
// and the duplicate index. The index steps are kept as one private step per group so each
// index is wired in one place.
#include <optional>

#include "database/db_database.h"
#include "database/record_numbering.h"
#include "foundation/util/messages.h"

namespace qx {

namespace {

constexpr size_t kRecordIdKeyLength = 20;

}  // namespace

bool DBDatabase::RecordTreeHolds(int32_t number)
{
    BTreeCursor cursor(&m_records);
    const auto key = ChunkedObjectTree::MakeItem(NumberKeyTree::MainKey(static_cast<uint32_t>(number)), 0, {}, false);
    return m_records.Seek(cursor, key);
}

void DBDatabase::LoadStoredRecord(DBRecord& record, int32_t number)
{
    if (number < 0 || !m_records.ReadObjectInto(record, NumberKeyTree::MainKey(static_cast<uint32_t>(number))))
        AbortWithMessage(IDS_DATABASE_DAMAGED);
    record.SetRecordNumber(number);
}

void DBDatabase::ReadRecord(DBRecord& record, int32_t number) { LoadStoredRecord(record, number); }

void DBDatabase::AddRecord(DBRecord& record, int32_t number)
{
    // A number the tree already holds means the all-records set is out of step with the tree:
    // writing would mix the new record's chunks into a live one.
    if (number < 0 || RecordTreeHolds(number))
        AbortWithMessage(IDS_DATABASE_DAMAGED);
    record.SetRecordNumber(number);
    m_records.AddObject(record, static_cast<uint32_t>(number));
    m_allRecords.Add(number);
    IndexRecordAdd(record);
    SortIndexesAdd(record);
    DuplicateIndexAdd(record);
}

void DBDatabase::UpdateRecord(DBRecord& record)
{
    const int32_t number = record.GetRecordNumber();
    DBRecord before;
    LoadStoredRecord(before, number);
    m_records.ReplaceObject(record, static_cast<uint32_t>(number));
    IndexRecordUpdate(before, record);
    SortIndexesUpdate(before, record);
    OpenSortedListsUpdate(before, record);
    DuplicateIndexUpdate(before, record);
}

void DBDatabase::DeleteRecord(int32_t number)
{
    DBRecord before;
    LoadStoredRecord(before, number);
    m_records.RemoveObject(static_cast<uint32_t>(number));
    IndexRecordRemove(before);
    SortIndexesRemove(before);
    OpenSortedListsRemove(before);
    DuplicateIndexRemove(before);
    m_allRecords.Remove(number);
    m_marked.Remove(number);
    for (Group& group : m_groups)
        group.set->Remove(number);
}

int32_t DBDatabase::NextFreeRecordNumber() { return m_allRecords.FirstNonMember(); }

void DBDatabase::IncrementRecordId(std::string& id) { qx::IncrementRecordId(id, static_cast<int32_t>(recordIdIncrement)); }

std::string DBDatabase::NextRecordId()
{
    const std::optional<std::string> last = LastRecordIdKey();
    return NextRecordIdAfter(last ? std::optional<std::string_view>(*last) : std::nullopt,
                             static_cast<int32_t>(startingRecordId), static_cast<int32_t>(recordIdIncrement));
}

// Until sort index 0 is a sorted record list, the last all-digit ID in record-ID order is found
// by reading the records: the largest all-digit ID of at most 20 digits, zero-padded as sort
// index 0 keys it.
std::optional<std::string> DBDatabase::LastRecordIdKey()
{
    std::optional<std::string> best;
    DBRecord record;
    for (int32_t n = m_allRecords.NextMember(-1); n >= 0; n = m_allRecords.NextMember(n)) {
        LoadStoredRecord(record, n);
        const std::string& id = record.GetRecordIdText();
        if (id.empty() || id.size() > kRecordIdKeyLength || id.find_first_not_of("0123456789") != std::string::npos)
            continue;
        std::string key = std::string(kRecordIdKeyLength - id.size(), '0') + id;
        if (key == std::string(kRecordIdKeyLength, '9'))
            continue;  // the seek key itself: the item before it counts
        if (!best || key > *best)
            best = std::move(key);
    }
    return best;
}

bool DBDatabase::HasDuplicate(DBRecord&)
{
    return false;  // the duplicate index answers once it is wired in
}

// --- Index steps. The term indexes, sort indexes, open sorted lists and the duplicate index
// come from their own units; each step below is where one group is wired in.

void DBDatabase::IndexRecordAdd(DBRecord&) {}
void DBDatabase::IndexRecordUpdate(DBRecord&, DBRecord&) {}
void DBDatabase::IndexRecordRemove(DBRecord&) {}
void DBDatabase::SortIndexesAdd(DBRecord&) {}
void DBDatabase::SortIndexesUpdate(DBRecord&, DBRecord&) {}
void DBDatabase::SortIndexesRemove(DBRecord&) {}
void DBDatabase::OpenSortedListsUpdate(DBRecord&, DBRecord&) {}
void DBDatabase::OpenSortedListsRemove(DBRecord&) {}
void DBDatabase::DuplicateIndexAdd(DBRecord&) {}
void DBDatabase::DuplicateIndexUpdate(DBRecord&, DBRecord&) {}
void DBDatabase::DuplicateIndexRemove(DBRecord&) {}

}  // namespace qx
