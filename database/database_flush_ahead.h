// DatabaseFlushAhead: most of a database's next commit (DBDatabase::FlushHeader) done ahead, in
// short steps that a caller spreads over its event loop, so that the commit itself has little
// left to write and sync.
//
// Each step writes only what a page eviction may already write between two commits: the record
// sets an index holds pending (one index a step), dirty pages of either file written back
// through the journal (a batch a step), a sync of each file, and the header areas of both files
// saved in the journal. A process killed after any step leaves files that the journal puts back
// at the last commit; the commit itself stays one step. Changes made between steps are simply
// part of what the commit writes. File errors pass to the caller, as an eviction's do.
//
// A database that is not open for writing, or one whose write failed, has nothing to do ahead.
// Main thread only; the database must outlive the object.
#pragma once

#include <chrono>

namespace qx {

class DBDatabase;

class DatabaseFlushAhead {
public:
    explicit DatabaseFlushAhead(DBDatabase& database) : m_database(database) {}

    // Does the next step; false once nothing is left to do ahead.
    bool Step();
    // Steps until the time has passed (at least one step) or nothing is left; true while steps
    // remain.
    bool StepUntil(std::chrono::steady_clock::time_point until);
    bool IsDone() const { return m_phase == kDone; }

private:
    enum Phase {
        kPendingSets, // one index a step, m_index counting them
        kDataPages,
        kKeyPages,
        kSyncData,
        kSyncKey,
        kJournalHeaders,
        kDone,
    };

    DBDatabase& m_database;
    Phase m_phase = kPendingSets;
    int m_index = 0;
};

} // namespace qx
