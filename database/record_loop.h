// RecordLoop: a pass that reads every record of a set straight from the database into a
// scratch record (no document, no window) and hands it to ProcessRecord. Index rebuilds, the
// duplicate rebuild and subject indexes derive from it.
//
// Run: Begin; when it answers false, Abort and false. Otherwise ProcessAll, then End and true
// on success, Abort and false on failure. A record that cannot be read or processed (an
// exception) asks IDS_CONTINUE_AFTER_DAMAGE (Yes goes on with the next record, No fails the pass);
// a ProcessRecord answering false and Stop in the progress window fail the pass. An exception out
// of Begin, End or Abort is reported once (a user exception silently) and Run answers false without
// running End or Abort.
//
// The database is held busy (db_busy_guard.h) for the whole of Run, so it is neither closed
// nor restructured by a command that runs while the progress window dispatches events.
#pragma once

#include <cstdint>

#include "database/record_set.h"
#include "resources/strings_passes.h"

namespace qx {

class DBDatabase;
class DBRecord;

class RecordLoop {
public:
    // Copies the set; the database is not owned and must outlive the loop.
    RecordLoop(DBDatabase& database, const RecordSet& records, unsigned captionId);
    virtual ~RecordLoop();
    RecordLoop(const RecordLoop&) = delete;
    RecordLoop& operator=(const RecordLoop&) = delete;

    // Before the pass; false when it cannot start. The default answers true.
    virtual bool Begin();
    // After a successful pass; the default flushes the database (FlushHeader).
    virtual void End();
    // After a failed or stopped pass; the default flushes the database.
    virtual void Abort();
    // The work on one record (its number is the record's); false ends the pass as failed.
    virtual bool ProcessRecord(DBRecord& record) = 0;
    // Every member in ascending order under a progress window titled by the caption; true
    // when every record was done (or skipped after Yes to IDS_CONTINUE_AFTER_DAMAGE).
    virtual bool ProcessAll();

    // The whole pass (see above); true on success.
    bool Run();

    DBDatabase& GetDatabase() const { return m_database; }
    const RecordSet& GetRecords() const { return m_records; }
    unsigned GetCaptionId() const { return m_captionId; }

protected:
    DBDatabase& m_database;
    RecordSet m_records;
    unsigned m_captionId;
};

} // namespace qx
