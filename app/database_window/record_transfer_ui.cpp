/*
 * Carries lists of records through the clipboard and through drag and drop. Copy and a drag both
 * wrap a path and a RecordSet in a RecordListDataObject, which turns them into bytes on first
 * request; Paste and a drop pass the received bytes through LoadRecordTransferData before use. A
 * drag also publishes its identity in RunningDrag while DoDragDrop runs, and a drop target in this
 * process reads it there to choose between move, copy and none. An archive that does not load
 * raises CArchiveException: the drop target reports it, trimming ignores it, and
 * ReadClipboardRecords lets it through.
 */
#include "app/database_window/record_transfer_ui.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include <wx/clipbrd.h>
#include <wx/settings.h>
#include <wx/utils.h>

#include "app/database_window/record_list_view_ui.h"
#include "database/db_document.h"
#include "foundation/messages/error_reports.h"
#include "foundation/text/text_edge_ui.h"
#include "foundation/window/clipboard_offers_ui.h"
#include "output/formatted_copy/formatted_copy_ui.h"
#include "platform/exceptions.h"

namespace qx {

namespace {

// The drag this process is running, while it runs: its list and whether it allows a move.
struct RunningDragFacts {
    DragIdentity identity;
    bool allowsMove = false;
};
std::optional<RunningDragFacts>& RunningDrag()
{
    // Holds a value only while DragRecords is inside DoDragDrop, so a target that finds it empty
    // knows that the drag came from another program.
    static std::optional<RunningDragFacts> running;
    return running;
}

// The 8-byte identity block, given at once.
class DragSourceDataObject : public wxDataObjectSimple {
public:
    explicit DragSourceDataObject(const DragIdentity& identity)
        : wxDataObjectSimple(DragDropSourceFormat()), m_bytes(StoreDragIdentity(identity))
    {
    }
    size_t GetDataSize() const override { return m_bytes.size(); }
    bool GetDataHere(void* buffer) const override
    {
        std::memcpy(buffer, m_bytes.data(), m_bytes.size());
        return true;
    }
    // Takes no incoming data: the block is fixed at construction.
    bool SetData(size_t, const void*) override { return false; }

private:
    std::array<uint8_t, 8> m_bytes;
};

// After a press: true once the mouse leaves the drag rectangle around where it was pressed,
// false when the button comes up first (the press was a click). The pointer is read from the
// display, so no events run meanwhile.
bool MouseLeavesDragRectangle()
{
    const wxPoint start = wxGetMousePosition();
    // At least 2 pixels each way, which also covers the -1 that GetMetric gives for a metric the
    // platform lacks. With 4, a pointer pressed at x=100 is still a click at 104 and a drag at
    // 105.
    const int dx = std::max(wxSystemSettings::GetMetric(wxSYS_DRAG_X), 2);
    const int dy = std::max(wxSystemSettings::GetMetric(wxSYS_DRAG_Y), 2);
    while (wxGetMouseState().LeftIsDown()) {
        const wxPoint at = wxGetMousePosition();
        if (std::abs(at.x - start.x) > dx || std::abs(at.y - start.y) > dy)
            return true;
        // Pauses between polls so that a button held still does not keep a processor busy.
        wxMilliSleep(10);
    }
    return false;
}

} // namespace

const wxDataFormat& RecordListDataFormat()
{
    static const wxDataFormat format(Utf8ToWx(kRecordListDataFormat));
    return format;
}

const wxDataFormat& DragDropSourceFormat()
{
    static const wxDataFormat format(Utf8ToWx(kDragDropSourceFormat));
    return format;
}

RecordListDataObject::RecordListDataObject() : wxDataObjectSimple(RecordListDataFormat()) {}

RecordListDataObject::RecordListDataObject(RecordTransferData data)
    : wxDataObjectSimple(RecordListDataFormat()), m_data(std::move(data))
{
}

const std::vector<uint8_t>& RecordListDataObject::Bytes() const
{
    // Rendered once and kept, so GetDataSize and GetDataHere speak of the same bytes. An object
    // with neither data nor bytes yields an empty vector.
    if (!m_bytes)
        m_bytes = m_data ? StoreRecordTransferData(*m_data) : std::vector<uint8_t>();
    return *m_bytes;
}

size_t RecordListDataObject::GetDataSize() const
{
    return Bytes().size();
}

bool RecordListDataObject::GetDataHere(void* buffer) const
{
    const std::vector<uint8_t>& bytes = Bytes();
    // An empty vector may have a null data(), which must not go to memcpy.
    if (!bytes.empty())
        std::memcpy(buffer, bytes.data(), bytes.size());
    return true;
}

bool RecordListDataObject::SetData(size_t length, const void* buffer)
{
    // Outside input: only what fits the loader's bound is taken in at all.
    if (length > kMaxTransferBytes)
        return false;
    const auto* bytes = static_cast<const uint8_t*>(buffer);
    // Received bytes replace what the object held; with m_bytes set, Bytes() returns them as they
    // came and renders nothing.
    m_data.reset();
    m_bytes = std::vector<uint8_t>(bytes, bytes + length);
    return true;
}

bool PutRecordsOnClipboard(const std::filesystem::path& path, const RecordSet& records,
                           const ClipboardBlocks* formatted)
{
    wxClipboardLocker lock;
    if (!lock)
        return false;
    ForgetClipboardOffers();
    // The clipboard takes ownership of the composite, and the composite of the objects added to
    // it, so nothing is deleted here.
    auto* data = new wxDataObjectComposite;
    data->Add(new RecordListDataObject({path, records}), true);
    if (formatted)
        AddBlocks(*data, *formatted);
    return wxTheClipboard->SetData(data);
}

bool ClipboardHoldsRecords()
{
    return ClipboardOffers(RecordListDataFormat());
}

std::optional<RecordTransferData> ReadClipboardRecords()
{
    RecordListDataObject received;
    {
        // The inner scope closes the clipboard before the archive is loaded, so it is not held
        // open while loading runs or throws.
        wxClipboardLocker lock;
        // Null also stands for a clipboard that cannot be opened or data that cannot be fetched.
        if (!lock || !wxTheClipboard->IsSupported(RecordListDataFormat()) ||
            !wxTheClipboard->GetData(received))
            return std::nullopt;
    }
    return LoadRecordTransferData(received.Bytes());
}

void TrimClipboardRecordList(const std::filesystem::path& database, const RecordSet& records)
{
    try {
        // The clipboard is closed again when this returns, so the lockers used further down do not
        // nest.
        std::optional<RecordTransferData> data = ReadClipboardRecords();
        if (!data || !IsSameDatabaseFile(data->databasePath, database))
            return;
        // With 3, 5 and 8 on the clipboard and 3, 8 and 9 still existing, 3 and 8 remain.
        data->records.IntersectWith(records);
        if (data->records.Count() == 0) {
            wxClipboardLocker lock;
            if (!!lock)
                wxTheClipboard->Clear();
            return;
        }
        PutRecordsOnClipboard(database, data->records);
    } catch (const CArchiveException&) {
        // Not ours to repair: data that does not load is left to whoever put it there.
    }
}

bool DragRecords(wxWindow* source, const DragIdentity& identity, const std::filesystem::path& path,
                 const RecordSet& records, bool writable)
{
    // A click ends here, before anything is allocated or published.
    if (!MouseLeavesDragRectangle())
        return false;
    auto* data = new wxDataObjectComposite;
    data->Add(new DragSourceDataObject(identity));
    data->Add(new RecordListDataObject({path, records}), true);
    wxDropSource drag(source);
    drag.SetData(*data);
    // Must be set before DoDragDrop, which returns only when the drag is over: OnDragOver runs
    // inside that call and reads it.
    RunningDrag() = RunningDragFacts{identity, writable};
    drag.DoDragDrop(writable ? wxDrag_AllowMove : wxDrag_CopyOnly);
    RunningDrag().reset();
    // A wxDropSource only refers to its data, so the composite is deleted here, once the drag no
    // longer needs it.
    delete data;
    return true; // what the drop did is the target's business
}

RecordListDropTarget::RecordListDropTarget(DBRecordListView& view)
    : m_view(view), m_records(new RecordListDataObject)
{
    SetDataObject(m_records); // the target owns it
}

wxDragResult RecordListDropTarget::OnEnter(wxCoord x, wxCoord y, wxDragResult suggested)
{
    return OnDragOver(x, y, suggested);
}

wxDragResult RecordListDropTarget::OnDragOver(wxCoord, wxCoord, wxDragResult suggested)
{
    DragOverFacts facts;
    facts.targetWritable = m_view.CanReceiveRecords();
    // A drag of this process names its list; one from another program is never this list.
    facts.source = RunningDrag() ? RunningDrag()->identity : DragIdentity{};
    facts.target = m_view.GetDragIdentity();
    facts.hasRecordList = GetMatchingPair() == RecordListDataFormat();
    // For a drag from another program the permission is not known here, so a suggested move is
    // taken as a sign that moving is allowed.
    facts.sourceAllowsMove = RunningDrag() ? RunningDrag()->allowsMove : suggested == wxDragMove;
    switch (DecideDragOver(facts)) {
    case DropAnswer::move:
        return wxDragMove;
    case DropAnswer::copy:
        return wxDragCopy;
    case DropAnswer::none:
        break;
    }
    return wxDragNone;
}

bool RecordListDropTarget::OnDrop(wxCoord, wxCoord)
{
    // True lets the drop go on to OnData, where the data is fetched.
    return m_view.CanReceiveRecords();
}

wxDragResult RecordListDropTarget::OnData(wxCoord, wxCoord, wxDragResult suggested)
{
    // Fills m_records through its SetData, so it has to succeed before Bytes() is read.
    if (!GetData())
        return wxDragNone;
    try {
        const RecordTransferData data = LoadRecordTransferData(m_records->Bytes());
        return m_view.DropRecords(data) ? suggested : wxDragNone;
    } catch (const CArchiveException& e) {
        ReportException(e);
        return wxDragNone;
    }
}

} // namespace qx
