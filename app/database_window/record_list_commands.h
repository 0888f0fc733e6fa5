// DBRecordListCommands: the commands of one record list (a list of records of a database
// document, shown by a record list view) without the window: sort order and direction, marks,
// Select All, Edit Record, Delete Record, Open File/URL, Find and the moves to the first, last,
// next and previous (marked) record, and the status panes of the database window. The view
// routes its commands here; tests drive it over a RecordListPort of plain values.
//
// Every command follows its enable rule (IsRecordListCommandEnabled); a command run while
// disabled does nothing.
#pragma once

#include <cstdint>
#include <string>

#include "app/database_window/record_list_port.h"
#include "database/record_address.h"
#include "platform/docview/cmd_target.h"

namespace qx {

class DBDocument;

// What the enable rules of the record list commands look at.
struct RecordListFacts {
    int32_t listCount = 0;
    int32_t selectionCount = 0;
    int32_t currentRow = -1;
    bool writable = false;
    bool markedInList = false; // some record of the list is marked
    bool editorReady = false;  // record windows can be opened (the editor is installed)
    bool busy = false;         // a record pass holds the database: nothing is deleted
};

// Whether record list command `id` is enabled; false for an id that is not one of them.
bool IsRecordListCommandEnabled(unsigned id, const RecordListFacts& facts);

// "%ld Records Marked" and the like with the count in place.
std::string FormatPaneCount(unsigned paneId, long count);

// Edit Record opens this many windows at once without asking.
inline constexpr int32_t kEditWindowsUnasked = 10;

class DBRecordListCommands : public CCmdTarget {
public:
    // `launch` starts the opener for Open File/URL. Neither `doc` nor `list` is owned.
    DBRecordListCommands(DBDocument& doc, RecordListPort& list, AddressLauncher launch);

    RecordListFacts GetFacts(bool withMarks) const;

    // Sort order n (0-7 from the menu, any index below 54 from a heading): prepares the order
    // for the list's records (it may build the index, and fails when stopped); then the list
    // shows it in its direction and it becomes the database's current order. False (nothing
    // changed) when it cannot be prepared.
    bool ChooseSortOrder(unsigned order);
    // The list's direction, stored as the database's current direction.
    void SetDirection(bool ascending);

    // Marked set := marked union selection / minus selection, through the document's marking
    // operation (kHintMarkedSetChanged).
    void MarkHighlighted();
    void UnmarkHighlighted();
    // Marks every highlighted record when one of them is unmarked, else unmarks them all.
    void ToggleSelectedMarks();
    void MarkList();

    // Question IDS_DELETE_HIGHLIGHTED for the selection's count (OK, Cancel), then the highlighted
    // records are deleted under progress IDS_DELETING_HIGHLIGHTED (DocumentRecords::DeleteRecords).
    // False when cancelled, stopped or failed.
    bool DeleteHighlighted();
    // Opens each highlighted record in its window (asking first when there are more than
    // kEditWindowsUnasked), each browsing the list's records; the lowest comes to the front.
    // False when none could be opened (reported) or the question was cancelled.
    bool EditRecord();
    // Opens the "Storage Location/URL" field (38) of the highlighted record (record_address.h).
    bool OpenFileOrUrl();
    // Runs one of the moves (ID_FIRST_RECORD ... ID_PREVIOUS_MARKED).
    void Navigate(unsigned id);

    // The status pane texts: the sort order's name with " (Ascending)" or " (Descending)",
    // and the counts of the list, the marked set and the database.
    std::string SortPaneText() const;
    std::string CountPaneText(unsigned paneId) const;

private:
    void RegisterCommands();

    DBDocument& m_doc;
    RecordListPort& m_list;
    AddressLauncher m_launch;
};

} // namespace qx
