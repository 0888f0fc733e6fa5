#include "database/database_flush_ahead.h"

#include <algorithm>
#include <vector>

#include "database/db_database.h"
#include "database/storage/journal_writer.h"

namespace qx {

namespace {

// Writes back one journal batch of the file's dirty pages, the longest dirty first, as an
// eviction takes them; false when none was dirty.
bool WriteDirtyBatch(BTPagedFile& file)
{
    std::vector<PageBuffer*> pages;
    file.Cache().ForEachDirtyPage(file, [&pages](PageBuffer& page) { pages.push_back(&page); });
    if (pages.empty())
        return false;
    if (pages.size() > kJournalWriteBatch)
        pages.resize(kJournalWriteBatch);
    std::sort(pages.begin(), pages.end(),
              [](const PageBuffer* a, const PageBuffer* b) { return a->offset < b->offset; });
    file.WritePages(pages.data(), pages.size());
    return true;
}

// Writes the pending sets of index `n` in DBIndexSet's order; false past the last.
bool WritePendingOf(DBIndexSet& indexes, int n)
{
    switch (n) {
    case 0:
        indexes.GetWorkformIndex().WritePending();
        return true;
    case 1:
        indexes.GetAuthorIndex().WritePending();
        return true;
    case 2:
        indexes.GetJournalIndex().WritePending();
        return true;
    case 3:
        indexes.GetTitleIndex().WritePending();
        return true;
    case 4:
        indexes.GetDateIndex().WritePending();
        return true;
    case 5:
        indexes.GetKeywordIndex().WritePending();
        return true;
    case 6:
        indexes.GetWordPrefixIndex().WritePending();
        return true;
    case 7:
        indexes.GetDuplicateIndex().WritePending();
        return true;
    default:
        return false;
    }
}

} // namespace

bool DatabaseFlushAhead::Step()
{
    DBDatabase& db = m_database;
    KeyFile& key = db.m_keyFile;
    if (!db.IsOpen() || !db.IsWritable() || !key.IsOpen() || !key.IsWritable() ||
        db.GetWriteFailure()) {
        m_phase = kDone;
        return false;
    }
    // What the commit syncs only matters once something was written since the last one: the
    // journal starts with the first such write.
    const bool written = db.m_journal.IsStarted();
    switch (m_phase) {
    case kPendingSets:
        if (WritePendingOf(db.m_indexes, m_index++))
            return true;
        m_phase = kDataPages;
        [[fallthrough]];
    case kDataPages:
        if (WriteDirtyBatch(db.m_data))
            return true;
        m_phase = kKeyPages;
        [[fallthrough]];
    case kKeyPages:
        if (WriteDirtyBatch(key))
            return true;
        m_phase = kSyncData;
        [[fallthrough]];
    case kSyncData:
        m_phase = kSyncKey;
        if (written) {
            db.m_data.Flush();
            return true;
        }
        [[fallthrough]];
    case kSyncKey:
        m_phase = kJournalHeaders;
        if (written) {
            key.Flush();
            return true;
        }
        [[fallthrough]];
    case kJournalHeaders:
        m_phase = kDone;
        if (written) {
            // The commit overwrites both header areas first thing: saved now, its journal
            // sync has nothing left to cover.
            JournalWriter& journal = db.m_journal;
            journal.Save(0, db.m_data, 0, kHeaderAreaSize);
            journal.Save(1, key, 0, kHeaderAreaSize);
            journal.Sync();
            return true;
        }
        return false;
    case kDone:
        return false;
    }
    return false;
}

bool DatabaseFlushAhead::StepUntil(std::chrono::steady_clock::time_point until)
{
    while (Step())
        if (std::chrono::steady_clock::now() >= until)
            return !IsDone();
    return false;
}

} // namespace qx
