// The busy state of a database: record passes hold a DatabaseBusyGuard for their whole
// length. Progress windows dispatch events between records, so other commands can run in the
// middle of a pass; the operations that would close, move or restructure the database
// (DBDatabase::Close, Delete, Rename, RenameAndSetPath, RebuildKeyFile) and the database
// document's close commands refuse while a guard is held. Guards nest (a count). Main thread
// only.
#pragma once

#include "resources/strings_passes.h"

namespace qx {

class DatabaseBusyState {
public:
    bool IsBusy() const { return m_passes > 0; }
    // While busy: message IDS_DATABASE_BUSY, then CUserException; nothing otherwise.
    void CheckNotBusy() const;

private:
    friend class DatabaseBusyGuard;
    int m_passes = 0;
};

// Marks the database busy for the guard's lifetime.
class DatabaseBusyGuard {
public:
    explicit DatabaseBusyGuard(DatabaseBusyState& state) : m_state(state) { ++m_state.m_passes; }
    ~DatabaseBusyGuard() { --m_state.m_passes; }
    DatabaseBusyGuard(const DatabaseBusyGuard&) = delete;
    DatabaseBusyGuard& operator=(const DatabaseBusyGuard&) = delete;

private:
    DatabaseBusyState& m_state;
};

} // namespace qx
