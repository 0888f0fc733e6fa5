/*
 * Presents one open database to windows and commands as a document. Opening goes through a slot
 * that holds the opener; the windowless opener here first searches the list of live documents,
 * which the constructor and destructor keep up to date, and makes a document when none has the
 * file. The constructor also registers the commands, and their handlers reach the database and the
 * record-window template through the document. Closing, saving, renaming and idle work first test
 * whether the database is busy. Many of the remaining methods pass straight on to the database or
 * the template.
 */
#include "database/db_document.h"

#include <algorithm>
#include <cstdint>
#include <exception>

#include "database/database_command_dialogs.h"
#include "database/database_opener.h"
#include "database/db_database.h"
#include "database/db_open_command.h"
#include "database/db_record_template.h"
#include "database/global_edit/global_edit_commands.h"
#include "database/search/search_source.h"
#include "database/search/word_table_build.h"
#include "foundation/file_header.h"
#include "foundation/messages/error_reports.h"
#include "foundation/messages/messages.h"
#include "platform/docview/doc_host.h"
#include "platform/prompt.h"
#include "resources/command_ids.h"
#include "resources/string_table.h"
#include "resources/strings_passes.h"

namespace qx {

namespace {

// The documents alive now, for the default opener.
std::vector<DBDocument*>& LiveDocuments()
{
    // The list holds plain pointers and owns nothing: an entry is valid from the constructor that
    // adds it to the destructor that erases it. As a local static it is built on first use, so it
    // exists whenever the first document is made.
    static std::vector<DBDocument*> documents;
    return documents;
}

// A global edit command: its dialog on a copy of the kept settings; OK keeps the values and
// runs the command over the document's session.
template <class Settings>
void AskAndRun(DBDocument& document, const std::function<bool(DBDocument&, Settings&)>& dialog,
               Settings& kept,
               std::optional<GlobalChangeCounts> (*run)(DocumentSession&, const Settings&))
{
    // The dialog works on this copy, so a cancelled dialog leaves the kept settings as they were.
    Settings values = kept;
    // A dialog that is not installed is an empty function and counts as Cancel.
    if (!dialog || !dialog(document, values))
        return;
    // Kept before the run, so the next dialog starts from these values even if the run stops early
    // or throws.
    kept = values;
    run(document, values);
}

} // namespace

DBDocument* OpenDatabaseWithoutWindow(const std::filesystem::path& path, unsigned openFlags)
{
    // Two documents on one file would each write it without knowing of the other, so a live
    // document with the same file is returned instead. Documents that have no path yet are passed
    // over.
    for (DBDocument* doc : LiveDocuments())
        if (!doc->GetPathName().empty() && IsSameFile(doc->GetPathName(), path)) {
            // A caller that must write cannot use a document that is already open read-only. The
            // refusal is reported as an access-denied file error, and the open document stays as
            // it is.
            if ((openFlags & kOpenRefuseReadOnly) && doc->IsReadOnly()) {
                CFileException denied(CFileException::accessDenied, 0, path);
                ReportFileException(path, &denied, true, framework_msg::kFailedAccessWrite);
                return nullptr;
            }
            return doc;
        }
    auto* doc = new DBDocument;
    if (!doc->OpenFile(path, openFlags & (kOpenCreateIfMissing | kOpenReadOnly | kOpenReplace))) {
        // Deleting the document also takes it off the live list, through its destructor.
        delete doc;
        return nullptr;
    }
    // Set after the open has succeeded: the search above compares this path, so from here on a
    // second request for the file finds this document.
    doc->SetPathName(path, false);
    return doc;
}

ServiceSlot<DatabaseDocumentOpener>& DatabaseOpenerSlot()
{
    static ServiceSlot<DatabaseDocumentOpener> slot("openDatabase");
    return slot;
}

DBDocument* OpenDatabaseDocument(const std::filesystem::path& path, unsigned openFlags)
{
    return DatabaseOpenerSlot().Get()(path, openFlags);
}

// The document is itself a DocumentSession, so this is a plain conversion to the base; a null
// result stays null and still means that the open failed.
DocumentSession* OpenDatabaseSession(const std::filesystem::path& path, unsigned openFlags)
{
    return OpenDatabaseDocument(path, openFlags);
}

// Returns a copy of the list, so the caller may open or close documents while walking it. The
// pointers themselves are not kept alive by it.
std::vector<DBDocument*> GetLiveDatabaseDocuments()
{
    return LiveDocuments();
}

QX_IMPLEMENT_SERIAL(DBDocument, CQDocument, 0xFFFF)

DBDocument::DBDocument()
    : m_database(std::make_unique<DBDatabase>()),
      m_recordTemplate(std::make_unique<DBURLRecordTemplate>(*this, *m_database, IDR_RECORD_WINDOW,
                                                             kRecordEditFrameClass,
                                                             IDR_RECORD_WINDOW, kURLFrameClass))
{
    // Listed before any file is open, which is why a search of the list must expect empty paths.
    LiveDocuments().push_back(this);
    OnUpdateCommand(ID_FILE_RENAME, [this](CCmdUI& ui) {
        ui.Enable(!m_database->IsBusy() && !IsReadOnly() && !GetPathName().empty());
    });
    // Member initialisers have all run before this body, so the modules exist when they register
    // their commands.
    m_records.RegisterCommands();
    m_groups.RegisterCommands();
    m_configure.RegisterCommands();
    m_renumber.RegisterCommands();
    RegisterGlobalEditCommands();
    RegisterImportCommands();
}

DBDocument::~DBDocument()
{
    // Off the list first, so that nothing run while the records close can find a document that is
    // being destroyed.
    std::erase(LiveDocuments(), this);
    // Reset by hand because members go in reverse order of declaration: left to itself, the
    // template would close its records after the command modules and settings slots were already
    // gone. Here they all still exist, and so does the database.
    m_recordTemplate.reset();
}

void DBDocument::RegisterCommand(unsigned id, std::function<void()> run,
                                 std::function<bool()> enabled)
{
    OnCommand(id, std::move(run));
    // `enabled` is asked again at each update of the command's state, so it must look at the
    // present state and not at values captured earlier. It must not be empty: calling an empty
    // std::function throws.
    OnUpdateCommand(id, [enabled = std::move(enabled)](CCmdUI& ui) { ui.Enable(enabled()); });
}

void DBDocument::RegisterImportCommands()
{
    const auto writable = [this] { return m_database->IsWritable(); };
    RegisterCommand(
        ID_IMPORT_WEB_PAGE, [this] { m_recordTemplate->ImportCurrentWebPage(); }, writable);
    RegisterCommand(
        ID_IMPORT_TEXT_FILE,
        [this] {
            // Looked up when the command runs; without an installed import dialog the command does
            // nothing.
            if (const auto& import = GetDatabaseCommandDialogs().importTextFile)
                import(GetPathName());
        },
        writable);
}

void DBDocument::RegisterGlobalEditCommands()
{
    // Shared by the four commands below. It reads the marked set at each update, so marking the
    // first record enables them and clearing the set disables them.
    const auto enabled = [this] {
        return m_database->IsWritable() && m_database->GetMarkedRecords().Count() > 0;
    };
    // The dialogs are looked up when the command runs: they are installed after documents
    // may be made.
    RegisterCommand(
        ID_GLOBAL_EDIT,
        [this] {
            AskAndRun(*this, GetGlobalEditDialogs().globalEdit, TheGlobalEditSettings(),
                      &RunGlobalEdit);
        },
        enabled);
    RegisterCommand(
        ID_GLOBAL_FIND_REPLACE,
        [this] {
            AskAndRun(*this, GetGlobalEditDialogs().findReplace, TheFindReplaceSettings(),
                      &RunGlobalFindReplace);
        },
        enabled);
    RegisterCommand(
        ID_GLOBAL_MOVE_FIELD,
        [this] {
            AskAndRun(*this, GetGlobalEditDialogs().moveField, TheMoveFieldSettings(),
                      &RunGlobalMoveField);
        },
        enabled);
    RegisterCommand(
        ID_GLOBAL_CHANGE_WORKFORM,
        [this] {
            AskAndRun(*this, GetGlobalEditDialogs().changeWorkform, TheChangeWorkformSettings(),
                      &RunGlobalChangeWorkform);
        },
        enabled);
}

// Records ahead of the one that refuses have already taken in their views' edits, and nothing is
// undone when the result is false.
bool DBDocument::ValidateOpenRecords()
{
    // A record's own check of its views ends with the record ID check.
    for (DBRecord* record : m_recordTemplate->GetOpenRecords())
        if (!record->UpdateAllViewsData(true))
            return false;
    return true;
}

DBRecord* DBDocument::FindOpenRecord(int32_t number)
{
    return m_recordTemplate->FindRecordWindow(number);
}

void DBDocument::UpdateOpenRecords(uint32_t hint)
{
    m_recordTemplate->UpdateAllRecords(hint);
}

CObject& DBDocument::UseSettingsSlot(uint32_t id, const SettingsFactory& make, bool load,
                                     bool* foundNone)
{
    // Ids 2000 to 2004 map to slots 0 to 4, so 2003 gives slot 3. A smaller id wraps round to a
    // huge unsigned number, and `at` throws for it just as for one that is too large.
    std::unique_ptr<CObject>& slot = m_settings.at(id - kBibliographySettingsId);
    if (slot)
        return *slot;
    // The defaults go in before the read, so an exception that is not caught below still leaves a
    // usable slot, and later calls return it without reading again.
    slot = make();
    // `*foundNone` is written only when a read was attempted. It keeps the caller's value here and
    // when the slot was already filled, so the caller should set it beforehand.
    if (!load)
        return *slot;
    // Read into a fresh object: a stored image that cannot be read leaves the defaults whole.
    std::unique_ptr<CObject> stored = make();
    bool found = false;
    try {
        found = m_database->LoadObject(*stored, id);
    } catch (const CArchiveException&) {
        found = false;
    }
    if (found)
        slot = std::move(stored);
    if (foundNone)
        *foundNone = !found;
    return *slot;
}

int DBDocument::StoreSettingsSlot(uint32_t id)
{
    std::unique_ptr<CObject>& slot = m_settings.at(id - kBibliographySettingsId);
    // A slot that was never used holds nothing to write, which counts as success even in a
    // read-only database.
    if (!slot)
        return 0;
    if (IsReadOnly())
        return 1;
    m_database->StoreObject(*slot, id);
    m_database->FlushHeader();
    return 0;
}

uint16_t DBDocument::GetFileKind() const
{
    return kDatabaseFileKind;
}

uint16_t DBDocument::GetFileVersion() const
{
    return kDatabaseVersion;
}

bool DBDocument::OpenStorageFile(unsigned fileFlags, CFileException* error)
{
    return OpenDatabase(*m_database, fileFlags, error);
}

DBRecord* DBDocument::OpenRecord(int32_t number, bool show)
{
    return m_recordTemplate->OpenRecordWindow(number, show, nullptr, nullptr, 0);
}

void DBDocument::OnCloseDocument()
{
    if (RefusedWhileBusy())
        return;
    // Records go first, while the document they belong to is still open.
    m_recordTemplate->CloseAllDocuments(false);
    CQDocument::OnCloseDocument();
}

bool DBDocument::SaveModified()
{
    // False stops the close that asked, so the database stays open until the pass has ended.
    if (RefusedWhileBusy())
        return false;
    // The database itself writes as it goes: only open records can hold unsaved changes.
    return m_recordTemplate->SaveAllModified();
}

void DBDocument::OnFileRename()
{
    if (RefusedWhileBusy())
        return;
    CQDocument::OnFileRename();
}

// Besides answering, this shows the message, so it suits commands the user gave. Code that must
// stay quiet, such as the idle work, asks IsBusy directly.
bool DBDocument::RefusedWhileBusy()
{
    if (!m_database->IsBusy())
        return false;
    MessageBoxById(IDS_DATABASE_BUSY, MB_OK | MB_ICONEXCLAMATION);
    return true;
}

bool DBDocument::DoBackgroundWork(std::chrono::milliseconds budget)
{
    // False here means that nothing can be done now, not that the tables are finished.
    if (!m_database->IsOpen() || m_database->IsBusy())
        return false;
    try {
        // Made anew for each slice, so progress from one slice to the next cannot live in this
        // object.
        SearchSource source(*m_database);
        return BuildWordTablesSlice(source, budget);
    } catch (const std::exception&) {
        return false;
    }
}

void DBDocument::PrepareForSearches()
{
    if (!m_database->IsOpen() || m_database->IsBusy())
        return;
    // Unlike the background slice, this catches nothing: an exception from starting the tables
    // reaches the caller.
    SearchSource source(*m_database);
    StartWordTables(source);
}

void DBDocument::NoteNewRecord(int32_t number)
{
    m_recordTemplate->NoteRecordOpened(number);
}

std::vector<DBRecord*> DBDocument::GetOpenRecords()
{
    return m_recordTemplate->GetOpenRecords();
}

// --- What the windows read of the database, and the record store: the database's own.
const RecordSet& DBDocument::GetAllRecords()
{
    return m_database->GetAllRecords();
}
const RecordSet& DBDocument::GetMarkedRecords()
{
    return m_database->GetMarkedRecords();
}
const RecordSet& DBDocument::GetDuplicateRecords()
{
    return DatabaseIndexDoor::DuplicateRecords(*m_database);
}
bool DBDocument::IsDatabaseOpen() const
{
    return m_database->IsOpen();
}
bool DBDocument::IsDatabaseWritable() const
{
    // Tested in this order so that a closed database is never asked whether it is writable.
    return m_database->IsOpen() && m_database->IsWritable();
}
bool DBDocument::CanEditRecords() const
{
    return m_database->IsOpen() && m_database->CanEdit();
}
bool DBDocument::IsDatabaseBusy() const
{
    return m_database->IsBusy();
}
bool DBDocument::HasWriteFailed() const
{
    return DatabaseIndexDoor::WriteFailure(*m_database) != nullptr;
}
const DataHeaderNumbering& DBDocument::GetNumbering() const
{
    return m_database->GetNumbering();
}
const SortSpec& DBDocument::GetSortSpec(unsigned order) const
{
    return m_database->GetIndexes().GetSortSpec(order);
}
CQFile& DBDocument::GetStorageFile()
{
    return m_database->GetStorageFile();
}
std::filesystem::path DBDocument::GetDataFilePath() const
{
    return m_database->GetPath();
}
bool DBDocument::ContainsRecord(int32_t number) const
{
    return m_database->GetAllRecords().Contains(number);
}
void DBDocument::ReadRecord(DBRecord& record, int32_t number)
{
    m_database->ReadRecord(record, number);
}
void DBDocument::AddRecord(DBRecord& record, int32_t number)
{
    m_database->AddRecord(record, number);
}
void DBDocument::UpdateRecord(DBRecord& record)
{
    m_database->UpdateRecord(record);
}
int32_t DBDocument::NextFreeRecordNumber()
{
    return m_database->NextFreeRecordNumber();
}
std::string DBDocument::NextRecordId()
{
    return m_database->NextRecordId();
}
void DBDocument::IncrementRecordId(std::string& id)
{
    m_database->IncrementRecordId(id);
}
bool DBDocument::HasDuplicate(DBRecord& record)
{
    return m_database->HasDuplicate(record);
}
void DBDocument::MarkRecord(int32_t number)
{
    m_database->MarkRecord(number);
}
uint64_t DBDocument::GetFreeDiskSpace()
{
    // Called through the interface type, so name lookup and access follow DBRecordStore and not
    // DBDatabase.
    DBRecordStore& store = *m_database;
    return store.GetFreeDiskSpace();
}
void DBDocument::FlushHeader()
{
    m_database->FlushHeader();
}

} // namespace qx
