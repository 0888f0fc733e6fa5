#include "database/db_record_template.h"

#include <exception>

#include "database/db_busy_guard.h"
#include "database/record.h"
#include "database/record_set.h"
#include "foundation/messages/messages.h"
#include "platform/docview/doc_host.h"
#include "platform/docview/frame.h"
#include "platform/docview/view.h"
#include "platform/prompt.h"
#include "resources/string_table.h"
#include "resources/strings_web_import.h"

namespace qx {
namespace {

WebPageRecordSource*& WebPageSource()
{
    static WebPageRecordSource* source = nullptr;
    return source;
}

// The installed view, or a plain one until the record editor provides its own.
CDocTemplate::ViewFactory ViewOf(CDocTemplate::ViewFactory RecordWindowClasses::*member)
{
    return [member](CFrame& frame, CDocument& doc) -> CView* {
        const CDocTemplate::ViewFactory& factory = RecordWindowsSlot().Get().*member;
        return factory ? factory(frame, doc) : new CView;
    };
}

void ShowFailedToCreate()
{
    GetDocViewHost().ShowMessage(framework_msg::kFailedToCreateDoc);
}

} // namespace

ServiceSlot<RecordWindowClasses>& RecordWindowsSlot()
{
    static ServiceSlot<RecordWindowClasses> slot("recordWindows");
    return slot;
}

const RecordWindowClasses& GetRecordWindowClasses()
{
    return RecordWindowsSlot().Get();
}

WebPageRecordSource* SetWebPageRecordSource(WebPageRecordSource* source)
{
    WebPageRecordSource* previous = WebPageSource();
    WebPageSource() = source;
    return previous;
}

DBRecordTemplate::DBRecordTemplate(DBRecordStore& store, DatabaseBusyState& busy,
                                   unsigned resourceId, std::string frameClass)
    : CDocTemplate(resourceId, kRecordDocStrings, {}, std::move(frameClass),
                   ViewOf(&RecordWindowClasses::recordView)),
      m_store(store), m_busy(busy)
{
}

DBRecordTemplate::~DBRecordTemplate()
{
    CloseAllDocuments(true);
    // Records held elsewhere outlive the template; their database document is going.
    for (DBRecord* record : GetOpenRecords())
        record->SetStore(nullptr);
}

CDocument* DBRecordTemplate::CreateNewDocument()
{
    auto* record = new DBRecord(&m_store);
    AddDocument(record);
    return record;
}

void DBRecordTemplate::AddRecordDocument(DBRecord& record)
{
    AddDocument(&record);
    record.SetStore(&m_store);
}

DBRecord* DBRecordTemplate::FindRecordWindow(int32_t number)
{
    for (DBRecord* record : GetOpenRecords())
        if (record->GetRecordNumber() == number)
            return record;
    return nullptr;
}

// OpenRecordWindow (n, visible, frame, set, position):
// 1. An open record of n: its views' data is pulled into it; hidden, it is answered as it
//    is; without a frame its window is activated; with a frame, or when it has no window
//    yet (a pass holds it), it goes on at step 4.
// 2. Otherwise a new record document: for n, refused (IDS_RECORD_DELETED_FROM) when the
//    database lacks n, else
//    loaded; for -1, initialised as a new record. A record that cannot be loaded or
//    initialised is destroyed and none answered, so no empty record reaches a window or a
//    pass.
// 3. Hidden: the record, without a window.
// 4.-8. ShowRecord.
DBRecord* DBRecordTemplate::OpenRecordWindow(int32_t number, bool visible, CFrame* frame,
                                             const RecordSet* records, int32_t position)
{
    if (number != kNewRecordNumber) {
        if (DBRecord* open = FindRecordWindow(number)) {
            open->UpdateAllViewsData(true);
            if (!visible)
                return open;
            CFrame* own =
                open->GetViews().empty() ? nullptr : open->GetViews().front()->GetParentFrame();
            if (!frame && own) {
                own->ActivateFrame();
                GetDocViewHost().ActivateMainFrame();
                return open;
            }
            // Held without a window (by a pass): asked to show it, it gets its window.
            return ShowRecord(open, number, visible, frame, records, position, false);
        }
    }

    auto* record = dynamic_cast<DBRecord*>(CreateNewDocument());
    if (!record) {
        ShowFailedToCreate();
        return nullptr;
    }
    if (number != kNewRecordNumber) {
        if (!m_store.ContainsRecord(number)) {
            const std::string title = m_store.GetDocumentTitle();
            DoMessageBox(LoadMessageText(IDS_RECORD_DELETED_FROM, {TextArg(title)}), MB_OK);
            delete record;
            return nullptr;
        }
        if (!record->LoadRecord(number)) {
            delete record;
            return nullptr;
        }
    } else if (!record->InitNewRecord()) {
        delete record;
        return nullptr;
    }
    if (!visible)
        return record;
    return ShowRecord(record, number, visible, frame, records, position, true);
}

// 4. Into the given frame's active view, or into a new window (whose record view browses the
//    given set); 5. the title; 6. the first display; 7. the record numbers.
DBRecord* DBRecordTemplate::ShowRecord(DBRecord* record, int32_t number, bool visible,
                                       CFrame* frame, const RecordSet* records, int32_t position,
                                       bool made)
{
    if (frame) {
        if (CView* view = frame->GetActiveView())
            MoveViewTo(view, *record);
    } else {
        const bool autoDelete = record->m_bAutoDelete;
        record->m_bAutoDelete = false;
        frame = CreateNewFrame(*record);
        record->m_bAutoDelete = autoDelete;
        if (!frame) {
            ShowFailedToCreate();
            if (made)
                delete record;
            return nullptr;
        }
        if (records) {
            for (CView* view : frame->GetViews()) {
                if (auto* browser = dynamic_cast<RecordBrowseView*>(view)) {
                    browser->SetBrowseSet(*records, position);
                    break;
                }
            }
        }
    }
    SetRecordTitle(*record, number == kNewRecordNumber);
    InitialUpdateFrame(*frame, record, visible);
    if (number == kNewRecordNumber)
        NoteNewRecordOpened();
    else
        NoteRecordOpened(number);
    return record;
}

void DBRecordTemplate::MoveViewTo(CView* view, DBRecord& record)
{
    if (view->GetDocument() == &record)
        return;
    if (CDocument* old = view->GetDocument())
        old->RemoveView(view);
    record.AddView(view);
}

void DBRecordTemplate::SetRecordTitle(DBRecord& record, bool isNew)
{
    const std::string title = m_store.GetDocumentTitle();
    record.SetTitle(title + (isNew ? kNewRecordTitleSuffix : kEditRecordTitleSuffix));
}

bool DBRecordTemplate::GetPreviousRecordNumber(int32_t& number) const
{
    if (m_previousRecord == -1 || !m_store.ContainsRecord(m_previousRecord))
        return false;
    number = m_previousRecord;
    return true;
}

void DBRecordTemplate::NoteRecordOpened(int32_t number)
{
    NoteNewRecordOpened();
    m_lastRecord = number;
}

void DBRecordTemplate::NoteNewRecordOpened()
{
    if (m_lastRecord != -1)
        m_previousRecord = m_lastRecord;
}

std::vector<DBRecord*> DBRecordTemplate::GetOpenRecords() const
{
    std::vector<DBRecord*> records;
    for (CDocument* doc : GetDocuments())
        if (auto* record = dynamic_cast<DBRecord*>(doc))
            records.push_back(record);
    return records;
}

void DBRecordTemplate::UpdateAllRecords(uint32_t hint)
{
    for (DBRecord* record : GetOpenRecords())
        record->UpdateAllViews(nullptr, hint, nullptr);
}

DBURLRecordTemplate::DBURLRecordTemplate(DBRecordStore& store, DatabaseBusyState& busy,
                                         unsigned resourceId, std::string frameClass,
                                         unsigned webResourceId, std::string webFrameClass)
    : DBRecordTemplate(store, busy, resourceId, std::move(frameClass)),
      m_webResourceId(webResourceId),
      m_webFrames(std::make_unique<CDocTemplate>(
          webResourceId, kRecordDocStrings, CDocTemplate::DocumentFactory{},
          std::move(webFrameClass), ViewOf(&RecordWindowClasses::webView)))
{
}

DBURLRecordTemplate::~DBURLRecordTemplate() = default;

CFrame* DBURLRecordTemplate::CreateWebPageFrame(DBRecord& record, CFrame*)
{
    FrameFactory* factory = GetFrameFactory();
    return factory ? factory->CreateFrame(*m_webFrames, record) : nullptr;
}

void DBURLRecordTemplate::ImportCurrentWebPage()
{
    WebPageRecordSource* source = WebPageSource();
    std::string address;
    if (!source || !source->GetCurrentPageAddress(address)) {
        MessageBoxById(IDS_NO_BROWSER_WINDOW, MB_OK | MB_ICONINFORMATION);
        return;
    }
    CWaitCursor wait;
    OpenWebPageRecord(address, nullptr);
}

DBRecord* DBURLRecordTemplate::OpenWebPageRecord(const std::string& address, CFrame* frame)
{
    WebPageRecordSource* source = WebPageSource();
    DBRecord* record = source ? source->CreateWebPageRecord() : nullptr;
    if (!record)
        return nullptr;
    AddRecordDocument(*record);
    bool loaded = false;
    {
        // The page is read while events run (its progress window offers Stop): the database
        // must not close under the new record meanwhile.
        const DatabaseBusyGuard busy(Busy());
        loaded = source->InitFromUrl(*record, address);
    }
    if (!loaded) {
        delete record;
        return nullptr;
    }
    if (frame) {
        // A web-page frame: its two panes show the record.
        for (CView* view : std::vector<CView*>(frame->GetViews()))
            MoveViewTo(view, *record);
    } else {
        const bool autoDelete = record->m_bAutoDelete;
        record->m_bAutoDelete = false;
        frame = CreateWebPageFrame(*record, nullptr);
        record->m_bAutoDelete = autoDelete;
        if (!frame) {
            ShowFailedToCreate();
            delete record;
            return nullptr;
        }
    }
    SetRecordTitle(*record, true);
    InitialUpdateFrame(*frame, record, true);
    NoteNewRecordOpened();
    return record;
}

} // namespace qx
