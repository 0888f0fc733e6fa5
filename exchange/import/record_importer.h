// RecordImporter: the one way records from outside enter a database document, shared by the
// converter libraries' sink, the automation import interface and the import engines. Records
// are stored one at a time: a new record of the document (its next record ID and the workform
// of new records), the caller's values, the journal-title move, the length limits, the
// duplicate rule, a save as a new record, and the number added to the marked set when marking.
// Finish commits the database and tells its views.
//
// The limits of a stored record hold for records from outside too: a record ID of more than
// 20 characters or a field of more than 32,000 is refused with a message and counts as a
// failure; nothing of such a record is saved.
//
// From the first Add until Finish (or until the document is let go), the database's indexes
// may hold up to kImportPendingSetBytes of record-set changes unwritten, more than they do
// otherwise: an import adds to the same sets again and again, and sets written while it runs
// are read back and written again by the commit. Main thread only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>

#include "foundation/file_based_document.h"

namespace qx {

class ApplicationServices;
class DBDocument;
class DBRecord;
// A record made ready for Add on another thread: its values and its index keys.
struct PreparedRecord;

inline constexpr std::size_t kMaxFieldLength = 32000;
// About 0.9 KB a record of ordinary references: 100,000 of them stay pending till the commit.
inline constexpr std::size_t kImportPendingSetBytes = std::size_t{128} << 20;

class RecordImporter {
public:
    explicit RecordImporter(ApplicationServices& services);
    ~RecordImporter();
    RecordImporter(const RecordImporter&) = delete;
    RecordImporter& operator=(const RecordImporter&) = delete;

    ApplicationServices& GetServices() const { return m_services; }
    // Holds a reference to `doc` (null: none) and releases the one held before, which may
    // close that document.
    void Attach(DBDocument* doc);
    DBDocument* GetDocument() const;

    // Discard duplicates when the caller asks and the user's "Discard Duplicates" setting
    // allows it; mark imported records when the caller asks, which empties the marked set at
    // once (kHintMarkedSetChanged). Without a document: InvalidArgumentError.
    void SetOptions(bool discardDuplicates, bool markImported);
    bool DiscardsDuplicates() const { return m_discard; }
    bool MarksImported() const { return m_mark; }

    enum class Outcome { Saved, Discarded, Failed };
    struct Result {
        Outcome outcome = Outcome::Failed;
        int32_t recordNumber = -1; // the new record's number when saved, else -1
    };
    // Stores one record: `fill` sets the values of a new record (which starts with the next
    // record ID and the workform of new records). An exception from `fill` passes to the
    // caller with nothing saved. A refused length or a failed save was reported to the user:
    // Failed. A duplicate dropped by the duplicate rule: Discarded. Without a document:
    // InvalidArgumentError.
    Result Add(const std::function<void(DBRecord&)>& fill);
    // Add of a record `prepared` made ready: its index keys are filed when the record holds
    // the values it was made with (fill and the journal-title move gave the same), otherwise
    // the record is keyed as Add keys it.
    Result Add(const std::function<void(DBRecord&)>& fill, const PreparedRecord* prepared);

    // Makes records ready for Add on any thread: `fill` sets the values of a free record, the
    // journal-title move runs, and its index keys are made from the document's indexes as they
    // are now. Null without a document. The document and the workform list must outlive it.
    using Preparer =
        std::function<std::shared_ptr<PreparedRecord>(const std::function<void(DBRecord&)>& fill)>;
    Preparer MakePreparer();

    // Commits the database (header written, files flushed) and sends kHintRecordsChanged to the
    // document's views. File errors of the commit pass to the caller, after the hint. Without
    // a document: InvalidArgumentError.
    //
    // Once a write of the database has failed (a full disk: DBDatabase::GetWriteFailure), Add
    // and Finish close the document without writing and let it go: what it held past its last
    // completed save is lost, and later calls find no document.
    void Finish();

private:
    DBDocument& RequireDocument() const;
    void AbandonAfterFailedWrite();
    // Refuses, with its message, a record whose ID or a field is too long.
    bool CheckLengths(const DBRecord& record) const;
    // The pending-set budget of the document's indexes: raised to kImportPendingSetBytes
    // (never lowered), then put back unless something else has changed it meanwhile.
    void RaisePendingBudget(DBDocument& doc);
    void RestorePendingBudget();

    ApplicationServices& m_services;
    DocumentRef m_document;
    bool m_discard = false;
    bool m_mark = false;
    std::size_t m_budgetBefore = 0; // the limit to put back
    std::size_t m_budgetRaised = 0; // the limit set; 0 while not raised
};

} // namespace qx
