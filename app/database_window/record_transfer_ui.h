// Record transfer through the desktop: the two clipboard formats as wx data objects, Copy and
// Paste of record list data, the drag from a record list and the drop target of the record
// list views. What the data means and how it is checked is record_transfer.h.
//
// The record list data is rendered when a receiver asks for it (wxDataObjectSimple), so a Copy
// costs nothing until something pastes. A drag's identity block is also kept in this process
// while the drag runs: a drop target reads it there (GTK hands data over only on the drop).
#pragma once

#include <filesystem>
#include <optional>
#include <vector>

#include <wx/dataobj.h>
#include <wx/dnd.h>

#include "app/database_window/record_transfer.h"
#include "output/formatted_copy/copy_formatted.h"

namespace qx {

class DBDocument;
class DBRecordListView;

const wxDataFormat& RecordListDataFormat();
const wxDataFormat& DragDropSourceFormat();

// "Quillex5.RecordListData": the archive of a RecordTransferData, rendered on demand when
// built from one; raw bytes when received.
class RecordListDataObject : public wxDataObjectSimple {
public:
    RecordListDataObject();
    explicit RecordListDataObject(RecordTransferData data);

    const std::vector<uint8_t>& Bytes() const;

    size_t GetDataSize() const override;
    bool GetDataHere(void* buffer) const override;
    bool SetData(size_t length, const void* buffer) override;

private:
    std::optional<RecordTransferData> m_data;
    mutable std::optional<std::vector<uint8_t>> m_bytes;
};

// Puts a reference to `records` of the database at `path` on the clipboard, with `formatted`
// (when given) as the RTF and text other programs paste; false when the clipboard cannot be
// opened.
bool PutRecordsOnClipboard(const std::filesystem::path& path, const RecordSet& records,
                           const ClipboardBlocks* formatted = nullptr);
bool ClipboardHoldsRecords();
// The clipboard's record list data, loaded and checked; null when there is none. Data that
// does not load throws CArchiveException.
std::optional<RecordTransferData> ReadClipboardRecords();
// After records of the database at `database` were deleted: record list data of it on the
// clipboard keeps only the members of `records` (those that still exist), and is removed when
// none is left.
void TrimClipboardRecordList(const std::filesystem::path& database, const RecordSet& records);

// After a press on a highlighted row: once the mouse leaves the drag rectangle, runs the drag
// of the records from `source`: copy and move allowed when the database is writable, copy only
// otherwise. True when a drag took place; false when the button came up first.
bool DragRecords(wxWindow* source, const DragIdentity& identity, const std::filesystem::path& path,
                 const RecordSet& records, bool writable);

// The drop target of a record list view: answers as DecideDragOver and hands a drop to the
// view's DropRecords.
class RecordListDropTarget : public wxDropTarget {
public:
    explicit RecordListDropTarget(DBRecordListView& view);

    wxDragResult OnEnter(wxCoord x, wxCoord y, wxDragResult suggested) override;
    wxDragResult OnDragOver(wxCoord x, wxCoord y, wxDragResult suggested) override;
    bool OnDrop(wxCoord x, wxCoord y) override;
    wxDragResult OnData(wxCoord x, wxCoord y, wxDragResult suggested) override;

private:
    DBRecordListView& m_view;
    RecordListDataObject* m_records;
};

} // namespace qx
