// DBRecord: one record of a database: its workform, record number, record ID, created and
// modified times and 45 styled fields. A record is a document of its own so that a record
// window can edit it, and it is the plain value every other part reads, formats and writes.
//
// Record archive (the value stored in the record tree; little-endian):
//
// | field             | type          | notes                                                  |
// |-------------------|---------------|--------------------------------------------------------|
// | marker            | u16           | kRecordMarker (0x8888)                                 |
// | version           | u16           | kRecordVersion (2); any version from 2 up reads alike  |
// | created           | u32           | seconds since 1970                                     |
// | modified          | u32           |                                                        |
// | workform          | u16           |                                                        |
// | numeric record ID | u32           |                                                        |
// | fields            | repeated      | byte index 0-44 (fields 1-45), then the styled string; |
// |                   |               | only non-empty fields, in ascending order              |
// | end               | byte          | kRecordFieldsEnd (255)                                 |
// | record ID         | styled string | absent in version 1                                    |
//
// Also read: version 1 (no record ID: it becomes the numeric ID in decimal), and the earlier
// form without marker: its first u16 is the workform, no times follow (the record keeps its
// times), then numeric ID, fields and 255, with the record ID made as for version 1.
// A field index above 44 raises CArchiveException(badIndex); short data raises endOfFile.
//
// The record talks to its database through DBRecordStore, so it is tested with a fake.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "foundation/field_set.h"
#include "foundation/styled_string.h"
#include "platform/docview/document.h"
#include "platform/object.h"
#include "resources/command_ids.h"

namespace qx {

class CArchive;
class CException;
class DBRecord;
class WorkformDefinition;
class WorkformList;

constexpr int kRecordFieldCount = 45;
constexpr uint16_t kRecordMarker = 0x8888;
constexpr uint16_t kRecordVersion = 2;
constexpr uint8_t kRecordFieldsEnd = 255;
constexpr int32_t kNewRecordNumber = -1;

// Field codes of GetField: 0 the record ID, 1-45 the fields, or a role (taken as unsigned
// bytes these are the sort and duplicate key codes 255, 254, 253 and 250).
enum RecordFieldRole : int {
    kRoleAuthor = -1,
    kRoleTitle = -2,
    kRoleDate = -3,
    kRoleAuthorOrTitle = -6,
};

// Each role has two field lists: GetField answers the first non-empty field of the "get"
// list (the term indexes read these), ResolveFieldRole answers the first field of the
// "resolve" list (sort and duplicate keys use it).
struct RoleFieldLists {
    int role;
    std::vector<int> getFields;
    std::vector<int> resolveFields;
};
const std::vector<RoleFieldLists>& RecordRoleFieldLists();

// What a record needs of its database (the database document provides it).
class DBRecordStore {
public:
    virtual ~DBRecordStore() = default;

    // The database document's title (message texts) and its data file (error reports and the
    // free-space check).
    virtual std::string GetDocumentTitle() const = 0;
    virtual std::filesystem::path GetDataFilePath() const = 0;
    // Whether the number is in the set of all records.
    virtual bool ContainsRecord(int32_t number) const = 0;
    virtual void ReadRecord(DBRecord& record, int32_t number) = 0;
    virtual void AddRecord(DBRecord& record, int32_t number) = 0;
    virtual void UpdateRecord(DBRecord& record) = 0;
    virtual int32_t NextFreeRecordNumber() = 0;
    virtual std::string NextRecordId() = 0;
    virtual void IncrementRecordId(std::string& id) = 0;
    virtual bool HasDuplicate(DBRecord& record) = 0;
    // Adds the number to the marked set.
    virtual void MarkRecord(int32_t number) = 0;
    // A new record was stored: the record-window template's last record number moves on.
    virtual void NoteNewRecord(int32_t number) = 0;
    // The other records open in the database's record-window template.
    virtual std::vector<DBRecord*> GetOpenRecords() = 0;
    // Bytes free on the drive of the data file.
    virtual uint64_t GetFreeDiskSpace() = 0;
    virtual void FlushHeader() = 0;
    // Update hint to the database document and its views.
    virtual void BroadcastUpdate(uint32_t hint) = 0;
};

// A view that edits the record ID; ValidateRecordId puts the focus there after its message.
class RecordIdEditor {
public:
    virtual ~RecordIdEditor() = default;
    virtual void FocusRecordId() = 0;
};

// The clock of record times; tests install a fixed one. Answers the previous clock.
using RecordClock = std::function<uint32_t()>;
RecordClock SetRecordClock(RecordClock clock);
uint32_t RecordNow();

// Flags of SaveRecord.
constexpr unsigned kSaveDiscardDuplicates = 1; // a new record that is a duplicate is not stored
constexpr unsigned kSaveWarnDuplicates = 2;    // ask before storing a new duplicate

// Update hint broadcast after a record is saved.
constexpr uint32_t kHintRecordSaved = 0x8000;

// A record without a store (a free record) holds values only: new, load and save answer false.
class DBRecord : public CDocument {
    QX_DECLARE_SERIAL(DBRecord)
public:
    explicit DBRecord(DBRecordStore* store = nullptr);
    ~DBRecord() override;

    DBRecordStore* GetStore() const { return m_store; }
    void SetStore(DBRecordStore* store) { m_store = store; }

    // A new record for the database: number -1, the workform of new records, the next
    // record ID, different from that of every other record open in the database.
    virtual bool InitNewRecord();
    // Loads stored record n; false after a message when it is deleted or cannot be read.
    virtual bool LoadRecord(int32_t number);
    // Stores the record as new (number -1) or as an update; false after a message when the
    // views refuse, the user declines a duplicate or the store fails. The discard flag
    // applies to new records only: an update is never dropped.
    virtual bool SaveRecord(int32_t number, unsigned flags);
    // Adds the record under the given number (no duplicate check, no times, no views).
    virtual bool SaveAsNewRecord(int32_t number);
    // Reports an exception of a record operation once (a user exception: nothing).
    virtual void ReportRecordException(int32_t number, const std::exception& e, bool saving,
                                       unsigned defaultId);
    // Not modified: true. With `ask`: Yes saves, No discards, Cancel answers false.
    virtual bool AskAndSave(bool ask);
    virtual bool UpdateAllViewsData(bool save);
    virtual bool ValidateRecordId();
    virtual bool CheckRecordId(const std::string& text);
    virtual void AddRef();
    virtual void Release();

    void Serialize(CArchive& ar) override;
    // Loads a stored image as Serialize does, keeping the texts of the fields of the set only:
    // the others are read past (checked alike) and left empty. For tests that read few fields.
    void LoadSelectedFields(CArchive& ar, const FieldSet& fields);
    // LoadSelectedFields over a stored image in memory, for the common image only: the
    // current form (version 2 on), with the kept fields and the record ID plain (one unformatted
    // run). True when it loaded it; false, the record untouched, for anything else (older
    // forms, formatted kept texts, short or bad data), which LoadSelectedFields then reads and
    // reports. The record's buffers are reused, so a record read many times allocates little.
    bool LoadPlainSelectedFields(std::span<const uint8_t> image, const FieldSet& fields);
    void DeleteContents() override;
    void OnCloseDocument() override;
    bool SaveModified() override;

    int32_t GetRecordNumber() const { return m_recordNumber; }
    void SetRecordNumber(int32_t number) { m_recordNumber = number; }
    int16_t GetWorkform() const { return m_workform; }
    void SetWorkform(int16_t id);
    int32_t GetRecordIdNumber() const { return m_recordIdNumber; }
    void SetRecordIdNumber(int32_t number);
    const std::string& GetRecordIdText() const { return m_recordId.GetText(); }
    const CStyledString& GetRecordId() const { return m_recordId; }
    void SetRecordIdText(const std::string& text);
    uint32_t GetCreated() const { return m_created; }
    uint32_t GetModified() const { return m_modified; }
    int GetOpenCount() const { return m_openCount; }
    bool GetMarkWhenSaved() const { return m_markWhenSaved; }
    void SetMarkWhenSaved(bool mark) { m_markWhenSaved = mark; }

    // Code 0 the record ID, 1-45 a field, or a role (see RecordFieldRole).
    const CStyledString& GetField(int code) const;
    // Code 0 to 45; copies text and runs and marks the record modified.
    void SetField(int code, const CStyledString& value);
    // A role becomes the first field of its resolve list; other codes are answered as given.
    static int ResolveFieldRole(int code);
    bool IsEmpty() const;
    int64_t GetTotalTextLength() const;

private:
    void SaveCommand();
    // Flushes the database header and tells the database's views; false after a report when
    // the flush fails.
    bool FlushAndBroadcast();
    void LoadFields(CArchive& ar);
    // Serialize's load; fields outside `keep` (when given) are read past and left empty.
    void Load(CArchive& ar, const FieldSet* keep);
    void ShowRecordMessage(unsigned id, unsigned style);

    DBRecordStore* m_store;
    uint32_t m_created = 0;
    uint32_t m_modified = 0;
    int32_t m_recordNumber = kNewRecordNumber;
    int16_t m_workform = -1;
    int32_t m_recordIdNumber = -1;
    CStyledString m_recordId;
    std::array<CStyledString, kRecordFieldCount> m_fields;
    int32_t m_openCount = 0;
    bool m_markWhenSaved = false;
};

// Holds one reference to a record and releases it when destroyed.
class DBRecordRef {
public:
    explicit DBRecordRef(DBRecord* record = nullptr) : m_record(record) {}
    ~DBRecordRef()
    {
        if (m_record)
            m_record->Release();
    }
    DBRecordRef(const DBRecordRef&) = delete;
    DBRecordRef& operator=(const DBRecordRef&) = delete;
    DBRecord* Get() const { return m_record; }

private:
    DBRecord* m_record;
};

// The workform of new records: the one named by the "Default Workform" setting, else
// "Journal, Article", else the first of the list, else "<Default>".
const WorkformDefinition& FindNewRecordWorkform(const WorkformList& workforms);
// Stores the name of workform `id` (or the name) in the "Default Workform" setting.
void SetNewRecordWorkform(const WorkformList& workforms, int16_t id);
void SetNewRecordWorkformName(const std::string& name);

} // namespace qx
