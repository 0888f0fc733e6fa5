// DBRecordTemplate: the document template of one database's record windows. Its documents
// are the open records of that database, shown in windows or held without one by a record
// pass; it finds the open record of a number, opens stored and new records (with or without a
// window) and remembers the last two stored records opened, for the record editor's Insert
// Field and Insert Previous Record. DBURLRecordTemplate adds records made from a web page.
//
// The record windows' views come from the record editor and the web-page import, which
// install them (database_services.h); tools install none and a record window holds a plain view.
// Web-page records are made through the WebPageRecordSource that the import installs; without
// one, OpenWebPageRecord answers none. Main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/docview/doc_template.h"
#include "platform/service_slot.h"
#include "resources/command_ids.h"
#include "resources/strings_foundation.h"

namespace qx {

class DatabaseBusyState;
class DBRecord;
class DBRecordStore;
class RecordSet;

inline constexpr unsigned IDR_RECORD_WINDOW = 131;
inline constexpr const char* kRecordDocStrings = "Edit Record\n\n\n\n\n\n";
inline constexpr const char* kRecordEditFrameClass = "RecordEditFrame";
inline constexpr const char* kURLFrameClass = "CURLFrame";
inline constexpr const char* kNewRecordTitleSuffix = ":New Record";
inline constexpr const char* kEditRecordTitleSuffix = ":Edit Record";

// The views of record windows (RecordEditView, CURLRecordView); a null factory gives a plain
// view. Looked up each time a window is made.
struct RecordWindowClasses {
    CDocTemplate::ViewFactory recordView;
    CDocTemplate::ViewFactory webView;
};
ServiceSlot<RecordWindowClasses>& RecordWindowsSlot();
const RecordWindowClasses& GetRecordWindowClasses();

// A record view that moves through a set of records takes the set and the list position from
// the window that opened it.
class RecordBrowseView {
public:
    virtual ~RecordBrowseView() = default;
    virtual void SetBrowseSet(const RecordSet& records, int32_t position) = 0;
};

// Web-page records (CURLRecord), provided by the web-page import.
class WebPageRecordSource {
public:
    virtual ~WebPageRecordSource() = default;
    // A new web-page record on the heap, in no template; null when it cannot be made.
    virtual DBRecord* CreateWebPageRecord() = 0;
    // Makes the record a new record filled from the page at the address; false on failure
    // (reported by the source).
    virtual bool InitFromUrl(DBRecord& record, const std::string& address) = 0;
    // The address of the page an open browser shows; false, without a message, when none.
    virtual bool GetCurrentPageAddress(std::string& address)
    {
        (void)address;
        return false;
    }
};
// Installs a source (not owned; nullptr removes it); answers the previous one.
WebPageRecordSource* SetWebPageRecordSource(WebPageRecordSource* source);

class DBRecordTemplate : public CDocTemplate {
public:
    // Records over `store`, in frames of `frameClass`; `busy` is the state of the database
    // they are stored in. Neither is owned: the database document that owns the template gives
    // both.
    DBRecordTemplate(DBRecordStore& store, DatabaseBusyState& busy, unsigned resourceId,
                     std::string frameClass);
    // Closes the records; a record still held elsewhere loses its store.
    ~DBRecordTemplate() override;

    DBRecordStore& GetRecordStore() const { return m_store; }

    // A new DBRecord over the store, added to this template; null when none can be made.
    CDocument* CreateNewDocument() override;
    // Adds a record made elsewhere (a web-page record): it joins the template and takes the
    // store.
    void AddRecordDocument(DBRecord& record);

    // The first open record of this template with that record number; null when none.
    virtual DBRecord* FindRecordWindow(int32_t number);
    // Opens record `number` (-1: a new record), see OpenRecordWindow in the .cpp. Answers the
    // record (held by nobody: a caller that keeps it across a call holds it with AddRef and
    // Release), or null after a message: framework_msg::kFailedToCreateDoc when no record or
    // window can be made, IDS_RECORD_DELETED_FROM when the number is not in the database, the
    // record's own message when it cannot be loaded (the record is destroyed then), none when a
    // new record cannot be initialised.
    // Not visible: no window is made, and an open record is answered with its windows'
    // edits pulled in. With `frame`, the record becomes the document of that frame's active
    // view; with `records`, the new window's record view browses a copy of that set from
    // `position`.
    virtual DBRecord* OpenRecordWindow(int32_t number, bool visible, CFrame* frame = nullptr,
                                       const RecordSet* records = nullptr, int32_t position = 0);

    // True with the record opened before the last one, while the database still holds it.
    bool GetPreviousRecordNumber(int32_t& number) const;
    int32_t GetLastRecordNumber() const { return m_lastRecord; }
    // A stored record was opened in a window, or a new record was saved under `number`.
    void NoteRecordOpened(int32_t number);
    // A new record was opened: the previous number moves on, the last stays.
    void NoteNewRecordOpened();

    // The open records, in template order.
    std::vector<DBRecord*> GetOpenRecords() const;
    // UpdateAllViews (hint) of every open record.
    void UpdateAllRecords(uint32_t hint);

protected:
    // Frame, browse set, title, initial update and record numbers of a record that goes into
    // a window (steps 4 to 8). `made`: the record was made by this call and is destroyed
    // when no frame can be made.
    DBRecord* ShowRecord(DBRecord* record, int32_t number, bool visible, CFrame* frame,
                         const RecordSet* records, int32_t position, bool made);
    // Makes `record` the document of `view` (leaving its previous document).
    static void MoveViewTo(CView* view, DBRecord& record);
    void SetRecordTitle(DBRecord& record, bool isNew);
    DatabaseBusyState& Busy() const { return m_busy; }

private:
    DBRecordStore& m_store;
    DatabaseBusyState& m_busy;
    int32_t m_previousRecord = -1;
    int32_t m_lastRecord = -1;
};

class DBURLRecordTemplate : public DBRecordTemplate {
public:
    DBURLRecordTemplate(DBRecordStore& store, DatabaseBusyState& busy, unsigned resourceId,
                        std::string frameClass, unsigned webResourceId, std::string webFrameClass);
    ~DBURLRecordTemplate() override;

    // A frame of the web frame class with the web view, showing `record`; null when none can
    // be made. `other` is the frame the command came from (unused by the frame factory).
    virtual CFrame* CreateWebPageFrame(DBRecord& record, CFrame* other);
    // A new web-page record filled from the address, in `frame` (a web-page frame whose views
    // take the record) or in a new web-page window; null when it cannot be made, filled or
    // shown (the record is destroyed then).
    DBRecord* OpenWebPageRecord(const std::string& address, CFrame* frame);
    // Import Web Page of the database: IDS_NO_BROWSER_WINDOW when no browser shows a page; else,
    // under the wait cursor, a new web-page record of that page in a new window.
    void ImportCurrentWebPage();

    unsigned GetWebResourceId() const { return m_webResourceId; }

private:
    unsigned m_webResourceId;
    // Makes web-page frames: the frame factory builds a frame from a template's frame class
    // and view factory. It never holds documents.
    std::unique_ptr<CDocTemplate> m_webFrames;
};

} // namespace qx
