// DocumentSession: what a command module of a database document (document_records.h,
// document_groups.h, document_configure.h, document_renumber.h, document_sorts.h, the global
// edit commands) needs of the open document, and no more: the database behind it, its records
// opened through the document, the busy refusal, update hints, the header write and a way to
// register the module's commands. It never hands out the document itself: the dialogs the
// modules ask get what they edit, and the passes over records take the session. DBDocument
// implements it; a module keeps a reference for its lifetime, which the document bounds. Main
// thread only.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <vector>

namespace qx {

class DBDatabase;
class DBRecord;
class DBRecordStore;
class DocumentRef;

// Update hints of the database document.
inline constexpr uint32_t kHintRecordsChanged = 0x8000; // added, changed or deleted
inline constexpr uint32_t kHintMarkedSetChanged = 0x8001;
inline constexpr uint32_t kHintDuplicatesChanged = 0x8002; // options changed, index rebuilt
// Sent to the document and every open record when the sort indexes changed.
inline constexpr uint32_t kHintSortIndexesChanged = 0x8007;
// Groups: created, renamed, deleted, members changed (object: the group, when it still exists).
inline constexpr uint32_t kHintGroupCreated = 0x8003;
inline constexpr uint32_t kHintGroupRenamed = 0x8004;
inline constexpr uint32_t kHintGroupDeleted = 0x8005;
inline constexpr uint32_t kHintGroupChanged = 0x8006;

class DocumentSession {
public:
    // The open database; the modules change it only through their operations.
    virtual DBDatabase& GetDatabase() = 0;
    // The store the document's records read and write through: a record made for this
    // database (a copy) is made over it.
    virtual DBRecordStore& GetRecordStore() = 0;
    // The document's file; empty while it has none.
    virtual const std::filesystem::path& GetPathName() const = 0;
    virtual bool IsReadOnly() = 0;
    // Records copied out of a search result get new record IDs.
    virtual bool IsSearchResultDocument() const = 0;

    // Stored record `number` (-1: a new record) through the document's record windows; null
    // after a message (DBDocument::OpenRecord).
    virtual DBRecord* OpenRecord(int32_t number, bool show) = 0;
    // The open records in template order, and the one of stored record `number` (null: none).
    virtual std::vector<DBRecord*> GetOpenRecords() = 0;
    virtual DBRecord* FindOpenRecord(int32_t number) = 0;
    // Pulls every open record's edits in and checks it; false at the first that refuses.
    virtual bool ValidateOpenRecords() = 0;

    // While a record pass holds the database: message IDS_DATABASE_BUSY and true.
    virtual bool RefusedWhileBusy() = 0;
    // Hint `hint` to the document's views and listeners; to every open record.
    virtual void BroadcastUpdate(uint32_t hint) = 0;
    virtual void UpdateOpenRecords(uint32_t hint) = 0;
    // Writes the database header.
    virtual void FlushHeader() = 0;

    // Command `id` of the document runs `run`; its menu item is enabled while `enabled`.
    virtual void RegisterCommand(unsigned id, std::function<void()> run,
                                 std::function<bool()> enabled) = 0;
    // A reference that keeps the document open while the work pumps events (progress windows).
    virtual DocumentRef Hold() = 0;

protected:
    ~DocumentSession() = default;
};

} // namespace qx
