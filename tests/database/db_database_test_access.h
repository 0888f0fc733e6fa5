// A door into a database's members for tests that fake damage or states the public operations
// never make (a record set out of step with its tree, a page written outside the journal).
// Product code has no such door.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

#include "database/db_database.h"

namespace qx {

// Gives tests direct access to a DBDatabase's trees, record sets, data file and key files, and to
// operations such as marking and deleting. It holds no state of its own: each function is static
// and works on the database passed in. The accessors for files, trees and sets return non-const
// references, so a write through them changes the live object at once, and the reference must not
// be used after the database is gone. A test that compares a state before and after has to copy
// the object first.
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
    static TextKeyTree& GroupTree(DBDatabase& db) { return db.m_groupTree; }
    static std::string GroupKey(const DBDatabase& db, const std::string& name)
    {
        return db.GroupKey(name);
    }
    static uint16_t Version(const DBDatabase& db) { return db.GetVersion(); }
    static void SetVersion(DBDatabase& db, uint16_t version) { db.SetVersion(version); }
    static bool IsIndexCacheOpen(const DBDatabase& db) { return db.IsIndexCacheOpen(); }
    static const std::filesystem::path& IndexCachePath(const DBDatabase& db)
    {
        return db.GetIndexCachePath();
    }
    static DBDatabase::KeyRules KeyRules(const DBDatabase& db) { return db.GetKeyRules(); }
    static const CFileException* WriteFailure(const DBDatabase& db) { return db.GetWriteFailure(); }
    using CapacityMargins = DBDatabase::CapacityMargins;
    // Replaces the whole structure, so a test that wants to change one margin still has to supply
    // the others.
    static void SetCapacityMargins(DBDatabase& db, const CapacityMargins& margins)
    {
        db.m_capacityMargins = margins;
    }
    static void ClearMarks(DBDatabase& db) { db.ClearMarks(); }
    static void ToggleMark(DBDatabase& db, int32_t number) { db.ToggleMark(number); }
    static void ClearDuplicates(DBDatabase& db) { db.ClearDuplicates(); }
    // Returns nothing, so a caller reads the outcome from deleted. When goOn is left out, an empty
    // function is passed on.
    static void DeleteRecords(DBDatabase& db, const RecordSet& records, RecordSet& deleted,
                              const std::function<bool(int32_t)>& goOn = {})
    {
        db.DeleteRecords(records, deleted, goOn);
    }
};

} // namespace qx
