// DBDatabase: reading, adding, updating and deleting records, and numbering.
//
// Every record change runs the same steps in the same order: the record tree and the
// all-records set, then the term indexes (workform, author, journal, title, date, keyword,
// word prefix), every maintained sort index, the open sorted lists (update and remove only),
// and the duplicate index.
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
    record.SetRecordNumber(number);
    m_records.AddObject(record, static_cast<uint32_t>(number));
    m_allRecords.Add(number);
    IndexRecordAdd(record);
    SortIndexesAdd(record);
    DuplicateIndexAdd(record);
}

void DBDatabase::UpdateRecord(DBRecord& record)
{
    RequireWritable();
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
    RequireWritable();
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

int32_t DBDatabase::NextFreeRecordNumber()
{
    return m_allRecords.FirstNonMember();
}

void DBDatabase::IncrementRecordId(std::string& id)
{
    qx::IncrementRecordId(id, static_cast<int32_t>(recordIdIncrement));
}

std::string DBDatabase::NextRecordId()
{
    const std::optional<std::string> last = LastRecordIdKey();
    return NextRecordIdAfter(last ? std::optional<std::string_view>(*last) : std::nullopt,
                             static_cast<int32_t>(startingRecordId),
                             static_cast<int32_t>(recordIdIncrement));
}

std::optional<std::string> DBDatabase::LastRecordIdKey()
{
    SortedRecordList& list = *m_sortIndexes[0];
    BTreeCursor cursor(&list);
    if (list.SeekTextKey(std::string(kRecordIdKeyLength, '9'), true, cursor))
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

bool DBDatabase::HasDuplicate(DBRecord& record)
{
    return m_duplicateIndex.HasDuplicate(record);
}

// --- Index steps, in the order every record change runs them.

void DBDatabase::IndexRecordAdd(DBRecord& record)
{
    m_workformIndex.AddRecord(record);
    m_authorIndex.AddRecord(record);
    m_journalIndex.AddRecord(record);
    m_titleIndex.AddRecord(record);
    m_dateIndex.AddRecord(record);
    m_keywordIndex.AddRecord(record);
    m_wordPrefixIndex.AddRecord(record);
}

void DBDatabase::IndexRecordUpdate(DBRecord& before, DBRecord& after)
{
    m_workformIndex.UpdateRecord(before, after);
    m_authorIndex.UpdateRecord(before, after);
    m_journalIndex.UpdateRecord(before, after);
    m_titleIndex.UpdateRecord(before, after);
    m_dateIndex.UpdateRecord(before, after);
    m_keywordIndex.UpdateRecord(before, after);
    m_wordPrefixIndex.UpdateRecord(before, after);
}

void DBDatabase::IndexRecordRemove(DBRecord& record)
{
    m_workformIndex.RemoveRecord(record);
    m_authorIndex.RemoveRecord(record);
    m_journalIndex.RemoveRecord(record);
    m_titleIndex.RemoveRecord(record);
    m_dateIndex.RemoveRecord(record);
    m_keywordIndex.RemoveRecord(record);
    m_wordPrefixIndex.RemoveRecord(record);
}

void DBDatabase::SortIndexesAdd(DBRecord& record)
{
    for (auto& list : m_sortIndexes)
        if (list->Spec().maintained)
            list->AddRecord(record);
}

void DBDatabase::SortIndexesUpdate(DBRecord& before, DBRecord& after)
{
    for (auto& list : m_sortIndexes)
        if (list->Spec().maintained)
            list->UpdateRecord(before, after);
}

void DBDatabase::SortIndexesRemove(DBRecord& record)
{
    for (auto& list : m_sortIndexes)
        if (list->Spec().maintained)
            list->RemoveRecord(record);
}

template <class Op> void DBDatabase::ForOpenListsHolding(int32_t number, Op op)
{
    // A copy: a list may go away while another one changes.
    const std::vector<TempFileSortedRecordList*> lists = m_openLists;
    for (TempFileSortedRecordList* list : lists)
        if (list->Records().Contains(number))
            op(*list);
}

void DBDatabase::OpenSortedListsUpdate(DBRecord& before, DBRecord& after)
{
    ForOpenListsHolding(after.GetRecordNumber(),
                        [&](SortedRecordList& list) { list.UpdateRecord(before, after); });
}

void DBDatabase::OpenSortedListsRemove(DBRecord& record)
{
    ForOpenListsHolding(record.GetRecordNumber(),
                        [&](SortedRecordList& list) { list.RemoveRecord(record); });
}

void DBDatabase::DuplicateIndexAdd(DBRecord& record)
{
    m_duplicateIndex.AddRecord(record, m_duplicates);
}

void DBDatabase::DuplicateIndexUpdate(DBRecord& before, DBRecord& after)
{
    m_duplicateIndex.UpdateRecord(before, after, m_duplicates);
}

void DBDatabase::DuplicateIndexRemove(DBRecord& record)
{
    m_duplicateIndex.RemoveRecord(record, m_duplicates);
}

// --- Sorted lists of record sets.

SortedRecordList* DBDatabase::GetSortedRecordList(unsigned index, const RecordSet& set)
{
    const SortSpec& spec = GetSortSpec(index);
    for (TempFileSortedRecordList* list : m_openLists)
        if (list->Spec().IsEqual(spec) && list->Records().IsEqual(set))
            return list;
    return CreateSortedRecordList(index, set);
}

SortedRecordList* DBDatabase::CreateSortedRecordList(unsigned index, const RecordSet& set)
{
    auto list = std::make_unique<TempFileSortedRecordList>(&m_listSite, set, GetSortSpec(index));
    list->Build();
    list->SetDeleteAtZero(true);
    m_openLists.push_back(list.get());
    return list.release();
}

void DBDatabase::RemoveSortedRecordList(SortedRecordList* list)
{
    std::erase_if(m_openLists, [list](TempFileSortedRecordList* open) { return open == list; });
}

} // namespace qx
