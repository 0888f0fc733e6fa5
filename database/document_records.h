// DocumentRecords: the record commands of a database document and the one door through which
// the windows delete and copy records. New Record, Copy Marked Records, Delete Marked Records
// and the marked-set commands are registered here; the record lists, the record window and the
// record transfer call the operations below, so that every deletion is refused while a record
// pass holds the database and trims the clipboard's record list afterwards. Questions go through
// the prompt service, the copy target through the installed dialogs (database_services.h).
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>

namespace qx {

class DBDatabase;
class DocumentSession;
class RecordSet;

class DocumentRecords {
public:
    explicit DocumentRecords(DocumentSession& session) : m_session(session) {}
    DocumentRecords(const DocumentRecords&) = delete;
    DocumentRecords& operator=(const DocumentRecords&) = delete;

    // Registers ID_NEW_RECORD, ID_COPY_MARKED_RECORDS, ID_DELETE_MARKED_RECORDS,
    // ID_EXCHANGE_MARKED_SET and ID_CLEAR_MARKED_SET with the session.
    void RegisterCommands();

    // Copies the members of `records` of the database at `sourcePath` into this database as
    // new records, in ascending record number, under a progress window titled `captionId`.
    // `receiving` is emptied first and gets the new numbers. Records keep their record IDs,
    // except when the source is this document or a search-result document: they get new ones.
    // The source is opened read-only without a window (this document when it is the same
    // file) and its open records are validated first. True when every record was copied or
    // Stop was pressed; false (after a message saying how many were copied) when a record
    // could not be read or saved, and false when the source cannot be opened or validated.
    // The header is written and kHintRecordsChanged sent in every case that copied anything.
    bool CopyRecordsFrom(const std::filesystem::path& sourcePath, const RecordSet& records,
                         RecordSet& receiving, unsigned captionId);
    // As above, the copies becoming this database's marked set.
    bool CopyRecordsIntoMarked(const std::filesystem::path& sourcePath, const RecordSet& records,
                               unsigned captionId);
    // Copy Marked Records to a database file (created when missing; a database open read-only
    // is refused): the target's marked set becomes exactly the copies.
    bool CopyMarkedRecordsTo(const std::filesystem::path& targetPath);
    // Copies `records` of the database at `sourcePath` into the database at `targetPath`, as
    // CopyRecordsIntoMarked does. A database that does not stand there yet is made under a
    // hidden name and takes its name only once it is closed (database/unfinished_copy.h): a
    // copy that fails (a record that cannot be saved, a full disk, a kill) leaves nothing under
    // that name; one that met an unreadable record keeps the records before it, as above.
    // No file of a database that is there is ever replaced. False when not everything was
    // copied (reported).
    static bool CopyRecordsToDatabase(const std::filesystem::path& sourcePath,
                                      const RecordSet& records,
                                      const std::filesystem::path& targetPath, unsigned captionId);
    // Deletes the marked records after question IDS_DELETE_MARKED (OK, Cancel) under progress
    // IDS_DELETING_MARKED (while busy: message IDS_DATABASE_BUSY, no question); a record open in a
    // window is closed once deleted, without asking. Then the clipboard's record list is trimmed,
    // the header written and kHintRecordsChanged sent. False when the user cancelled, Stop was
    // pressed or a deletion failed (reported).
    bool DeleteMarkedRecords();
    // Deletes the members of `records` in ascending record number under progress `captionId`:
    // the deletion the commands above and the record lists share (no question). While a record
    // pass holds the database busy nothing is deleted (message IDS_DATABASE_BUSY, false). A record
    // open in a window is closed once deleted, without asking; then the clipboard's record list is
    // trimmed, the header written and kHintRecordsChanged sent, also after Stop or a failure. False
    // when Stop was pressed or a deletion failed (reported).
    bool DeleteRecords(const RecordSet& records, unsigned captionId);
    // Delete Record of a record window: stored record `number` goes as one record of
    // DeleteRecords does (no question, no progress window), refused alike while busy. When the
    // deletion fails the record and its window stay (message IDS_RECORD_NOT_DELETED). False then,
    // or when the header could not be written.
    bool DeleteRecord(int32_t number);

    // Marked becomes every record that was not marked; kHintMarkedSetChanged.
    void ExchangeMarkedSet();
    void ClearMarkedSet();
    // The members of `records` change sides: marked ones are unmarked, the others marked;
    // kHintMarkedSetChanged.
    void ToggleMarks(const RecordSet& records);
    // The changes of the marked set that the record lists and a bibliography run make, each
    // through ToggleMarks. The members of `records` become marked, the other marks staying;
    // are unmarked, the others staying; the marked set becomes exactly `records`.
    void MarkRecords(const RecordSet& records);
    void UnmarkRecords(const RecordSet& records);
    void ReplaceMarkedSet(const RecordSet& records);
    // Mark by Size (true) or Mark by Date: the marked set becomes every duplicate except the one
    // kept in each duplicate group; kHintMarkedSetChanged. Stopped: the marks stay as they were,
    // false.
    bool MarkDuplicates(bool bySize);

private:
    // Where the copies' numbers go: emptied once the source is ready, then each copy as it is
    // saved.
    struct CopyReceiver {
        std::function<void()> clear;
        std::function<void(int32_t)> add;
    };
    // The copies become the database's marked set.
    static CopyReceiver IntoMarkedSet(DBDatabase& database);
    // How a copy ended: every record copied (or Stop), at a record that could not be read
    // (the records before it stay, counted in a message), or failed (the source did not
    // open, a record could not be saved, an exception: all reported).
    enum class CopyEnd { copied, unreadable, failed };
    // CopyRecordsFrom into `target`, this document's session or another database's. With
    // `end`, a failed copy is the caller's to drop and is not counted in a message.
    static bool CopyRecords(DocumentSession& target, const std::filesystem::path& sourcePath,
                            const RecordSet& records, const CopyReceiver& receiving,
                            unsigned captionId, CopyEnd* end = nullptr);
    void OnCopyMarkedRecords();
    // The window of a record just deleted closes without offering to save it.
    void CloseDeletedRecordWindow(int32_t number);
    // After deletions: the clipboard's record list is trimmed, the header written and
    // kHintRecordsChanged sent. False when the header could not be written (reported).
    bool EndDeletions();

    DocumentSession& m_session;
};

} // namespace qx
