#include "app/database_window/record_list_view_ui.h"

#include <wx/menu.h>
#include <wx/sizer.h>
#include <wx/utils.h>

#include "app/database_window/database_window_ids.h"
#include "app/database_window/go_to_record_dialog_ui.h"
#include "app/database_window/group_commands.h"
#include "app/database_window/record_preview_view_ui.h"
#include "app/database_window/record_transfer_ui.h"
#include "database/db_document.h"
#include "database/lists/record_list_layout.h"
#include "exchange/delimited/delimited_export.h"
#include "foundation/messages/error_reports.h"
#include "foundation/messages/messages.h"
#include "foundation/settings_table.h"
#include "foundation/text/text_edge.h"
#include "foundation/text/text_edge_ui.h"
#include "foundation/views/pane_splitter_ui.h"
#include "platform/docview/frame.h"
#include "resources/command_ids.h"

namespace qx {

DBRecordListView::DBRecordListView(wxWindow* parent, DBDocument& doc, wxWindowID id)
    : wxPanel(parent, id, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxBORDER_NONE),
      m_doc(doc), m_commands(doc, *this, &LaunchOpener), m_output(doc, m_list, this),
      m_groupCommands(doc, *this, this,
                      {[this](const RecordSet& records) {
                           if (!PutRecordsOnClipboard(m_doc.GetPathName(), records))
                               wxBell();
                       },
                       &ClipboardHoldsRecords, [this] { PasteRecords(); }})
{
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    GridListWindow* window = m_list.Create(this, doc);
    sizer->Add(window, 1, wxEXPAND);
    SetSizer(sizer);
    BindListEvents();
    // Drops land on the rows, the grid child of the list window.
    m_list.GridWindow()->SetDropTarget(new RecordListDropTarget(*this));
    RegisterPreviewCommands();
    // The list with the focus makes this the frame's active view.
    Bind(wxEVT_CHILD_FOCUS, [this](wxChildFocusEvent& event) {
        if (CFrame* frame = GetParentFrame())
            frame->SetActiveView(this);
        event.Skip();
    });
}

DBRecordListView::~DBRecordListView() = default;

void DBRecordListView::BindListEvents()
{
    RecordListEvents& events = m_list.Events();
    events.editRecord = [this] { OnCmdMsg(ID_EDIT_RECORD, nullptr); };
    events.deleteRecord = [this] { OnCmdMsg(ID_DELETE_RECORD, nullptr); };
    events.goTo = [this](const std::string& text) { RunGoTo(text); };
    events.orderChosen = [this](unsigned order) {
        m_doc.GetDatabase().GetNumbering().currentSortIndex = static_cast<uint16_t>(order);
        m_doc.GetDatabase().GetNumbering().ascending = m_list.IsAscending() ? 1 : 0;
    };
    events.contextMenu = [this](const wxPoint& point) { ShowContextMenu(point); };
    events.beginDrag = [this] { return BeginDrag(); };
}

bool DBRecordListView::BeginDrag()
{
    // A press with a modifier selects as usual.
    if (wxGetKeyState(WXK_SHIFT) || wxGetKeyState(WXK_CONTROL) || wxGetKeyState(WXK_ALT))
        return false;
    if (GetSelection().Count() == 0 || !m_doc.GetDatabase().IsOpen())
        return false;
    return DragRecords(m_list.Window(), m_dragIdentity, m_doc.GetPathName(),
                       RecordSet(GetSelection()), m_doc.GetDatabase().IsWritable());
}

bool DBRecordListView::CanReceiveRecords() const
{
    DBDatabase& db = m_doc.GetDatabase();
    return GetDocument() && db.IsOpen() && db.IsWritable();
}

bool DBRecordListView::DropRecords(const RecordTransferData& data)
{
    if (!CanReceiveRecords())
        return false;
    return DropRecordsInto(m_doc, data, m_doc.GetDatabase().GetMarkedRecords());
}

void DBRecordListView::PasteRecords()
{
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
    const DataHeaderNumbering& numbering = m_doc.GetDatabase().GetNumbering();
    m_list.Model().SetOrder(numbering.currentSortIndex, numbering.ascending != 0);
    if (m_shownSet)
        m_list.ShowSet(*m_shownSet);
}

void DBRecordListView::OnUpdate(CView*, uint32_t hint, CObject* object)
{
    switch (hint) {
    case kHintRecordsChanged:
        if (m_shownSet)
            m_list.RebuildFromSet(*m_shownSet);
        break;
    case kHintMarkedSetChanged:
        m_list.RepaintMarks();
        break;
    case kHintSortIndexesChanged:
        if (!m_doc.IsSortIndexReady(m_list.GetOrder(), GetListSet()))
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
    if (m_doc.GetDatabase().IsOpen())
        ApplyDocumentLayout();
    if (settings::ShowPreviewPane.Get() == 0)
        return;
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
    if (m_preview)
        settings::FirstRowHeight.Set(UpperRowHeight());
    DBDatabase& db = m_doc.GetDatabase();
    if (!db.IsOpen() || !db.CanEdit())
        return;
    RecordListLayout layout = GetRecordListLayout(m_doc);
    m_list.ReadColumnWidths(layout);
    if (!(layout == GetRecordListLayout(m_doc)))
        SetRecordListLayout(m_doc, layout);
}

void DBRecordListView::ReleaseDocument()
{
    if (m_preview)
        m_preview->ReleaseDocument();
    m_list.Model().SetDocument(nullptr);
    m_list.ShowSet(RecordSet()); // without a document no sorted list is taken
}

bool DBRecordListView::OnCmdMsg(unsigned id, CCmdUI* update, bool probe)
{
    if (!GetDocument())
        return false; // detached while its window goes
    return m_commands.OnCmdMsg(id, update, probe) || m_output.OnCmdMsg(id, update, probe) ||
           m_groupCommands.OnCmdMsg(id, update, probe) || CView::OnCmdMsg(id, update, probe);
}

void DBRecordListView::RegisterPreviewCommands()
{
    OnCommand(ID_PREVIEW_PANE, [this] {
        if (m_preview)
            settings::FirstRowHeight.Set(UpperRowHeight());
        TogglePreviewPane();
        settings::ShowPreviewPane.Set(m_preview ? 1 : 0);
        m_doc.BroadcastUpdate(this, kHintPreviewPaneShown, GetParentFrame());
    });
    OnUpdateCommand(ID_PREVIEW_PANE, [this](CCmdUI& ui) {
        ui.Enable(true);
        ui.SetCheck(m_preview ? 1 : 0);
    });
    OnCommand(ID_CREATE_PREVIEW_PANE, [this] { TogglePreviewPane(); });
}

void DBRecordListView::TogglePreviewPane()
{
    if (m_preview)
        ClosePreviewPane();
    else
        CreatePreviewPane();
}

bool DBRecordListView::CreatePreviewPane()
{
    CFrame* frame = GetParentFrame();
    if (!frame || !m_doc.GetDatabase().IsOpen())
        return false;
    auto* pane = new DBRecordPreviewView(this, m_doc);
    const bool below = settings::PreviewPanePosition.Get() != 0;
    wxWindow* list = m_list.Window();
    if (!(below ? SplitIntoRowsNewBelow(list, pane) : SplitIntoRowsNewAbove(list, pane))) {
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
    SetUpperRowHeight(height < stored - 2 ? std::max(height / 2 - 2, 0) : stored);
    pane->Show();
    return true;
}

void DBRecordListView::ClosePreviewPane()
{
    DBRecordPreviewView* pane = m_preview;
    m_preview = nullptr;
    if (CFrame* frame = GetParentFrame(); frame && frame->GetActiveView() == pane)
        frame->SetActiveView(this);
    if (RemoveSplitterPane(pane))
        pane->Destroy();
    Layout();
}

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
    request.text = StoredToUtf8(text);
    request.order = m_list.GetOrder();
    if (RunGoToRecordDialog(this, m_doc, request))
        m_list.GoTo(Utf8ToStored(request.text), request.order);
}

void DBRecordListView::ShowContextMenu(const wxPoint& point)
{
    const auto item = [](wxMenu& menu, unsigned id, const char* text,
                         wxItemKind kind = wxITEM_NORMAL) {
        menu.Append(WxIdOfCommand(id), wxString::FromUTF8(text), wxString(), kind);
    };
    wxMenu menu;
    AppendOwnMenuItems(menu);
    if (menu.GetMenuItemCount() > 0)
        menu.AppendSeparator();
    auto* sort = new wxMenu;
    const char* const orders[] = {"&Record ID",
                                  "&Author/Title/Date",
                                  "A&uthor/Date/Title",
                                  "Aut&hor-Title/Title/Date",
                                  "&Title/Date",
                                  "&Date/Author/Title",
                                  "Call &Number/Author/Title",
                                  "Custo&m"};
    for (unsigned n = 0; n < 8; ++n)
        item(*sort, ID_SORT_FIRST + n, orders[n], wxITEM_CHECK);
    sort->AppendSeparator();
    item(*sort, ID_SORT_ASCENDING, "A&scending", wxITEM_CHECK);
    item(*sort, ID_SORT_DESCENDING, "D&escending", wxITEM_CHECK);
    menu.AppendSubMenu(sort, "S&ort By");
    menu.AppendSeparator();
    item(menu, ID_MARK_HIGHLIGHTED, "&Mark Highlighted Records\tCtrl+M");
    item(menu, ID_UNMARK_HIGHLIGHTED, "&Unmark Highlighted Records\tCtrl+K");
    item(menu, ID_EDIT_SELECT_ALL, "Select A&ll\tCtrl+A");
    menu.AppendSeparator();
    item(menu, ID_EDIT_COPY, "&Copy\tCtrl+C");
    item(menu, ID_EDIT_PASTE, "&Paste\tCtrl+V");
    item(menu, ID_NEW_GROUP_FROM_SELECTION, "New Group...");
    item(menu, ID_ADD_TO_CHOSEN_GROUP, "&Groups...");
    menu.AppendSeparator();
    item(menu, ID_EDIT_RECORD, "&Edit Record\tEnter");
    item(menu, ID_DELETE_RECORD, "&Delete Record\tCtrl+D");
    item(menu, ID_OPEN_FILE_URL, "Open File/&URL\tCtrl+L");
    menu.AppendSeparator();
    item(menu, ID_EXPORT_MARKED_RECORDS, "&Export Marked Records...");
    menu.AppendSeparator();
    item(menu, ID_FIND_RECORD, "&Find...\tCtrl+R");
    auto* go = new wxMenu;
    item(*go, ID_FIRST_RECORD, "Fi&rst\tHome");
    item(*go, ID_PREVIOUS_RECORD, "&Previous\tUp");
    item(*go, ID_NEXT_RECORD, "&Next\tDown");
    item(*go, ID_LAST_RECORD, "&Last\tEnd");
    go->AppendSeparator();
    item(*go, ID_FIRST_MARKED, "Fir&st Marked\tCtrl+Home");
    item(*go, ID_PREVIOUS_MARKED, "Previous &Marked\tCtrl+Up");
    item(*go, ID_NEXT_MARKED, "Next Mar&ked\tCtrl+Down");
    item(*go, ID_LAST_MARKED, "Las&t Marked\tCtrl+End");
    menu.AppendSubMenu(go, "&Go To");
    PopupMenu(&menu, ScreenToClient(m_list.Window()->ClientToScreen(point)));
}

const RecordSet& DBRecordListView::GetListSet() const
{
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
    return -1;
}

void DBRecordListView::SelectAll()
{
    m_list.SelectAll();
}

bool DBRecordListView::IsCtrlHeld() const
{
    return wxGetKeyState(WXK_CONTROL);
}

} // namespace qx
