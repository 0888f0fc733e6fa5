// DBDatabase: reading, adding, updating and deleting records, and numbering. Every record
// change runs the record tree and the all-records set, then every index (DBIndexSet).
#include <optional>

#include "database/db_database.h"
#include "database/record_numbering.h"
#include "foundation/messages/messages.h"

namespace qx {

namespace {

constexpr size_t kRecordIdKeyLength = 20;

} // namespace

bool DBDatabase::RecordTreeHolds(int32_t number)
{
    BTreeCursor cursor(&m_records);
    const auto key = ChunkedObjectTree::MakeItem(
        NumberKeyTree::MainKey(static_cast<uint32_t>(number)), 0, {}, false);
    return m_records.Seek(cursor, key);
}

void DBDatabase::LoadStoredRecord(DBRecord& record, int32_t number)
{
    // The archive holds only the fields that have text: a reused record must not keep the
    // fields of the one it held before.
    record.DeleteContents();
    if (number < 0 ||
        !m_records.ReadObjectInto(record, NumberKeyTree::MainKey(static_cast<uint32_t>(number))))
        AbortWithMessage(IDS_DATABASE_DAMAGED);
    record.SetRecordNumber(number);
}

void DBDatabase::ReadRecord(DBRecord& record, int32_t number)
{
    LoadStoredRecord(record, number);
}

void DBDatabase::AddRecord(DBRecord& record, int32_t number)
{
    RequireWritable();
    // A number the tree already holds means the all-records set is out of step with the tree:
    // writing would mix the new record's chunks into a live one.
    if (number < 0 || RecordTreeHolds(number))
        AbortWithMessage(IDS_DATABASE_DAMAGED);
    EnsureRoomForChange();
    record.SetRecordNumber(number);
    m_records.AddObject(record, static_cast<uint32_t>(number));
    m_allRecords.Add(number);
    m_indexes.AddRecord(record, m_duplicates);
}

void DBDatabase::UpdateRecord(DBRecord& record)
{
    RequireWritable();
    const int32_t number = record.GetRecordNumber();
    DBRecord before;
    LoadStoredRecord(before, number);
    EnsureRoomForChange();
    m_records.ReplaceObject(record, static_cast<uint32_t>(number));
    m_indexes.UpdateRecord(before, record, m_duplicates);
}

void DBDatabase::DeleteRecord(int32_t number)
{
    RequireWritable();
    DBRecord before;
    LoadStoredRecord(before, number);
    EnsureRoomForChange();
    m_records.RemoveObject(static_cast<uint32_t>(number));
    m_indexes.RemoveRecord(before, m_duplicates);
    m_allRecords.Remove(number);
    m_marked.Remove(number);
    for (Group& group : m_groups)
        group.set->Remove(number);
}

int32_t DBDatabase::NextFreeRecordNumber()
{
    return m_allRecords.FirstNonMember();
}

void DBDatabase::IncrementRecordId(std::string& id)
{
    qx::IncrementRecordId(id, static_cast<int32_t>(m_numbering.recordIdIncrement));
}

std::string DBDatabase::NextRecordId()
{
    const std::optional<std::string> last = LastRecordIdKey();
    return NextRecordIdAfter(last ? std::optional<std::string_view>(*last) : std::nullopt,
                             static_cast<int32_t>(m_numbering.startingRecordId),
                             static_cast<int32_t>(m_numbering.recordIdIncrement));
}

std::optional<std::string> DBDatabase::LastRecordIdKey()
{
    SortedRecordList& list = m_indexes.GetSortIndex(0);
    const std::string bound(kRecordIdKeyLength, '9');
    BTreeCursor cursor(&list);
    // Each new record's ID comes after the others: the list's last item, when it sorts before
    // the bound, is the one the seek below would find, and it takes no descent.
    if (cursor.MoveLast()) {
        const std::vector<uint8_t> last = cursor.GetKey();
        if (list.CompareKeys(last, list.MakeSearchItem(bound)) < 0) {
            const auto parts = SortedRecordList::ItemParts(last);
            if (parts.empty())
                return std::nullopt;
            return std::string(parts[0]);
        }
    }
    if (list.SeekTextKey(bound, true, cursor))
        return std::nullopt;
    if (cursor.Page() == 0)
        return std::nullopt; // an empty index
    // Past the last item the cursor rests after it in the last leaf.
    if (cursor.State() != BTreeCursor::afterLast || cursor.Index() == 0) {
        if (!list.StepBack(cursor))
            return std::nullopt;
    } else {
        cursor.SetPosition(cursor.Page(), cursor.Index() - 1, BTreeCursor::onItem);
    }
    PageRef leaf = list.GetNode(cursor.Page());
    const NodeView node(leaf.Image());
    if (cursor.Index() < 0 || cursor.Index() >= node.Count())
        return std::nullopt;
    const auto parts = SortedRecordList::ItemParts(node.Item(cursor.Index()));
    if (parts.empty())
        return std::nullopt;
    return std::string(parts[0]);
}

} // namespace qx
