/*
 * Shows a set of database records in a grid, with an optional preview pane split above or below
 * it, and connects both to the document and the frame. Commands from menus, keys and list events
 * pass through OnCmdMsg to the command objects, which reach the list again through the
 * RecordListPort methods at the end. Document hints arrive in OnUpdate and repaint, rebuild or
 * rearrange the view. A list may be left unbuilt until its tab comes to the front, which
 * m_listWaiting records. Pane visibility, position and height live in program settings, whereas
 * columns and sort order are kept with the document.
 */
#include "app/database_window/record_list_view_ui.h"

#include <wx/menu.h>
#include <wx/sizer.h>
#include <wx/utils.h>

#include "app/database_window/database_frame_ui.h"
#include "app/database_window/database_window_ids.h"
#include "app/database_window/go_to_record_dialog_ui.h"
#include "app/database_window/group_commands.h"
#include "app/database_window/record_list_output_ui.h"
#include "app/database_window/record_preview_view_ui.h"
#include "app/database_window/record_transfer_ui.h"
#include "database/db_document.h"
#include "database/db_header.h"
#include "database/lists/record_list_layout.h"
#include "exchange/delimited/delimited_export.h"
#include "foundation/messages/error_reports.h"
#include "foundation/messages/messages.h"
#include "foundation/settings_table.h"
#include "foundation/text/text_edge.h"
#include "foundation/text/text_edge_ui.h"
#include "foundation/views/pane_splitter_ui.h"
#include "foundation/views/resource_menu_ui.h"
#include "platform/docview/cmd_target.h"
#include "platform/docview/frame.h"
#include "resources/command_ids.h"
#include "resources/menus.h"

namespace qx {

// The command objects receive this view as their port, and the clipboard actions capture `this`
// and run only when a command calls them, not during construction.
DBRecordListView::DBRecordListView(wxWindow* parent, DBDocument& doc, wxWindowID id)
    : wxPanel(parent, id, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxBORDER_NONE),
      m_doc(doc), m_commands(doc, *this, &LaunchOpener), m_output(doc, m_list, this),
      m_groupCommands(doc, *this, this,
                      {[this](const RecordSet& records) {
                           // The records for the lists, their references for other programs.
                           ClipboardBlocks formatted;
                           // When no formatted text can be made, null is passed in its place and
                           // the records themselves are still offered to the clipboard. The bell
                           // sounds only when that call fails.
                           const bool text = FormatRecordsForCopy(m_doc, records, formatted);
                           if (!PutRecordsOnClipboard(m_doc.GetPathName(), records,
                                                      text ? &formatted : nullptr))
                               wxBell();
                       },
                       &ClipboardHoldsRecords, [this] { PasteRecords(); }})
{
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    // The list control has to be created before the lines below, which use its grid window for
    // drops and keys.
    GridListWindow* window = m_list.Create(this, doc);
    sizer->Add(window, 1, wxEXPAND);
    SetSizer(sizer);
    BindListEvents();
    // Drops land on the rows, the grid child of the list window.
    m_list.GridWindow()->SetDropTarget(new RecordListDropTarget(*this));
    m_list.GridWindow()->Bind(wxEVT_KEY_DOWN, &DBRecordListView::OnListKey, this);
    RegisterPreviewCommands();
    // The list with the focus makes this the frame's active view.
    Bind(wxEVT_CHILD_FOCUS, [this](wxChildFocusEvent& event) {
        if (CFrame* frame = GetParentFrame())
            frame->SetActiveView(this);
        // Skipping lets the focus event continue to other handlers, so the panel's own focus
        // handling still sees it.
        event.Skip();
    });
}

DBRecordListView::~DBRecordListView() = default;

void DBRecordListView::BindListEvents()
{
    // Edit and delete go through OnCmdMsg rather than straight to a method, so they follow the
    // same routing as the menu commands, enable rules included.
    RecordListEvents& events = m_list.Events();
    events.editRecord = [this] { OnCmdMsg(ID_EDIT_RECORD, nullptr); };
    events.deleteRecord = [this] { OnCmdMsg(ID_DELETE_RECORD, nullptr); };
    events.goTo = [this](const std::string& text) { RunGoTo(text); };
    // Choosing an order in the list also makes it the database's current one. The direction is
    // read back from the list so that the two are stored as a pair.
    events.orderChosen = [this](unsigned order) {
        m_doc.Sorts().SetCurrentSortOrder(order);
        m_doc.Sorts().SetCurrentSortDirection(m_list.IsAscending());
    };
    events.contextMenu = [this](const wxPoint& point) { ShowContextMenu(point); };
    // The empty part of the list (all of an empty one) and the menu key: the same menu, at
    // the pointer or near the top of the list.
    m_list.Window()->Bind(wxEVT_CONTEXT_MENU, [this](wxContextMenuEvent& event) {
        const wxPoint screen = event.GetPosition();
        // A context menu event raised by the keyboard carries wxDefaultPosition instead of a
        // pointer position. The menu then opens at (5, 5) in the list's window.
        ShowContextMenu(screen == wxDefaultPosition ? wxPoint(5, 5)
                                                    : m_list.Window()->ScreenToClient(screen));
    });
    events.beginDrag = [this] { return BeginDrag(); };
}

bool DBRecordListView::BeginDrag()
{
    // A press with a modifier selects as usual.
    if (wxGetKeyState(WXK_SHIFT) || wxGetKeyState(WXK_CONTROL) || wxGetKeyState(WXK_ALT))
        return false;
    // Returning false tells the list that no drag was started.
    if (GetSelection().Count() == 0 || !m_doc.IsDatabaseOpen())
        return false;
    // The drag gets its own copy of the selection, so a change of highlighting while it runs
    // cannot alter what is dragged.
    return DragRecords(m_list.Window(), m_dragIdentity, m_doc.GetPathName(),
                       RecordSet(GetSelection()), m_doc.IsDatabaseWritable());
}

bool DBRecordListView::CanReceiveRecords() const
{
    // The document pointer is tested first because the view can be detached from its document
    // while its window is closing.
    return GetDocument() && m_doc.IsDatabaseWritable();
}

bool DBRecordListView::DropRecords(const RecordTransferData& data)
{
    // Checked here as well as by callers, since a paste also arrives through this method.
    if (!CanReceiveRecords())
        return false;
    return DropRecordsInto(m_doc, data);
}

void DBRecordListView::PasteRecords()
{
    // Reading the clipboard or adding the records may throw. The exception is reported here so
    // that it does not escape into the command dispatch. An empty optional means there is nothing
    // to paste, and nothing is said.
    try {
        if (const std::optional<RecordTransferData> data = ReadClipboardRecords())
            DropRecords(*data);
    } catch (const std::exception& e) {
        ReportException(e);
    }
}

void DBRecordListView::ApplyDocumentLayout()
{
    m_list.ApplyLayout(GetRecordListLayout(m_doc));
}

void DBRecordListView::OnInitialUpdate()
{
    ApplyDocumentLayout();
    const DataHeaderNumbering& numbering = m_doc.GetNumbering();
    // The order goes to the model before a set is shown, so the first display already has the
    // stored order and direction.
    m_list.Model().SetOrder(numbering.currentSortIndex, numbering.ascending != 0);
    // A list marked to build when shown is put off while its tab is behind. OnTabActivated shows
    // the set later and clears the flag.
    if (m_shownSet && m_buildWhenShown && !m_inFront)
        m_listWaiting = true;
    else if (m_shownSet)
        m_list.ShowSet(*m_shownSet);
    // A list made once its window stands (its tab's views made when first needed) has the
    // preview pane the window's other lists were given.
    if (auto* frame = dynamic_cast<DBDatabaseFrame*>(GetParentFrame());
        frame && frame->IsContentMade() && !m_preview && settings::ShowPreviewPane.Get() != 0)
        CreatePreviewPane();
}

void DBRecordListView::OnUpdate(CView*, uint32_t hint, CObject* object)
{
    switch (hint) {
    case kHintRecordsChanged:
        // A waiting list is skipped because it has not been built yet; OnTabActivated will show
        // m_shownSet as it stands by then.
        if (m_shownSet && !m_listWaiting)
            m_list.RebuildFromSet(*m_shownSet);
        break;
    case kHintMarkedSetChanged:
        m_list.RepaintMarks();
        break;
    case kHintRecordListFontChanged:
        if (m_doc.IsDatabaseOpen())
            ApplyDocumentLayout(); // the font comes with the columns
        break;
    case kHintSortIndexesChanged:
        // If the index for the shown order is no longer ready, the list falls back to order 0,
        // ascending; otherwise a repaint is enough.
        if (!m_doc.Sorts().IsSortIndexReady(m_list.GetOrder(), GetListSet()))
            m_list.SetOrder(0, true);
        else
            m_list.Refresh();
        break;
    case kHintPreviewPaneShown:
        // The other lists of this window follow; posted, as the sender may be in a command.
        if (object == GetParentFrame() &&
            (settings::ShowPreviewPane.Get() != 0) != (m_preview != nullptr))
            CallAfter([this] { TogglePreviewPane(); });
        break;
    case kHintPreviewPaneMoved:
        if (m_preview && object == GetParentFrame())
            CallAfter([this] {
                TogglePreviewPane();
                TogglePreviewPane();
            });
        break;
    default:
        break;
    }
}

void DBRecordListView::OnTabActivated()
{
    m_inFront = true;
    if (m_doc.IsDatabaseOpen())
        ApplyDocumentLayout();
    // The flag is cleared before the set is shown, so the deferred build happens once and later
    // kHintRecordsChanged hints rebuild the list again.
    if (m_listWaiting) {
        m_listWaiting = false;
        if (m_shownSet)
            m_list.ShowSet(*m_shownSet);
    }
    if (settings::ShowPreviewPane.Get() == 0)
        return;
    // The pane is tested again when the posted call runs, because another command or hint may have
    // created it in between, and a toggle would then close it.
    if (!m_preview)
        CallAfter([this] {
            if (!m_preview)
                TogglePreviewPane();
        });
    else
        SetUpperRowHeight(settings::FirstRowHeight.Get());
}

void DBRecordListView::OnTabDeactivated()
{
    m_inFront = false;
    // The height is saved as this tab goes behind, so that the next list to come forward can take
    // it over in OnTabActivated.
    if (m_preview)
        settings::FirstRowHeight.Set(UpperRowHeight());
    if (!m_doc.CanEditRecords())
        return;
    // The current column widths are read over the stored layout and written back only if something
    // differs, so merely switching tabs does not change the document's layout.
    RecordListLayout layout = GetRecordListLayout(m_doc);
    m_list.ReadColumnWidths(layout);
    if (!(layout == GetRecordListLayout(m_doc)))
        SetRecordListLayout(m_doc, layout);
}

void DBRecordListView::ReleaseDocument()
{
    // The preview lets go of the document first, then the list's model, and only then is the list
    // emptied.
    if (m_preview)
        m_preview->ReleaseDocument();
    m_list.Model().SetDocument(nullptr);
    m_list.ShowSet(RecordSet()); // without a document no sorted list is taken
    m_listWaiting = false;
}

bool DBRecordListView::OnCmdMsg(unsigned id, CCmdUI* update, bool probe)
{
    if (!GetDocument())
        return false; // detached while its window goes
    // The first handler that returns true ends the chain. A command registered in two of these
    // objects is therefore answered by the earlier one, and the base class comes last.
    return m_commands.OnCmdMsg(id, update, probe) || m_output.OnCmdMsg(id, update, probe) ||
           m_groupCommands.OnCmdMsg(id, update, probe) || CView::OnCmdMsg(id, update, probe);
}

void DBRecordListView::RegisterPreviewCommands()
{
    OnCommand(ID_PREVIEW_PANE, [this] {
        // Saved before the toggle, because closing the pane removes the splitter the height is
        // read from.
        if (m_preview)
            settings::FirstRowHeight.Set(UpperRowHeight());
        TogglePreviewPane();
        // Stored from the actual result: if the pane could not be created, m_preview is still null
        // and the setting becomes 0.
        settings::ShowPreviewPane.Set(m_preview ? 1 : 0);
        m_doc.BroadcastUpdate(this, kHintPreviewPaneShown, GetParentFrame());
    });
    OnUpdateCommand(ID_PREVIEW_PANE, [this](CCmdUI& ui) {
        ui.Enable(true);
        ui.SetCheck(m_preview ? 1 : 0);
    });
    // Unlike ID_PREVIEW_PANE, this changes only this view: no setting is stored and no hint is
    // sent.
    OnCommand(ID_CREATE_PREVIEW_PANE, [this] { TogglePreviewPane(); });
    OnCommand(ID_CONFIGURE_RECORD_LIST, [this] { ConfigureList(0); });
    OnCommand(ID_CONFIGURE_PREVIEW_PANE, [this] { ConfigureList(1); });
}

void DBRecordListView::TogglePreviewPane()
{
    if (m_preview)
        ClosePreviewPane();
    else
        CreatePreviewPane();
}

// Returns false with m_preview unchanged when there is no frame, the database is closed or the
// split fails.
bool DBRecordListView::CreatePreviewPane()
{
    CFrame* frame = GetParentFrame();
    if (!frame || !m_doc.IsDatabaseOpen())
        return false;
    auto* pane = new DBRecordPreviewView(this, m_doc);
    const bool below = settings::PreviewPanePosition.Get() != 0;
    wxWindow* list = m_list.Window();
    if (!(below ? SplitIntoRowsNewBelow(list, pane) : SplitIntoRowsNewAbove(list, pane))) {
        // After a failed split the pane belongs to no splitter, so it is destroyed here before it
        // has been attached to the frame.
        pane->Destroy();
        return false;
    }
    frame->AttachView(pane, m_doc);
    pane->SetFollowedList(&m_list);
    m_preview = pane;
    // The splitter is sized first: a sash set on an empty splitter would be clamped to it.
    Layout();
    // The stored height, unless the list is too low for it: then half of what there is.
    const int stored = settings::FirstRowHeight.Get();
    const int height = GetClientSize().GetHeight();
    // With 200 stored and a client height of 150, 150 < 198 holds and the row gets 150 / 2 - 2 =
    // 73. With a client height of 300 it gets the stored 200. The max keeps a very low window from
    // giving a negative height.
    SetUpperRowHeight(height < stored - 2 ? std::max(height / 2 - 2, 0) : stored);
    pane->Show();
    return true;
}

void DBRecordListView::ClosePreviewPane()
{
    DBRecordPreviewView* pane = m_preview;
    // Cleared before the pane is taken apart, so code that runs during the closing already sees a
    // view without a preview.
    m_preview = nullptr;
    // If the pane is the frame's active view, this view takes its place, so the frame is not left
    // pointing at a destroyed window.
    if (CFrame* frame = GetParentFrame(); frame && frame->GetActiveView() == pane)
        frame->SetActiveView(this);
    if (RemoveSplitterPane(pane))
        pane->Destroy();
    Layout();
}

// Answers -1 when there is no pane or its parent is not a splitter. The sash position is the
// height of the upper row, whichever of list and preview is there.
int DBRecordListView::UpperRowHeight() const
{
    const auto* splitter =
        m_preview ? dynamic_cast<PaneSplitter*>(m_preview->GetParent()) : nullptr;
    return splitter ? splitter->GetSashPosition() : -1;
}

void DBRecordListView::SetUpperRowHeight(int height)
{
    if (auto* splitter = m_preview ? dynamic_cast<PaneSplitter*>(m_preview->GetParent()) : nullptr)
        splitter->SetSashPosition(height);
}

void DBRecordListView::RunGoTo(const std::string& text)
{
    if (GetRowCount() == 0)
        return;
    GoToRecordRequest request;
    // Stored text becomes UTF-8 for the dialog and is converted back for the search. The request
    // is read again afterwards, so the list goes by the text and order it holds once the dialog is
    // accepted.
    request.text = StoredToUtf8(text);
    request.order = m_list.GetOrder();
    if (RunGoToRecordDialog(this, m_doc, request))
        m_list.GoTo(Utf8ToStored(request.text), request.order);
}

std::unique_ptr<wxMenu> DBRecordListView::MakeContextMenu()
{
    std::unique_ptr<wxMenu> menu = MakeResourcePopupMenu(IDM_RECORD_LIST_CONTEXT);
    wxMenu own;
    AppendOwnMenuItems(own);
    if (own.GetMenuItemCount() > 0) {
        menu->PrependSeparator();
        // Items are taken from the end and each is put at the front, which keeps their order: own
        // items A and B give A, B, separator, then the resource menu. Remove hands over the item,
        // so the temporary menu no longer deletes it.
        for (size_t i = own.GetMenuItemCount(); i-- > 0;)
            menu->Prepend(own.Remove(own.FindItemByPosition(i)));
    }
    return menu;
}

void DBRecordListView::OnListKey(wxKeyEvent& event)
{
    const int key = event.GetKeyCode();
    const int modifiers = event.GetModifiers();
    unsigned id = 0;
    // The modifiers are compared for equality, so Ctrl+Shift+C does not count as Copy and goes on
    // to the grid.
    if ((modifiers == wxMOD_CONTROL && key == 'C') ||
        (modifiers == wxMOD_CONTROL && key == WXK_INSERT))
        id = ID_EDIT_COPY;
    else if ((modifiers == wxMOD_CONTROL && key == 'V') ||
             (modifiers == wxMOD_SHIFT && key == WXK_INSERT))
        id = ID_EDIT_PASTE;
    CFrame* frame = GetParentFrame();
    if (id == 0 || !frame) {
        event.Skip();
        return;
    }
    // The frame is asked for the command's state first, so the keys obey the same enable rules as
    // the menu. A disabled command sounds the bell, and in either case the key is not passed on to
    // the grid.
    CCmdUI state(id);
    state.DoUpdate(*frame);
    if (state.m_bEnabled)
        frame->OnCmdMsg(id, nullptr);
    else
        wxBell();
}

void DBRecordListView::ShowContextMenu(const wxPoint& point)
{
    const std::unique_ptr<wxMenu> menu = MakeContextMenu();
    // `point` is relative to the list's window, while PopupMenu expects coordinates of this panel,
    // hence the way through screen coordinates. PopupMenu returns once the menu is dismissed, so
    // the local owner keeps it alive long enough.
    PopupMenu(menu.get(), ScreenToClient(m_list.Window()->ClientToScreen(point)));
}

const RecordSet& DBRecordListView::GetListSet() const
{
    // The const_cast lets this const accessor call Model(); the set is only read through it.
    return const_cast<CRecordListBox&>(m_list).Model().ListSet();
}

const RecordSet& DBRecordListView::GetSelection() const
{
    return m_list.GetSelection();
}

int32_t DBRecordListView::GetRowCount() const
{
    return const_cast<CRecordListBox&>(m_list).Model().RowCount();
}

int32_t DBRecordListView::GetCurrentRow() const
{
    // An empty list answers -1 whatever row the control reports, as the port requires when no row
    // is current.
    return GetRowCount() > 0 ? m_list.GetCurrentRow() : -1;
}

unsigned DBRecordListView::GetSortOrder() const
{
    return m_list.GetOrder();
}

bool DBRecordListView::IsAscending() const
{
    return m_list.IsAscending();
}

void DBRecordListView::SetOrder(unsigned order, bool ascending)
{
    m_list.SetOrder(order, ascending);
}

void DBRecordListView::MoveToRow(int32_t row)
{
    m_list.MoveToRow(row);
}

int32_t DBRecordListView::FindMarkedRow(MarkedStep step)
{
    switch (step) {
    case MarkedStep::first:
        return m_list.FirstMarkedRow();
    case MarkedStep::last:
        return m_list.LastMarkedRow();
    case MarkedStep::next:
        return m_list.NextMarkedRow();
    case MarkedStep::previous:
        return m_list.PreviousMarkedRow();
    }
    // Reached only for a value outside the enumeration; it gives the same answer as finding no
    // marked row.
    return -1;
}

void DBRecordListView::SelectAll()
{
    m_list.SelectAll();
}

bool DBRecordListView::IsCtrlHeld() const
{
    // Reads the key's state at the moment of the call, not as it was when the command was issued.
    return wxGetKeyState(WXK_CONTROL);
}

} // namespace qx
