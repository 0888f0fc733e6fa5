// DocumentSorts: the sort-index policy of a database document. Which orders of a record list
// use a database-wide sort index, building one when it is first needed, and keeping the
// maintained indexes few by dropping those not used. It registers no command of its own.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/service_slot.h"

namespace qx {

class DBDatabase;
class DocumentSession;
class RecordSet;
class SortedRecordList;

// Fills the maintained but empty sort indexes (and an empty duplicate index) of the database
// from `records` under a progress window titled by `captionId`: the sort index build of the
// key-file rebuild. False when it failed or was stopped; it then leaves the indexes it was
// building empty and not maintained.
using SortIndexBuildFunction =
    std::function<bool(DBDatabase& database, const RecordSet& records, unsigned captionId)>;
ServiceSlot<SortIndexBuildFunction>& SortIndexBuildSlot();
// Runs the installed build (database_services.h; the program and tools install the SortIndexBuild
// pass of key_file_rebuild.h, RunSortIndexBuild).
bool BuildSortIndexes(DBDatabase& database, const RecordSet& records, unsigned captionId);
bool RunSortIndexBuild(DBDatabase& database, const RecordSet& records, unsigned captionId);

class DocumentSorts {
public:
    explicit DocumentSorts(DocumentSession& session) : m_session(session) {}
    DocumentSorts(const DocumentSorts&) = delete;
    DocumentSorts& operator=(const DocumentSorts&) = delete;

    // A set is small when it is neither empty nor the whole database and has fewer than 250
    // records or the database holds more than ten times as many (integer quotient).
    bool IsSmallRecordSet(const RecordSet& records);
    // True when index n is maintained, or the set is small (it is sorted on its own).
    bool IsSortIndexReady(unsigned n, const RecordSet& records);
    // Makes sure sort index n can serve a list of `records`. A small set needs no index: true
    // at once. Otherwise the index is touched (TouchSortIndex); a
    // maintained index answers true; else it becomes maintained and is built over all records
    // (caption IDS_SORTING_DATABASE), and the document and every open record get
    // kHintSortIndexesChanged. False when the build failed or was stopped (the index is then not
    // maintained).
    bool PrepareSortIndex(unsigned n, const RecordSet& records);
    // The list to walk for `records` in order n: for a small set a sorted list of the set (the
    // caller takes a reference; DBIndexSet::GetSortedRecordList), else, after TouchSortIndex,
    // the database's sort index n (owned by the database). Call PrepareSortIndex first.
    SortedRecordList* GetSortIndex(unsigned n, const RecordSet& records);
    // Index n was used now. Then keeps the maintained indexes 1 to 53 few: with more than
    // three, those unused for over seven days are dropped (oldest first, until three remain);
    // then, while more than eight remain, the least recently used (before now) is dropped.
    // A dropped index is emptied and no longer maintained. Index 0 is never dropped.
    void TouchSortIndex(unsigned n);
    // The sort order and direction the database's lists open in (stored with the header).
    void SetCurrentSortOrder(unsigned order);
    void SetCurrentSortDirection(bool ascending);
    // kHintSortIndexesChanged to the document and every open record: the sort indexes changed.
    void BroadcastSortIndexesChanged();

private:
    // Empties sort index n and stops maintaining it.
    void DropSortIndex(unsigned n);

    DocumentSession& m_session;
};

// The sort indexes TouchSortIndex drops after index `touched` was stamped `now`, in the order
// they go; `maintained` and `times` hold one entry per index (54).
std::vector<unsigned> SortIndexesToDrop(const std::vector<bool>& maintained,
                                        const std::vector<uint32_t>& times, unsigned touched,
                                        uint32_t now);

} // namespace qx
