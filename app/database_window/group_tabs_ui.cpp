/*
 * Builds the two tab pages and connects their lists to the document. On the groups page the left
 * list sends the name of its current row to the record list, which keeps a handle and turns it
 * into a record set again before each use, since groups can be renamed, deleted or moved. Document
 * hints arrive at the views through OnUpdate(), where each decides whether to rebuild. Activating
 * a tab adds its views to the frame's command views and deactivating removes them, so the two must
 * stay paired. ReleaseDocument() cuts the lists off from the document's data.
 */
#include "app/database_window/group_tabs_ui.h"

#include <wx/menu.h>
#include <wx/sizer.h>
#include <wx/splitter.h>

#include "app/database_window/database_frame_ui.h"
#include "app/database_window/database_window_ids.h"
#include "database/db_document.h"
#include "foundation/settings_table.h"
#include "foundation/window/font_settings.h"
#include "platform/docview/doc_host.h"
#include "resources/command_ids.h"

namespace qx {

// --- DBGroupRecordListView

DBGroupRecordListView::DBGroupRecordListView(wxWindow* parent, DBDocument& doc)
    : DBRecordListView(parent, doc)
{
    RegisterGroupCommands();
}

// Turns the handle into a set and also points the base view at it, so some callers use it for that
// effect alone. When the group is gone, the base view's set becomes null too.
RecordSet* DBGroupRecordListView::Group()
{
    DBDocument& doc = GetDBDocument();
    RecordSet* group = m_group.Get(doc);
    SetRecordSet(group);
    return group;
}

// Only stores the name: call Group() afterwards to make the base view follow. With no groups the
// handle is left unchanged.
bool DBGroupRecordListView::HoldFirstGroup()
{
    const std::vector<std::string> names = GetDBDocument().Groups().GetGroupNames();
    if (names.empty())
        return false;
    m_group.SetName(names.front());
    return true;
}

void DBGroupRecordListView::ShowGroup(const std::string& name)
{
    m_group.SetName(name);
    if (RecordSet* group = Group())
        GetListBox().ShowSet(*group);
    else
        GetListBox().ShowSet(RecordSet());
}

void DBGroupRecordListView::RegisterGroupCommands()
{
    // The group commands act on a group with a name only; the list may be stale (another
    // window changed the group), so Remove takes members only.
    OnCommand(ID_REMOVE_FROM_GROUP, [this] {
        RecordSet* group = Group();
        if (!group || GetSelection().Count() == 0)
            return;
        // Works on a copy, so the set of records to remove stays fixed while the group and its
        // list change.
        const RecordSet selection(GetSelection());
        RemoveFromGroup(GetDBDocument(), *group, selection, this);
        // OnUpdate() passes over group changes sent by this view, so the command shows the result
        // itself.
        GetListBox().ShowSet(*group);
    });
    OnUpdateCommand(ID_REMOVE_FROM_GROUP,
                    [this](CCmdUI& ui) { ui.Enable(GetSelection().Count() > 0); });
    // After a rename or delete the group list's update handling shows the group now current;
    // without one, a renamed group stays shown under its new name.
    OnCommand(ID_RENAME_GROUP, [this] {
        // Say "A" becomes "B". If the update handling has already moved the handle to another
        // group, its name is no longer "A" and it is left alone; if it still says "A", it is set
        // to the renamed group.
        const std::string old = m_group.Name();
        if (RecordSet* group = Group();
            group && RenameGroupAsked(GetDBDocument(), *group, this) && m_group.Name() == old)
            m_group.Set(group);
    });
    OnCommand(ID_DELETE_GROUP, [this] {
        if (Group())
            DeleteGroupAsked(GetDBDocument(), m_group.Name(), this);
    });
}

void DBGroupRecordListView::OnInitialUpdate()
{
    if (!m_group.IsSet())
        HoldFirstGroup();
    // Called for its effect on the base view, which needs its set before the initial update below.
    Group();
    DBRecordListView::OnInitialUpdate();
}

void DBGroupRecordListView::OnUpdate(CView* sender, uint32_t hint, CObject* object)
{
    // The group may have gone or moved since the last hint: look it up before the base uses it.
    RecordSet* group = Group();
    if (!group && hint == kHintRecordsChanged)
        GetListBox().ShowSet(RecordSet());
    DBRecordListView::OnUpdate(sender, hint, object);
    // `group` is the result from before the base call, so this runs only when nothing was shown.
    // It takes the first group in the document's list, which need not be the one just created.
    if (hint == kHintGroupCreated && !group) {
        if (HoldFirstGroup())
            Group();
    } else if (hint == kHintGroupChanged && group && object == group && sender != this) {
        // The hint's object is compared by address, so changes to other groups do not rebuild this
        // list.
        GetListBox().RebuildFromSet(*group);
    }
}

bool DBGroupRecordListView::CanReceiveRecords() const
{
    // Being const, this cannot call Group() and tests only that a group is held. The group may be
    // gone by the time of the drop, so DropRecords() looks it up again.
    return m_group.IsSet() && DBRecordListView::CanReceiveRecords();
}

bool DBGroupRecordListView::DropRecords(const RecordTransferData& data)
{
    if (!Group())
        return false;
    const CWaitCursor wait;
    const bool dropped = DropRecordsIntoGroup(GetDBDocument(), m_group, data, this);
    // The group is looked up afresh after the drop instead of reusing an earlier pointer, and the
    // list is rebuilt even when the drop reports false.
    if (RecordSet* group = Group())
        GetListBox().RebuildFromSet(*group);
    return dropped;
}

void DBGroupRecordListView::AppendOwnMenuItems(wxMenu& menu)
{
    menu.Append(WxIdOfCommand(ID_REMOVE_FROM_GROUP), wxS("&Remove Record(s)"));
    menu.Append(WxIdOfCommand(ID_RENAME_GROUP), wxS("Rena&me..."));
    menu.Append(WxIdOfCommand(ID_DELETE_GROUP), wxS("&Delete"));
}

// --- DBGroupListView

DBGroupListView::DBGroupListView(wxWindow* parent, DBDocument& doc)
    : wxPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxBORDER_NONE),
      m_doc(doc)
{
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    GridListWindow* window =
        m_list.CreateListWindow(wxVSCROLL | wxBORDER_THEME, this, 0, 0, 200, 200);
    // Bound without a tree at first; OnInitialUpdate() supplies it, and until then OnUpdate() acts
    // only on font changes.
    m_list.Bind(window, nullptr, true);
    m_list.SetContextMenu([this](const wxPoint& point) {
        // This callback gives a point relative to the grid, while ShowContextMenu() takes screen
        // coordinates like those of the context menu events below.
        ShowContextMenu(m_list.GridWindow()->ClientToScreen(point));
    });
    sizer->Add(window, 1, wxEXPAND);
    SetSizer(sizer);
    Bind(
        wxEVT_LISTBOX, [this](wxCommandEvent&) { ShowCurrentGroup(); }, window->GetId());
    window->Bind(wxEVT_CONTEXT_MENU,
                 [this](wxContextMenuEvent& event) { ShowContextMenu(event.GetPosition()); });
    m_list.GridWindow()->Bind(wxEVT_CONTEXT_MENU, [this](wxContextMenuEvent& event) {
        ShowContextMenu(event.GetPosition());
    });
    Bind(wxEVT_CHILD_FOCUS, [this](wxChildFocusEvent& event) {
        if (CFrame* frame = GetParentFrame())
            frame->SetActiveView(this);
        // Skipping lets the panel's own focus handling run as well, which keyboard traversal
        // between children relies on.
        event.Skip();
    });
}

void DBGroupListView::ApplyFont()
{
    m_list.SetFont(MakeLogFont(settings::RecordListFontName.Get(),
                               settings::RecordListFontSize.Get(), false, false, false));
    // The row height follows the new font with 3 pixels to spare: a character height of 16 gives
    // rows of 19.
    if (GridBody* grid = m_list.GridWindow())
        grid->SetRowHeight(grid->GetCharHeight() + 3);
}

void DBGroupListView::OnInitialUpdate()
{
    ApplyFont();
    m_list.SetTree(&m_doc.Groups().GetTermTree(DocumentGroups::TermTree::groups));
    m_list.LayoutChildren();
}

void DBGroupListView::ShowCurrentGroup()
{
    // There is no record list before SetRecordView() and after ReleaseDocument().
    if (!m_records)
        return;
    const CWaitCursor wait;
    CStyledString name;
    // Without a current row the empty name is sent, which empties the record list.
    m_records->ShowGroup(m_list.GetCurrentItem(name) ? name.GetText() : std::string());
}

void DBGroupListView::OnUpdate(CView*, uint32_t hint, CObject*)
{
    // Handled ahead of the test below, because a font change matters even when no database is
    // open.
    if (hint == kHintRecordListFontChanged) {
        ApplyFont();
        m_list.LayoutChildren();
        if (GridBody* grid = m_list.GridWindow())
            grid->Refresh();
        return;
    }
    // The tree is null before the initial update and again after ReleaseDocument(), so later hints
    // stop here.
    if (!m_doc.IsDatabaseOpen() || !m_list.KeyRows().Tree())
        return;
    switch (hint) {
    case kHintRecordsChanged:
    case kHintGroupCreated:
    case kHintGroupRenamed:
    case kHintGroupDeleted:
    case kHintGroupChanged:
        // The list is refreshed first, so that the current row is read from the groups as they are
        // now. After a rename or delete this is what moves the record list to another group.
        m_list.Refresh();
        ShowCurrentGroup();
        break;
    default:
        break;
    }
}

void DBGroupListView::ShowContextMenu(const wxPoint& screen)
{
    wxMenu menu;
    menu.Append(WxIdOfCommand(ID_NEW_GROUP), wxS("&New..."));
    menu.Append(WxIdOfCommand(ID_DELETE_GROUP), wxS("&Delete"));
    menu.Append(WxIdOfCommand(ID_RENAME_GROUP), wxS("Rena&me..."));
    // A context menu opened from the keyboard can carry wxDefaultPosition instead of a point; the
    // menu then opens at the panel's top left corner.
    const wxPoint at = screen == wxDefaultPosition ? wxPoint(0, 0) : ScreenToClient(screen);
    PopupMenu(&menu, at);
}

// --- DBDupeView

DBDupeView::DBDupeView(wxWindow* parent, DBDocument& doc) : DBRecordListView(parent, doc)
{
    for (unsigned id : {ID_MARK_BY_SIZE, ID_MARK_BY_DATE}) {
        OnCommand(id, [this, id] {
            // The count is tested again when the command runs, since the set may have changed
            // since the enabled state was last updated.
            if (GetDBDocument().GetDuplicateRecords().Count() > 0)
                MarkDuplicates(GetDBDocument(), id == ID_MARK_BY_SIZE);
        });
        OnUpdateCommand(id, [this](CCmdUI& ui) {
            ui.Enable(GetDBDocument().GetDuplicateRecords().Count() > 0);
        });
    }
}

void DBDupeView::AppendOwnMenuItems(wxMenu& menu)
{
    menu.Append(WxIdOfCommand(ID_MARK_BY_SIZE), wxS("Mar&k by Size"));
    menu.Append(WxIdOfCommand(ID_MARK_BY_DATE), wxS("&Mark by Date"));
}

void DBDupeView::OnInitialUpdate()
{
    // The base view is given the document's own duplicates set, not a copy, before its initial
    // update.
    SetRecordSet(&GetDBDocument().GetDuplicateRecords());
    DBRecordListView::OnInitialUpdate();
}

void DBDupeView::OnUpdate(CView* sender, uint32_t hint, CObject* object)
{
    DBRecordListView::OnUpdate(sender, hint, object);
    // A list still waiting to be built is left alone.
    if (hint == kHintDuplicatesChanged && GetRecordSet() && !IsListWaiting())
        GetListBox().RebuildFromSet(*GetRecordSet());
}

// --- DBGroupsTab

DBGroupsTab::DBGroupsTab(DBDatabaseFrame& frame) : DBTabPage(frame) {}

bool DBGroupsTab::CreateViews()
{
    DBDocument& doc = Frame().GetDocument();
    m_splitter = new wxSplitterWindow(this, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                      wxSP_LIVE_UPDATE | wxSP_3DSASH);
    m_splitter->SetMinimumPaneSize(FromDIP(40));
    // Both panes are children of the splitter, and the record list comes first because the group
    // list is handed a pointer to it.
    m_records = new DBGroupRecordListView(m_splitter, doc);
    m_groups = new DBGroupListView(m_splitter, doc);
    m_groups->SetRecordView(m_records);
    m_splitter->SplitVertically(m_groups, m_records, settings::FirstColumnWidth.Get());
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(m_splitter, 1, wxEXPAND);
    SetSizer(sizer);
    Frame().AttachView(m_records, doc);
    Frame().AttachView(m_groups, doc);
    Remember(m_records, m_records->GetListBox().Window());
    return true;
}

void DBGroupsTab::SaveColumnWidth()
{
    // Before the split there is no meaningful sash position, and saving one would overwrite the
    // stored width.
    if (m_splitter && m_splitter->IsSplit())
        settings::FirstColumnWidth.Set(m_splitter->GetSashPosition());
}

void DBGroupsTab::RestoreColumnWidth()
{
    if (m_splitter && m_splitter->IsSplit())
        m_splitter->SetSashPosition(settings::FirstColumnWidth.Get());
}

void DBGroupsTab::OnTabActivated()
{
    m_records->OnTabActivated();
    // The width is applied at every activation, because the setting is shared and another tab may
    // have changed it since this one was left.
    RestoreColumnWidth();
    Frame().SetHelpId(kHelpGroups);
    Frame().AddCommandView(m_groups);
    Frame().AddCommandView(m_records);
    DBTabPage::OnTabActivated();
}

bool DBGroupsTab::OnTabDeactivated()
{
    m_records->OnTabDeactivated();
    // Saved on leaving, so that the next tab to use the shared width finds the current one.
    SaveColumnWidth();
    Frame().RemoveCommandView(m_groups);
    Frame().RemoveCommandView(m_records);
    return DBTabPage::OnTabDeactivated();
}

// Clearing the tree makes the group list's OnUpdate() return early, and clearing the record view
// makes ShowCurrentGroup() do nothing. Neither then reaches into a document that is going away.
void DBGroupsTab::ReleaseDocument()
{
    m_groups->GetList().SetTree(nullptr);
    m_groups->SetRecordView(nullptr);
    m_records->ReleaseDocument();
}

// --- DBDuplicatesTab

DBDuplicatesTab::DBDuplicatesTab(DBDatabaseFrame& frame) : DBTabPage(frame) {}

bool DBDuplicatesTab::CreateViews()
{
    m_view = new DBDupeView(this, Frame().GetDocument());
    // Requested before the view is attached to the document, so the waiting state is in place when
    // updates begin to arrive.
    m_view->BuildListWhenShown();
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(m_view, 1, wxEXPAND);
    SetSizer(sizer);
    Frame().AttachView(m_view, Frame().GetDocument());
    Remember(m_view, m_view->GetListBox().Window());
    return true;
}

void DBDuplicatesTab::OnTabActivated()
{
    m_view->OnTabActivated();
    Frame().SetHelpId(kHelpDuplicates);
    // The bar belongs to this tab alone while it is active: OnTabDeactivated() hides it again.
    Frame().ShowBar(ID_DUPLICATES_BAR);
    Frame().AddCommandView(m_view);
    DBTabPage::OnTabActivated();
}

bool DBDuplicatesTab::OnTabDeactivated()
{
    m_view->OnTabDeactivated();
    Frame().RemoveCommandView(m_view);
    Frame().HideBar(ID_DUPLICATES_BAR);
    return DBTabPage::OnTabDeactivated();
}

void DBDuplicatesTab::ReleaseDocument()
{
    m_view->ReleaseDocument();
}

} // namespace qx
