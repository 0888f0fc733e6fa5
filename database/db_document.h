// DBDocument: the document of one open database. It owns the database (DBDatabase, which is
// its storage file) and the template of the database's record windows, through which every
// record is opened, with a window or without one (record passes). Records reach their
// database through it (it is their DBRecordStore).
//
// Its command groups are modules over the document's session (document_session.h), each
// registering its own commands and owning its operations, which tests and other windows call
// directly: Records() (new record, copy and delete, the marked set), Groups(), Configure()
// (Configure Duplicates and Configure Sorts), Renumber() and Sorts() (the sort-index policy).
// The global edit commands (global_edit_commands.h) are registered here, where their dialogs
// get the document. The questions the commands ask go through the prompt service and the
// dialogs installed with database_services.h (database_command_dialogs.h). The
// document holds the settings objects the database stores for itself (objects "Obj "
// 2000-2004), loaded on first use; their typed operations live with their classes (styles/).
//
// While a record pass holds the database busy (db_busy_guard.h) the document refuses to close
// or rename its file (message IDS_DATABASE_BUSY, Rename disabled): its frames stay, and Close,
// Save-and-close and the program's close-all leave it open.
#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "database/document_configure.h"
#include "database/document_groups.h"
#include "database/document_records.h"
#include "database/document_renumber.h"
#include "database/document_session.h"
#include "database/document_sorts.h"
#include "database/record.h"
#include "foundation/file_based_document.h"

namespace qx {

class CQFile;
class DBDatabase;
class DBDocument;
class DBURLRecordTemplate;
class RecordSet;
class SortSpec;
struct DataHeaderNumbering;

// Ids of the settings objects a database stores for itself (tag "Obj ").
inline constexpr uint32_t kBibliographySettingsId = 2000;
inline constexpr uint32_t kSubjectBibliographySettingsId = 2001;
inline constexpr uint32_t kCopySpecialSettingsId = 2002;
inline constexpr uint32_t kPreviewSettingsId = 2003;
inline constexpr uint32_t kRecordListLayoutId = 2004;
inline constexpr int kStoredSettingsCount = 5;

class DBDocument : public CQDocument, public DBRecordStore, public DocumentSession {
    QX_DECLARE_SERIAL(DBDocument)
public:
    DBDocument();
    // Deletes the record-window template (closing its records), then the database.
    ~DBDocument() override;

    DBDatabase& GetDatabase() override { return *m_database; }
    DBURLRecordTemplate& GetRecordTemplate() { return *m_recordTemplate; }

    // The command modules (document_session.h).
    DocumentRecords& Records() { return m_records; }
    DocumentGroups& Groups() { return m_groups; }
    const DocumentGroups& Groups() const { return m_groups; }
    DocumentConfigure& Configure() { return m_configure; }
    DocumentRenumber& Renumber() { return m_renumber; }
    DocumentSorts& Sorts() { return m_sorts; }

    // The record document of stored record `number` (-1: a new record), made or found through
    // the record-window template (DBRecordTemplate::OpenRecordWindow, no frame, no set).
    // With `show` it is shown in its window (made or activated); without, no window is made.
    // Null after a message: IDS_RECORD_DELETED_FROM when the number is not in the database,
    // framework_msg::kFailedToCreateDoc when no document can be made, the record's own message when
    // it cannot be loaded.
    DBRecord* OpenRecord(int32_t number, bool show) override;
    // Results of a remote search are a database document too; their records get new record IDs
    // when they are copied into a database.
    bool IsSearchResultDocument() const override { return false; }
    const std::filesystem::path& GetPathName() const override { return CQDocument::GetPathName(); }
    bool IsReadOnly() override { return CQDocument::IsReadOnly(); }

    // Pulls the edits of every open record's views into the record and checks its record ID,
    // in the template's order; false at the first that refuses (it has shown its message).
    bool ValidateOpenRecords() override;

    // Every record of the database, the marked set and the duplicates, to read; the commands
    // change them.
    const RecordSet& GetAllRecords();
    const RecordSet& GetMarkedRecords();
    const RecordSet& GetDuplicateRecords();

    // --- Work left for idle time, driven by the windows' idle handler: one slice of about
    // `budget` (the word tables searches started building, word_table_build.h), true while more
    // remains. Nothing while a record pass holds the database: its progress window dispatches
    // idle time between records, which belongs to the pass. A slice that fails drops its work,
    // quietly: the search that wanted it reads the same records on its own path and reports.
    bool DoBackgroundWork(std::chrono::milliseconds budget);
    // Searches are about to be typed (the Search tab came to the front): the word tables start
    // building in the background work, so that the first truncated search seldom finds them
    // missing and tests records instead.
    void PrepareForSearches();

    // --- What the windows read of the database, which stays behind the document.
    bool IsDatabaseOpen() const;
    // Open, and records may be added to it (pasted, dropped).
    bool IsDatabaseWritable() const;
    // Open, and its records may be edited and deleted (never those of a search result).
    bool CanEditRecords() const;
    // A record pass holds the database: deletions are refused, so their commands are greyed.
    bool IsDatabaseBusy() const;
    // A write of the database failed: it writes nothing more and must close unwritten.
    bool HasWriteFailed() const;
    // The stored numbering values, the current sort order and direction among them.
    const DataHeaderNumbering& GetNumbering() const;
    // The keys of sort order `order` (0 to 53).
    const SortSpec& GetSortSpec(unsigned order) const;

    // CFileBasedDocument.
    CQFile& GetStorageFile() override;
    // The database's open command (db_open_command.h): asks and reports what the open finds.
    bool OpenStorageFile(unsigned fileFlags, CFileException* error) override;
    uint16_t GetFileKind() const override;
    uint16_t GetFileVersion() const override;
    uint16_t GetHeaderWord1() const override { return 0; }
    uint16_t GetHeaderWord2() const override { return 0; }
    // Busy: message IDS_DATABASE_BUSY, nothing closes. Otherwise the records close, then the
    // document.
    void OnCloseDocument() override;
    // Busy: message IDS_DATABASE_BUSY and false. Otherwise each modified open record is offered for
    // saving; false when the user cancels.
    bool SaveModified() override;
    // Busy: message IDS_DATABASE_BUSY, the file keeps its name. Otherwise the base's rename.
    void OnFileRename() override;

    // DBRecordStore: the database, except for the title (the document's), the open records
    // and the record numbers (the template's) and update hints (the document's views and
    // listeners).
    std::string GetDocumentTitle() const override { return GetTitle(); }
    std::filesystem::path GetDataFilePath() const override;
    bool ContainsRecord(int32_t number) const override;
    void ReadRecord(DBRecord& record, int32_t number) override;
    void AddRecord(DBRecord& record, int32_t number) override;
    void UpdateRecord(DBRecord& record) override;
    int32_t NextFreeRecordNumber() override;
    std::string NextRecordId() override;
    void IncrementRecordId(std::string& id) override;
    bool HasDuplicate(DBRecord& record) override;
    void MarkRecord(int32_t number) override;
    void NoteNewRecord(int32_t number) override;
    std::vector<DBRecord*> GetOpenRecords() override;
    uint64_t GetFreeDiskSpace() override;
    void FlushHeader() override;
    void BroadcastUpdate(uint32_t hint) override
    {
        CFileBasedDocument::BroadcastUpdate(nullptr, hint, nullptr);
    }
    using CFileBasedDocument::BroadcastUpdate;

    // --- Settings objects stored in the database (ids 2000-2004). Each slot is filled on first
    // use with an object made by `make` and kept until the document is destroyed; with `load`
    // the first use reads it from the database (an object the database lacks or cannot read
    // keeps the made defaults; `*foundNone` is then set). The typed get and set operations of
    // the layouts build on these.
    using SettingsFactory = std::function<std::unique_ptr<CObject>()>;
    CObject& UseSettingsSlot(uint32_t id, const SettingsFactory& make, bool load,
                             bool* foundNone = nullptr);
    // Writes slot `id` into the database and flushes: 0. A read-only database keeps it in
    // memory only: non-zero.
    int StoreSettingsSlot(uint32_t id);

private:
    // DocumentSession: what only the modules use.
    DBRecordStore& GetRecordStore() override { return *this; }
    bool RefusedWhileBusy() override;
    DBRecord* FindOpenRecord(int32_t number) override;
    void UpdateOpenRecords(uint32_t hint) override;
    void RegisterCommand(unsigned id, std::function<void()> run,
                         std::function<bool()> enabled) override;
    DocumentRef Hold() override { return DocumentRef(this); }
    // The commands the document keeps: the imports into the database.
    void RegisterImportCommands();
    // Global Edit, Find/Replace, Move Field and Change Workform: their dialog on the kept
    // settings, with this document, then the run over the session (global_edit_commands.h).
    // Enabled while the database is writable and records are marked.
    void RegisterGlobalEditCommands();

    // The database first: the template (and the records it closes) go before it.
    const std::unique_ptr<DBDatabase> m_database;
    std::unique_ptr<DBURLRecordTemplate> m_recordTemplate;
    std::array<std::unique_ptr<CObject>, kStoredSettingsCount> m_settings;
    DocumentSorts m_sorts{*this};
    DocumentRecords m_records{*this};
    DocumentGroups m_groups{*this};
    DocumentConfigure m_configure{*this, m_sorts};
    DocumentRenumber m_renumber{*this, m_sorts};
};

} // namespace qx
