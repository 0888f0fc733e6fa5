/*
 * Decides whether a record list is sorted on its own or uses one of the database's sort indexes,
 * and limits how many of those stay filled. PrepareSortIndex comes first and may build the index;
 * GetSortIndex then hands out the list. For sets that are not small, both stamp the index as used,
 * and each stamp can empty other indexes that are old or too many. Flags and stamps live in the
 * database's index set, not in this class.
 */
#include "database/document_sorts.h"

#include <algorithm>
#include <cstdint>

#include "database/db_database.h"
#include "database/document_session.h"
#include "database/key_file_rebuild.h"
#include "resources/strings_foundation.h"

namespace qx {

namespace {

constexpr unsigned kFirstDroppableSortIndex = 1; // index 0 (record IDs) is always kept
constexpr size_t kStaleGoAbove = 3; // with more indexes kept than this, every stale one goes
constexpr size_t kKeepMaintainedAtMost = 8;
constexpr int64_t kStaleSeconds = 7 * 24 * 60 * 60;
constexpr int32_t kSmallSetRecords = 250;
constexpr int32_t kSmallSetShare = 10; // a set under a tenth of the database is sorted apart

} // namespace

ServiceSlot<SortIndexBuildFunction>& SortIndexBuildSlot()
{
    // Created at the first call, so the slot exists whenever a build is installed, and all callers
    // share it.
    static ServiceSlot<SortIndexBuildFunction> slot("sortIndexBuild");
    return slot;
}

bool BuildSortIndexes(DBDatabase& database, const RecordSet& records, unsigned captionId)
{
    return SortIndexBuildSlot().Get()(database, records, captionId);
}

bool DocumentSorts::IsSmallRecordSet(const RecordSet& records)
{
    const RecordSet& all = m_session.GetDatabase().GetAllRecords();
    const int32_t count = records.Count();
    // An empty set is not small, and testing that first also keeps the division away from zero. A
    // set of 300 out of 3299 gives the quotient 10 and uses the database index; out of 3300 it
    // gives 11 and is sorted apart.
    return count != 0 && !records.IsEqual(all) &&
           (count < kSmallSetRecords || all.Count() / count > kSmallSetShare);
}

bool DocumentSorts::IsSortIndexReady(unsigned n, const RecordSet& records)
{
    // Only asks: unlike PrepareSortIndex it neither stamps nor builds, so no index is dropped by
    // calling it.
    return m_session.GetDatabase().GetIndexes().GetSortSpec(n).maintained != 0 ||
           IsSmallRecordSet(records);
}

SortedRecordList* DocumentSorts::GetSortIndex(unsigned n, const RecordSet& records)
{
    DBIndexSet& indexes = DatabaseIndexDoor::Indexes(m_session.GetDatabase());
    if (IsSmallRecordSet(records))
        return indexes.GetSortedRecordList(n, records);
    // The stamp can empty other indexes, so a list obtained earlier for a different order may lose
    // its entries here. Index n itself is spared.
    TouchSortIndex(n);
    return &indexes.GetSortIndex(n);
}

void DocumentSorts::BroadcastSortIndexesChanged()
{
    // The document's views and the open records are reached by separate calls, so both are needed.
    m_session.BroadcastUpdate(kHintSortIndexesChanged);
    m_session.UpdateOpenRecords(kHintSortIndexesChanged);
}

bool DocumentSorts::PrepareSortIndex(unsigned n, const RecordSet& records)
{
    if (IsSmallRecordSet(records))
        return true;
    DBDatabase& database = m_session.GetDatabase();
    // An index that is not yet maintained is not counted by this touch. With eight others kept,
    // the build below makes a ninth, which stands until a later touch trims the number.
    TouchSortIndex(n);
    SortSpec& spec = DatabaseIndexDoor::Indexes(database).GetSortSpec(n);
    if (spec.maintained)
        return true;
    // The build fills indexes that are marked maintained and still empty, so the mark must come
    // before it. It runs over all records, not just `records`, because later lists of other sets
    // use the same index.
    spec.maintained = 1;
    const RecordSet everything(database.GetAllRecords());
    if (!BuildSortIndexes(database, everything, IDS_SORTING_DATABASE)) {
        // A build that failed leaves the index empty; it must not pass for a maintained one.
        DropSortIndex(n);
        return false;
    }
    BroadcastSortIndexesChanged();
    return true;
}

void DocumentSorts::TouchSortIndex(unsigned n)
{
    DBIndexSet& indexes = DatabaseIndexDoor::Indexes(m_session.GetDatabase());
    const uint32_t now = RecordNow();
    // Stamped before the times are collected, so times[n] equals `now` and SortIndexesToDrop
    // cannot choose n.
    indexes.SetSortTime(n, now);
    std::vector<bool> maintained(kSortIndexCount);
    std::vector<uint32_t> times(kSortIndexCount);
    for (unsigned i = 0; i < kSortIndexCount; ++i) {
        maintained[i] = indexes.GetSortSpec(i).maintained != 0;
        times[i] = indexes.GetSortTime(i);
    }
    for (unsigned dropped : SortIndexesToDrop(maintained, times, n, now))
        DropSortIndex(dropped);
}

void DocumentSorts::DropSortIndex(unsigned n)
{
    DBIndexSet& indexes = DatabaseIndexDoor::Indexes(m_session.GetDatabase());
    // Entries and mark must go together: PrepareSortIndex relies on the mark alone and would
    // accept an emptied index that still carried it.
    indexes.GetSortIndex(n).RemoveAll();
    indexes.GetSortSpec(n).maintained = 0;
}

std::vector<unsigned> SortIndexesToDrop(const std::vector<bool>& maintained,
                                        const std::vector<uint32_t>& times, unsigned touched,
                                        uint32_t now)
{
    std::vector<unsigned> kept;
    for (unsigned i = kFirstDroppableSortIndex; i < maintained.size() && i < times.size(); ++i)
        if (maintained[i])
            kept.push_back(i);
    // Oldest first; equal stamps by index, so the order is fixed.
    std::stable_sort(kept.begin(), kept.end(),
                     [&](unsigned a, unsigned b) { return times[a] < times[b]; });

    std::vector<unsigned> dropped;
    auto drop = [&](std::vector<unsigned>::iterator it) {
        dropped.push_back(*it);
        return kept.erase(it);
    };
    // The count is tested once, not after each drop: with five kept, four of them stale and the
    // fifth just touched, all four go and one remains.
    if (kept.size() > kStaleGoAbove) {
        for (auto it = kept.begin(); it != kept.end();) {
            // Signed 64-bit values keep a stamp later than `now` from wrapping to a huge age; its
            // age is negative and it counts as fresh.
            const bool stale =
                static_cast<int64_t>(now) - static_cast<int64_t>(times[*it]) > kStaleSeconds;
            it = (*it != touched && stale) ? drop(it) : it + 1;
        }
    }
    // The front is the oldest left, so once it is not older than `now`, none is, and the loop ends
    // even above eight. With ten recent indexes, the two oldest go.
    while (kept.size() > kKeepMaintainedAtMost && times[kept.front()] < now)
        drop(kept.begin());
    return dropped;
}

void DocumentSorts::SetCurrentSortOrder(unsigned order)
{
    DBDatabase& database = m_session.GetDatabase();
    // Read, changed and put back as a whole, so the renumbering values in the same structure are
    // kept. FlushHeader is not called here.
    DataHeaderNumbering numbering = database.GetNumbering();
    numbering.currentSortIndex = static_cast<uint16_t>(order);
    database.SetNumbering(numbering);
}

void DocumentSorts::SetCurrentSortDirection(bool ascending)
{
    DBDatabase& database = m_session.GetDatabase();
    DataHeaderNumbering numbering = database.GetNumbering();
    numbering.ascending = ascending ? 1 : 0;
    database.SetNumbering(numbering);
}

} // namespace qx
