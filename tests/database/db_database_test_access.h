// A door into a database's members for tests that fake damage or states the public operations
// never make (a record set out of step with its tree, a page written outside the journal).
// Product code has no such door.
#pragma once

#include "database/db_database.h"

namespace qx {

class DBDatabaseTestAccess {
public:
    static BTPagedFile& DataFile(DBDatabase& db) { return db.m_data; }
    static KeyFile& KeyFileOf(DBDatabase& db) { return db.m_keyFile; }
    static KeyFile& IndexCacheFile(DBDatabase& db) { return db.GetIndexCacheFile(); }
    static SortedListDatabase& ListSite(DBDatabase& db) { return db.m_listSite; }
    static RecordSet& DuplicateRecords(DBDatabase& db) { return db.m_duplicates; }
    static NumberKeyTree& RecordTree(DBDatabase& db) { return db.m_records; }
    static NamedObjectTree& NamedObjects(DBDatabase& db) { return db.m_namedObjects; }
    static DBIndexSet& Indexes(DBDatabase& db) { return db.m_indexes; }
    static RecordSet& AllRecords(DBDatabase& db) { return db.m_allRecords; }
    static CLanguageSort& Collation(DBDatabase& db) { return db.m_collation; }
};

} // namespace qx
