// The record as a document: new, load and save with their checks and messages, the save
// command, reference counting and closing.
#include <typeinfo>

#include "database/fields/workform_list.h"
#include "database/record.h"
#include "database/record_id.h"
#include "foundation/messages/error_reports.h"
#include "foundation/messages/messages.h"
#include "foundation/settings_table.h"
#include "foundation/text/text_edge.h"
#include "platform/docview/doc_host.h"
#include "platform/docview/frame.h"
#include "platform/docview/view.h"
#include "platform/prompt.h"
#include "resources/string_table.h"
#include "resources/strings_database.h"
#include "resources/strings_foundation.h"

namespace qx {
namespace {

// Saves by the user warn about duplicates when the setting says so.
unsigned DuplicateSaveFlags()
{
    return settings::WarnDuplicates.Get() ? kSaveWarnDuplicates : 0;
}

} // namespace

// One time serves both dates, so they are equal in a new record. The store may be null; loading
// and saving then answer false.
DBRecord::DBRecord(DBRecordStore* store) : m_store(store)
{
    m_created = m_modified = RecordNow();
    OnCommand(ID_FILE_SAVE, [this] { SaveCommand(); });
    OnCommand(ID_RECORD_SAVE, [this] { SaveCommand(); });
    for (unsigned id : {ID_FILE_SAVE, ID_RECORD_SAVE})
        OnUpdateCommand(id, [this](CCmdUI& ui) { ui.Enable(IsModified()); });
}

DBRecord::~DBRecord() = default;

bool DBRecord::InitNewRecord()
{
    if (!CDocument::OnNewDocument() || !m_store)
        return false;
    // This number is what makes a later SaveRecord add the record instead of updating one.
    m_recordNumber = kNewRecordNumber;
    m_workform = FindNewRecordWorkform(TheWorkformList()).GetId();

    // Two new records open at the same time never share an ID.
    std::string id = m_store->NextRecordId();
    const std::vector<DBRecord*> open = m_store->GetOpenRecords();
    // Each new ID is compared from the start again, as it may clash with a record already passed.
    // With 13 and 12 open, a proposed 12 and steps of 1, the second record forces 13, the restart
    // finds 13 taken, and 14 is kept.
    for (std::size_t i = 0; i < open.size();) {
        if (open[i] != this && open[i]->GetRecordId() == CStyledString(id)) {
            const std::string before = id;
            m_store->IncrementRecordId(id);
            if (id == before) // an increment of 0 would never move on
                break;
            i = 0;
            continue;
        }
        ++i;
    }
    m_recordId = id;
    m_recordIdNumber = ParseRecordIdNumber(id);
    return true;
}

bool DBRecord::LoadRecord(int32_t number)
{
    // The old contents go before anything is checked, so a failed load does not leave the earlier
    // record's text on show as if it were the one asked for.
    DeleteContents();
    SetModifiedFlag(false);
    if (!m_store)
        return false;
    try {
        if (!m_store->ContainsRecord(number)) {
            DoMessageBox(
                LoadMessageText(IDS_RECORD_DELETED_FROM, {TextArg(m_store->GetDocumentTitle())}),
                MB_OK);
            return false;
        }
        m_store->ReadRecord(*this, number);
        // Taken over only once the read has succeeded; ReadRecord may throw.
        m_recordNumber = number;
        return true;
    } catch (const std::exception& e) {
        ReportRecordException(number, e, false, framework_msg::kFailedToOpenDoc);
        return false;
    }
}

// Pulls in the views' edits first, so that the duplicate check, the space check and the store work
// on what the user sees. Failures thrown on the way are reported here, and the caller gets false.
bool DBRecord::SaveRecord(int32_t number, unsigned flags)
{
    if (!m_store)
        return false;
    try {
        if (!UpdateAllViewsData(true))
            return false;
        const bool isNew = number == kNewRecordNumber;
        // A stored record always finds itself in the duplicate index, so only new records can
        // be discarded or warned about.
        if (isNew && (flags & (kSaveDiscardDuplicates | kSaveWarnDuplicates)) &&
            m_store->HasDuplicate(*this)) {
            // True here means dealt with, not stored: the record keeps kNewRecordNumber and its
            // modified flag. With both flags set, discarding wins and no question is asked.
            if (flags & kSaveDiscardDuplicates)
                return true;
            if (DoMessageBox(StringTableToUtf8(LoadResourceString(IDS_RECORD_IS_DUPLICATE)),
                             MB_YESNO | MB_ICONQUESTION) != IDYES)
                return false;
        }
        // Asks for twice the text length before anything is written: a length of 3,000 is refused
        // with 5,999 free and passes with 6,000. The exception is caught below and reported like a
        // failed write.
        if (m_store->GetFreeDiskSpace() < static_cast<uint64_t>(2 * GetTotalTextLength()))
            CFileException::Throw(CFileException::diskFull, 0, m_store->GetDataFilePath());

        if (isNew) {
            m_created = m_modified = RecordNow();
            const int32_t assigned = m_store->NextFreeRecordNumber();
            // The record carries its number while the store adds it. If that throws,
            // kNewRecordNumber is put back, or the next save would try to update a record that was
            // never stored.
            m_recordNumber = assigned;
            try {
                m_store->AddRecord(*this, assigned);
            } catch (...) {
                m_recordNumber = kNewRecordNumber;
                throw;
            }
            // The store hears of the number, and the mark is set, only after the record is really
            // in it.
            m_store->NoteNewRecord(assigned);
            if (m_markWhenSaved)
                m_store->MarkRecord(assigned);
        } else {
            m_modified = RecordNow();
            m_store->UpdateRecord(*this);
        }
        // Reached only after the store took the record, so a failed save leaves it modified and
        // the save commands enabled.
        SetModifiedFlag(false);
        return true;
    } catch (const std::exception& e) {
        ReportRecordException(number, e, true, framework_msg::kFailedToSaveDoc);
        return false;
    }
}

// Adds a copy under the caller's number. The record's own number, dates and modified flag stay as
// they are, and neither views nor duplicates are looked at.
bool DBRecord::SaveAsNewRecord(int32_t number)
{
    if (!m_store)
        return false;
    try {
        if (m_store->GetFreeDiskSpace() < static_cast<uint64_t>(2 * GetTotalTextLength()))
            CFileException::Throw(CFileException::diskFull, 0, m_store->GetDataFilePath());
        m_store->AddRecord(*this, number);
        return true;
    } catch (const std::exception& e) {
        ReportRecordException(number, e, true, framework_msg::kFailedToSaveDoc);
        return false;
    }
}

void DBRecord::ReportRecordException(int32_t, const std::exception& e, bool saving,
                                     unsigned defaultId)
{
    if (dynamic_cast<const CUserException*>(&e))
        return;
    // Null for an exception outside the CException family, such as std::bad_alloc; the two helpers
    // below are given that null.
    const auto* raised = dynamic_cast<const CException*>(&e);
    // A failure that names its own cause (the database at its format's end) says so.
    if (const std::string text = OwnMessageText(raised); !text.empty()) {
        DoMessageBox(ValidUtf8(text), MB_OK | MB_ICONWARNING, defaultId);
        return;
    }
    const unsigned id = ChooseIoMessageId(raised, saving, defaultId);
    const std::filesystem::path title =
        m_store ? GetFileTitle(m_store->GetDataFilePath()) : std::filesystem::path();
    MessageBoxById(id, {FileNameArg(title)}, MB_OK | MB_ICONWARNING, id);
}

// True means the caller may go on: nothing to save, No answered, or saved and flushed. Cancel, a
// failed save and a failed flush give false.
bool DBRecord::AskAndSave(bool ask)
{
    if (!IsModified())
        return true;
    if (ask) {
        // Brings the record's window to the front so that the user sees which record the question
        // is about.
        if (!GetViews().empty() && GetViews().front()->GetParentFrame())
            GetViews().front()->GetParentFrame()->ActivateFrame();
        const int answer =
            DoMessageBox(StringTableToUtf8(LoadResourceString(IDS_SAVE_RECORD_CHANGES)),
                         MB_YESNOCANCEL | MB_ICONQUESTION);
        if (answer == IDCANCEL)
            return false;
        if (answer == IDNO)
            return true;
    }
    {
        CWaitCursor wait;
        if (!SaveRecord(m_recordNumber, DuplicateSaveFlags()))
            return false;
    }
    return FlushAndBroadcast();
}

void DBRecord::SaveCommand()
{
    CWaitCursor wait;
    // A new record is added by the first save, which sets m_recordNumber; the next save passes
    // that number and updates the same record.
    SaveRecord(m_recordNumber, DuplicateSaveFlags());
    FlushAndBroadcast();
}

bool DBRecord::FlushAndBroadcast()
{
    if (!m_store)
        return false;
    bool flushed = true;
    try {
        m_store->FlushHeader();
    } catch (const std::exception& e) {
        ReportRecordException(m_recordNumber, e, true, framework_msg::kFailedToSaveDoc);
        flushed = false;
    }
    // Sent whether or not the flush succeeded; only the return value tells the two apart.
    m_store->BroadcastUpdate(kHintRecordSaved);
    return flushed;
}

bool DBRecord::UpdateAllViewsData(bool save)
{
    // Stops at the first view that refuses; views before it have already exchanged their data. The
    // ID is checked afterwards, so the text tested is the one the views delivered.
    for (CView* view : GetViews())
        if (!view->UpdateData(save))
            return false;
    return ValidateRecordId();
}

bool DBRecord::ValidateRecordId()
{
    // Without views there is nobody to correct the ID, so a record opened without a window is
    // accepted unchecked.
    if (GetViews().empty() || CheckRecordId(m_recordId.GetText()))
        return true;
    RecordIdEditor* editor = nullptr;
    CView* editorView = nullptr;
    for (CView* view : GetViews()) {
        if (auto* candidate = dynamic_cast<RecordIdEditor*>(view)) {
            editor = candidate;
            editorView = view;
        }
    }
    if (CFrame* frame = editorView ? editorView->GetParentFrame() : nullptr) {
        if (frame->IsFrameMinimized())
            frame->RestoreFrame();
        frame->ActivateFrame();
    }
    DoMessageBox(StringTableToUtf8(LoadResourceString(IDS_INVALID_RECORD_ID)),
                 MB_OK | MB_ICONEXCLAMATION);
    // Focus is set after the message has closed, so the user lands in the field to be corrected.
    if (editor)
        editor->FocusRecordId();
    return false;
}

bool DBRecord::CheckRecordId(const std::string& text)
{
    // The qx:: is needed: without it the member would call itself without end.
    return qx::CheckRecordId(text);
}

void DBRecord::AddRef()
{
    ++m_openCount;
}

void DBRecord::Release()
{
    // The last Release closes the record only when no view shows it. The object may be gone when
    // this returns, so the caller must not use it afterwards.
    if (--m_openCount == 0 && GetViews().empty() && m_bAutoDelete)
        OnCloseDocument();
}

bool DBRecord::SaveModified()
{
    return AskAndSave(true);
}

void DBRecord::OnCloseDocument()
{
    const bool autoDelete = m_bAutoDelete;
    // Release tests this flag, so a last Release made while the frames are destroyed cannot delete
    // the record in the middle of the loop.
    m_bAutoDelete = false;
    while (!GetViews().empty()) {
        CView* view = GetViews().front();
        if (CFrame* frame = view->GetParentFrame()) {
            PreCloseFrame(frame);
            frame->DestroyFrame();
        } else {
            RemoveView(view);
        }
    }
    m_bAutoDelete = autoDelete;
    // Holders keep the record alive, without views, until their last Release.
    if (m_openCount > 0)
        return;
    DeleteContents();
    if (m_bAutoDelete)
        delete this;
}

const WorkformDefinition& FindNewRecordWorkform(const WorkformList& workforms)
{
    const WorkformDefinition* definition = workforms.FindByName(settings::DefaultWorkform.Get());
    // Getting the default definition counts as not found. The choice goes from the setting to
    // "Journal, Article", then to the first workform, and stays with the default when the list is
    // empty.
    if (definition == workforms.GetDefaultDefinition())
        definition = workforms.FindByName("Journal, Article");
    if (definition == workforms.GetDefaultDefinition() && workforms.GetCount() > 0)
        definition = workforms.GetAt(0);
    return *definition;
}

void SetNewRecordWorkform(const WorkformList& workforms, int16_t id)
{
    // The setting holds a name, not an id, because FindNewRecordWorkform looks it up by name.
    SetNewRecordWorkformName(workforms.GetName(id));
}

void SetNewRecordWorkformName(const std::string& name)
{
    settings::DefaultWorkform.Set(name);
}

} // namespace qx
