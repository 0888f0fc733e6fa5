/*
 * Decides when the record list's commands are available, carries them out, and supplies the status
 * pane texts. It reaches the list through RecordListPort and the data through the document.
 * GetFacts() takes a snapshot of both, and IsRecordListCommandEnabled() judges a command from that
 * snapshot alone; menu updates and guarded handlers share this one table, so they cannot disagree
 * on the rule. Moves go through Navigate(), which first turns toolbar ids into plain or marked
 * moves and then applies the same table.
 */
#include "app/database_window/record_list_commands.h"

#include <algorithm>

#include "app/database_window/database_window_ids.h"
#include "database/db_document.h"
#include "database/db_record_template.h"
#include "database/index/sort_key_names.h"
#include "database/record.h"
#include "database/record_pass_support.h"
#include "database/record_set.h"
#include "foundation/messages/messages.h"
#include "foundation/text/text_edge.h"
#include "platform/docview/doc_host.h"
#include "platform/prompt.h"
#include "resources/command_ids.h"
#include "resources/strings_database_window.h"

namespace qx {

namespace {

// True makes GetFacts() compare the list with the marked records. A marked move left out here
// would be judged without that comparison.
bool IsMarkedMove(unsigned id)
{
    return id == ID_FIRST_MARKED || id == ID_LAST_MARKED || id == ID_NEXT_MARKED ||
           id == ID_PREVIOUS_MARKED || id == ID_GO_FIRST_RECORD || id == ID_GO_LAST_RECORD ||
           id == ID_GO_NEXT_RECORD || id == ID_GO_PREVIOUS_RECORD;
}

// The toolbar's Go to commands act as their marked forms while Ctrl is held.
unsigned MoveOf(unsigned id, bool ctrl)
{
    // Ids that are not toolbar moves come back unchanged, so Navigate() can pass whatever id it
    // receives.
    switch (id) {
    case ID_GO_FIRST_RECORD:
        return ctrl ? ID_FIRST_MARKED : ID_FIRST_RECORD;
    case ID_GO_LAST_RECORD:
        return ctrl ? ID_LAST_MARKED : ID_LAST_RECORD;
    case ID_GO_NEXT_RECORD:
        return ctrl ? ID_NEXT_MARKED : ID_NEXT_RECORD;
    case ID_GO_PREVIOUS_RECORD:
        return ctrl ? ID_PREVIOUS_MARKED : ID_PREVIOUS_RECORD;
    default:
        return id;
    }
}

} // namespace

// Depends on its arguments only, so the caller must supply fresh facts, including markedInList for
// marked moves. An id without a rule is disabled.
bool IsRecordListCommandEnabled(unsigned id, const RecordListFacts& f)
{
    const bool selection = f.selectionCount > 0;
    const bool twoOrMore = f.listCount >= 2;
    // With 5 rows, row 0 allows only forward moves, row 4 only backward ones, and row 2 both. A
    // current row of -1 allows neither, and neither does a list of one row.
    const bool aboveFirst = twoOrMore && f.currentRow > 0;
    const bool beforeLast = twoOrMore && f.currentRow >= 0 && f.currentRow < f.listCount - 1;
    if (id >= ID_SORT_FIRST && id <= ID_SORT_LAST)
        return true;
    switch (id) {
    case ID_SORT_ASCENDING:
    case ID_SORT_DESCENDING:
        return true;
    case ID_MARK_HIGHLIGHTED:
    case ID_UNMARK_HIGHLIGHTED:
    case ID_TOGGLE_SELECTED_MARKS:
        return selection;
    case ID_MARK_LIST:
    case ID_EDIT_SELECT_ALL:
        return f.listCount > 0;
    case ID_EDIT_RECORD:
        return selection && f.editorReady;
    case ID_DELETE_RECORD:
    case ID_EDIT_CLEAR:
        // Deleting needs a document that can be edited and is not busy, besides a selection.
        return selection && f.writable && !f.busy;
    case ID_OPEN_FILE_URL:
        return f.selectionCount == 1;
    case ID_FIND_RECORD:
        return twoOrMore;
    case ID_FIRST_RECORD:
    // The toolbar ids use the plain rule whether or not Ctrl is held; the marked rule is applied
    // in Navigate(), once the id has been translated.
    case ID_GO_FIRST_RECORD:
    case ID_PREVIOUS_RECORD:
    case ID_GO_PREVIOUS_RECORD:
        return aboveFirst;
    case ID_FIRST_MARKED:
    case ID_PREVIOUS_MARKED:
        return aboveFirst && f.markedInList;
    case ID_LAST_RECORD:
    case ID_GO_LAST_RECORD:
    case ID_NEXT_RECORD:
    case ID_GO_NEXT_RECORD:
        return beforeLast;
    case ID_LAST_MARKED:
    case ID_NEXT_MARKED:
        return beforeLast && f.markedInList;
    default:
        return false;
    }
}

std::string FormatPaneCount(unsigned paneId, long count)
{
    std::string text = LoadResourceString(paneId);
    // The count is put in by hand, so the resource text is never used as a format string. Only the
    // first "%ld" is replaced: "%ld records" with 12 gives "12 records". A text without it comes
    // back unchanged.
    if (const size_t at = text.find("%ld"); at != std::string::npos)
        text.replace(at, 3, LongToString(count));
    return text;
}

DBRecordListCommands::DBRecordListCommands(DBDocument& doc, RecordListPort& list,
                                           AddressLauncher launch)
    : m_doc(doc), m_list(list), m_launch(std::move(launch))
{
    // The registered handlers capture this object's address, so it must not be moved or destroyed
    // while they can still be called.
    RegisterCommands();
}

RecordListFacts DBRecordListCommands::GetFacts(bool withMarks) const
{
    RecordListFacts facts;
    facts.listCount = m_list.GetRowCount();
    facts.selectionCount = m_list.GetSelection().Count();
    facts.currentRow = m_list.GetCurrentRow();
    facts.writable = m_doc.CanEditRecords();
    facts.editorReady = static_cast<bool>(GetRecordWindowClasses().recordView);
    facts.busy = m_doc.IsDatabaseBusy();
    // The intersection covers the whole list, so it is computed only on request; updates for other
    // commands skip the cost.
    if (withMarks)
        facts.markedInList = m_list.GetListSet().Intersection(m_doc.GetMarkedRecords()).Count() > 0;
    return facts;
}

void DBRecordListCommands::RegisterCommands()
{
    // One update rule for every command: the enable table, plus the check marks of the order.
    const auto update = [this](CCmdUI& ui) {
        ui.Enable(IsRecordListCommandEnabled(ui.m_nID, GetFacts(IsMarkedMove(ui.m_nID))));
        // A sort command's id is ID_SORT_FIRST plus the order number, so order 2 checks the item
        // ID_SORT_FIRST + 2. The ids must stay consecutive.
        if (ui.m_nID >= ID_SORT_FIRST && ui.m_nID <= ID_SORT_LAST)
            ui.SetCheck(m_list.GetSortOrder() == ui.m_nID - ID_SORT_FIRST ? 1 : 0);
        else if (ui.m_nID == ID_SORT_ASCENDING || ui.m_nID == ID_SORT_DESCENDING)
            ui.SetCheck(m_list.IsAscending() == (ui.m_nID == ID_SORT_ASCENDING) ? 1 : 0);
    };
    // Wraps an action so that the enable rule is tested again with fresh facts at the moment it
    // runs, as the last menu update may be out of date. Id and action are captured by value
    // because the wrapper outlives this function.
    const auto guarded = [this](unsigned id, auto action) {
        return [this, id, action] {
            if (IsRecordListCommandEnabled(id, GetFacts(IsMarkedMove(id))))
                action();
        };
    };

    // The sort commands need no guard: the table enables them whatever the facts are.
    OnCommandRange(ID_SORT_FIRST, ID_SORT_LAST,
                   [this](unsigned id) { ChooseSortOrder(id - ID_SORT_FIRST); });
    OnCommand(ID_SORT_ASCENDING, [this] { SetDirection(true); });
    OnCommand(ID_SORT_DESCENDING, [this] { SetDirection(false); });
    OnCommand(ID_MARK_HIGHLIGHTED, guarded(ID_MARK_HIGHLIGHTED, [this] { MarkHighlighted(); }));
    OnCommand(ID_UNMARK_HIGHLIGHTED,
              guarded(ID_UNMARK_HIGHLIGHTED, [this] { UnmarkHighlighted(); }));
    OnCommand(ID_TOGGLE_SELECTED_MARKS,
              guarded(ID_TOGGLE_SELECTED_MARKS, [this] { ToggleSelectedMarks(); }));
    OnCommand(ID_MARK_LIST, guarded(ID_MARK_LIST, [this] { MarkList(); }));
    OnCommand(ID_EDIT_SELECT_ALL, guarded(ID_EDIT_SELECT_ALL, [this] { m_list.SelectAll(); }));
    OnCommand(ID_EDIT_RECORD, guarded(ID_EDIT_RECORD, [this] { EditRecord(); }));
    OnCommand(ID_DELETE_RECORD, guarded(ID_DELETE_RECORD, [this] { DeleteHighlighted(); }));
    OnCommand(ID_EDIT_CLEAR, guarded(ID_EDIT_CLEAR, [this] { DeleteHighlighted(); }));
    OnCommand(ID_OPEN_FILE_URL, guarded(ID_OPEN_FILE_URL, [this] { OpenFileOrUrl(); }));
    OnCommand(ID_FIND_RECORD, guarded(ID_FIND_RECORD, [this] { m_list.GoTo(); }));
    // Registered without the guard, because the id may change with Ctrl and Navigate() tests the
    // translated one. The range relies on the move ids lying between these two.
    OnCommandRange(ID_FIRST_RECORD, ID_PREVIOUS_MARKED, [this](unsigned id) { Navigate(id); });

    for (unsigned id = ID_SORT_FIRST; id <= ID_SORT_LAST; ++id)
        OnUpdateCommand(id, update);
    for (unsigned id :
         {ID_SORT_ASCENDING, ID_SORT_DESCENDING, ID_MARK_HIGHLIGHTED, ID_UNMARK_HIGHLIGHTED,
          ID_TOGGLE_SELECTED_MARKS, ID_MARK_LIST, ID_EDIT_SELECT_ALL, ID_EDIT_RECORD,
          ID_DELETE_RECORD, ID_EDIT_CLEAR, ID_OPEN_FILE_URL, ID_FIND_RECORD})
        OnUpdateCommand(id, update);
    for (unsigned id = ID_FIRST_RECORD; id <= ID_PREVIOUS_MARKED; ++id)
        OnUpdateCommand(id, update);

    OnUpdateCommand(ID_PANE_SORT_ORDER, [this](CCmdUI& ui) {
        ui.Enable(true);
        ui.SetText(SortPaneText());
    });
    for (unsigned pane : {ID_PANE_MARKED_COUNT, ID_PANE_LIST_COUNT, ID_PANE_DATABASE_COUNT})
        OnUpdateCommand(pane, [this](CCmdUI& ui) {
            // One handler serves the three panes; the id in the update object selects the count.
            ui.Enable(true);
            ui.SetText(CountPaneText(ui.m_nID));
        });
}

bool DBRecordListCommands::ChooseSortOrder(unsigned order)
{
    const CWaitCursor wait;
    // The index comes first: if it cannot be prepared, both the list and the document keep their
    // present order.
    if (!m_doc.Sorts().PrepareSortIndex(order, m_list.GetListSet()))
        return false;
    m_list.SetOrder(order, m_list.IsAscending());
    m_doc.Sorts().SetCurrentSortOrder(order);
    return true;
}

void DBRecordListCommands::SetDirection(bool ascending)
{
    // The order stays the same, so no sort index is prepared here. The document is told as well,
    // to keep its current direction in step with the list.
    m_list.SetOrder(m_list.GetSortOrder(), ascending);
    m_doc.Sorts().SetCurrentSortDirection(ascending);
}

void DBRecordListCommands::MarkHighlighted()
{
    m_doc.Records().MarkRecords(m_list.GetSelection());
}

void DBRecordListCommands::UnmarkHighlighted()
{
    m_doc.Records().UnmarkRecords(m_list.GetSelection());
}

// Marks everything highlighted unless all of it is marked already. With 5 highlighted and 3 of
// them marked, 3 < 5 marks all five; the next call finds 5 of 5 and unmarks them.
void DBRecordListCommands::ToggleSelectedMarks()
{
    const RecordSet& marked = m_doc.GetMarkedRecords();
    const RecordSet& selection = m_list.GetSelection();
    if (marked.Intersection(selection).Count() < selection.Count())
        MarkHighlighted();
    else
        UnmarkHighlighted();
}

void DBRecordListCommands::MarkList()
{
    m_doc.Records().MarkRecords(m_list.GetListSet());
}

bool DBRecordListCommands::DeleteHighlighted()
{
    // The selection changes as records go: the deletion works on a copy.
    const RecordSet selection(m_list.GetSelection());
    // Cancel is the default button, so a stray Enter deletes nothing. Cancelling returns false.
    if (DoMessageBox(
            StringTableToUtf8(FormatCountMessage(IDS_DELETE_HIGHLIGHTED, selection.Count())),
            MB_OKCANCEL | MB_ICONQUESTION | MB_DEFBUTTON2, ID_DELETE_RECORD) != IDOK)
        return false;
    return m_doc.Records().DeleteRecords(selection, IDS_DELETING_HIGHLIGHTED);
}

bool DBRecordListCommands::EditRecord()
{
    // Copied so that the walk below keeps its members even if opening windows changes the
    // highlighting.
    const RecordSet selection(m_list.GetSelection());
    const int32_t count = selection.Count();
    if (count == 0)
        return false;
    // Each highlighted record in a window of its own; many windows only when asked for.
    if (count > kEditWindowsUnasked &&
        MessageBoxById(IDS_OPEN_MANY_RECORDS, {TextArg(std::to_string(count))},
                       MB_OKCANCEL | MB_ICONQUESTION | MB_DEFBUTTON2) != IDOK)
        return false;
    const CWaitCursor wait;
    const RecordSet records(m_list.GetListSet());
    DBRecord* first = nullptr;
    // The record window steps through the list in the list's sort order.
    for (int32_t number = selection.NextMember(-1); number >= 0;
         number = selection.NextMember(number)) {
        DBRecord* opened = m_doc.GetRecordTemplate().OpenRecordWindow(
            number, true, nullptr, &records, static_cast<int32_t>(m_list.GetSortOrder()));
        // One failure ends the walk, but windows already opened stay open and the result is still
        // true; only a failure on the first record returns false.
        if (!opened)
            break;
        if (!first)
            first = opened;
    }
    // The lowest highlighted record in front, as when one is opened.
    if (first && count > 1)
        m_doc.GetRecordTemplate().OpenRecordWindow(first->GetRecordNumber(), true, nullptr,
                                                   &records,
                                                   static_cast<int32_t>(m_list.GetSortOrder()));
    return first != nullptr;
}

bool DBRecordListCommands::OpenFileOrUrl()
{
    const int32_t number = m_list.GetSelection().NextMember(-1);
    // The command's guard lets exactly one record through, but a direct call may come with an
    // empty selection.
    if (number < 0)
        return false;
    std::string text;
    {
        // The inner block ends the wait cursor before the address is opened. The text is copied
        // out of the callback, since the record is meant to be used only while it runs.
        const CWaitCursor wait;
        if (!WithOpenRecord(m_doc, number, true, [&](DBRecord& record) {
                text = StoredToUtf8(record.GetField(kUrlFieldCode).GetText());
            }))
            return false;
    }
    return OpenRecordAddress(text, m_doc.GetDataFilePath().parent_path(), m_launch);
}

void DBRecordListCommands::Navigate(unsigned id)
{
    // Ctrl is read once, here, so the rule tested and the move made belong to the same id.
    const unsigned move = MoveOf(id, m_list.IsCtrlHeld());
    if (!IsRecordListCommandEnabled(move, GetFacts(IsMarkedMove(move))))
        return;
    const int32_t current = m_list.GetCurrentRow();
    // Stays -1 when the id is not a move, which the range test at the end treats as nowhere to go.
    int32_t row = -1;
    switch (move) {
    case ID_FIRST_RECORD:
        row = 0;
        break;
    case ID_LAST_RECORD:
        row = m_list.GetRowCount() - 1;
        break;
    case ID_NEXT_RECORD:
        row = current + 1;
        break;
    case ID_PREVIOUS_RECORD:
        row = current - 1;
        break;
    case ID_FIRST_MARKED:
        row = m_list.FindMarkedRow(MarkedStep::first);
        break;
    case ID_LAST_MARKED:
        row = m_list.FindMarkedRow(MarkedStep::last);
        break;
    case ID_NEXT_MARKED:
        row = m_list.FindMarkedRow(MarkedStep::next);
        break;
    case ID_PREVIOUS_MARKED:
        row = m_list.FindMarkedRow(MarkedStep::previous);
        break;
    default:
        break;
    }
    // Guards the computed and the searched rows alike: with 5 rows only 0 to 4 are accepted, and
    // otherwise the current row stays.
    if (row >= 0 && row < m_list.GetRowCount())
        m_list.MoveToRow(row);
}

std::string DBRecordListCommands::SortPaneText() const
{
    // Without an open database the pane is blank, and the document is not asked for a sort
    // specification.
    if (!m_doc.IsDatabaseOpen())
        return {};
    return FormatSortSpec(m_doc.GetSortSpec(m_list.GetSortOrder())) +
           LoadResourceString(m_list.IsAscending() ? IDS_SORT_ASCENDING : IDS_SORT_DESCENDING);
}

std::string DBRecordListCommands::CountPaneText(unsigned paneId) const
{
    // An id that matches none of the panes below is shown with a count of 0.
    long count = 0;
    if (paneId == ID_PANE_LIST_COUNT)
        count = m_list.GetRowCount();
    else if (paneId == ID_PANE_MARKED_COUNT)
        count = m_doc.GetMarkedRecords().Count();
    else if (paneId == ID_PANE_DATABASE_COUNT)
        count = m_doc.GetAllRecords().Count();
    return FormatPaneCount(paneId, count);
}

} // namespace qx
