/*
 * Shows the terms of one index beside the records of the current term and keeps the two in step. A
 * choice from the bar or the context menu ends in ShowTermIndex, which puts the index's tree in
 * the list; that, a row change or a refresh leads to ShowCurrentSet, which reads the term's set
 * into m_shownSet and points the record list at it. The record list thus borrows a set owned by
 * the term view. The tab links the panes before their first update, and after ReleaseDocument the
 * term view ignores index choices and refreshes.
 */
#include "app/database_window/db_terms_tab_ui.h"

#include <algorithm>

#include <wx/menu.h>
#include <wx/sizer.h>
#include <wx/splitter.h>
#include <wx/stattext.h>
#include <wx/toolbar.h>
#include <wx/utils.h>

#include "app/database_window/database_frame_ui.h"
#include "app/database_window/record_list_view_ui.h"
#include "app/database_window/term_index_choice.h"
#include "app/database_window/term_list_combo_button_ui.h"
#include "database/db_document.h"
#include "foundation/messages/messages.h"
#include "foundation/settings_table.h"
#include "foundation/text/text_edge_ui.h"
#include "foundation/window/font_settings.h"
#include "resources/command_ids.h"
#include "resources/strings_lists.h"

namespace qx {

namespace {

constexpr long kTermsListStyle = wxVSCROLL;

// The items of the list's context menu (the Show: entries, with their mnemonics).
const struct {
    unsigned command;
    const char* text;
} kTermMenu[] = {
    {ID_VIEW_AUTHORS, "A&uthors"},   {ID_VIEW_JOURNALS, "&Journals"},   {ID_VIEW_TITLES, "&Titles"},
    {ID_VIEW_KEYWORDS, "&Keywords"}, {ID_VIEW_WORKFORMS, "&Workforms"},
};

} // namespace

void DBTermsView::TermsListBox::OnCurrentRowChanged(int32_t row, GridNotification& record)
{
    CIndexKeyListBox::OnCurrentRowChanged(row, record);
    m_view.ShowCurrentSet(false);
}

DBTermsView::DBTermsView(wxWindow* parent, DBDocument& doc)
    : wxPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxWANTS_CHARS),
      m_doc(&doc), m_list(*this)
{
    GridListWindow* window = m_list.CreateListWindow(kTermsListStyle, this, 0, 0, 200, 200);
    m_list.Bind(window, nullptr, true);
    m_list.SetContextMenu([this](const wxPoint&) { ShowContextMenu(); });
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(window, 1, wxEXPAND);
    SetSizer(sizer);
    window->Bind(wxEVT_CONTEXT_MENU, [this](wxContextMenuEvent&) { ShowContextMenu(); });
    // Commands of the view, so the window's routing enables and checks them in the menu
    // (which the toolkit asks the window about as it opens) and runs the chosen one.
    for (const auto& item : kTermMenu) {
        OnCommand(item.command, [this, command = item.command] { ShowTermIndex(command); });
        OnUpdateCommand(item.command, [this, command = item.command](CCmdUI& ui) {
            // ReleaseDocument clears m_doc, so the entries are disabled from then on.
            ui.Enable(m_doc && m_doc->IsDatabaseOpen());
            ui.SetCheck(m_command == command ? 1 : 0);
        });
    }
}

DBTermsView::~DBTermsView()
{
    // The record list holds the address of m_shownSet, which dies with this view, so it is
    // detached first. A list that already shows some other set is left alone.
    if (m_recordList && m_recordList->GetRecordSet() == &m_shownSet)
        m_recordList->SetRecordSet(nullptr);
}

void DBTermsView::ApplyFont()
{
    m_list.SetFont(MakeLogFont(settings::RecordListFontName.Get(),
                               settings::RecordListFontSize.Get(), false, false, false));
    // Rows follow the font: a character height of 16 gives rows of 19 pixels. This has to come
    // after SetFont, or the old font would be measured.
    if (GridBody* grid = m_list.GridWindow())
        m_list.Grid().SetRowHeight(grid->GetCharHeight() + 3);
    m_list.LayoutChildren();
}

void DBTermsView::OnInitialUpdate()
{
    ApplyFont();
    // Keywords first, once the window stands; a tab first shown after the window opened
    // makes its views in a standing window.
    auto* frame = dynamic_cast<DBDatabaseFrame*>(GetParentFrame());
    // The deferred call runs from the event loop, after the window's creation has finished. If the
    // document has been released by then, ShowTermIndex returns at its first check.
    if (frame && frame->IsContentMade())
        ShowTermIndex(ID_VIEW_KEYWORDS);
    else
        CallAfter([this] { ShowTermIndex(ID_VIEW_KEYWORDS); });
}

void DBTermsView::OnUpdate(CView*, uint32_t hint, CObject*)
{
    switch (hint) {
    case kHintRecordsChanged:
    case kHintSortIndexesChanged:
        Refresh();
        break;
    case kHintRecordListFontChanged:
        ApplyFont();
        break;
    default:
        break;
    }
}

void DBTermsView::ShowTermIndex(unsigned command)
{
    if (!m_doc || !m_doc->IsDatabaseOpen())
        return;
    // A command without a tree returns before anything is changed, so the index shown, its list
    // and the selector stay as they were.
    const TextKeyTree* tree = TermIndexTree(*m_doc, command);
    if (!tree)
        return;
    wxBusyCursor wait;
    m_command = command;
    m_list.SetTree(tree);
    ShowCurrentSet(false);
    // Keeps the bar in step when the index was chosen from the context menu or set by the first
    // update.
    if (m_selector)
        m_selector->SelectCommand(command);
}

void DBTermsView::Refresh()
{
    // Zero means that no index has been shown yet, so a change hint that arrives before the
    // deferred first display does nothing.
    if (m_command == 0 || !m_doc || !m_doc->IsDatabaseOpen())
        return;
    // The index's tree writes its pending sets when it is asked for.
    m_list.SetTree(TermIndexTree(*m_doc, m_command));
    // The term's set is read anew as well, because a change to the records can alter it while the
    // current row stays the same.
    ShowCurrentSet(true);
}

void DBTermsView::ShowCurrentSet(bool rebuild)
{
    if (!m_recordList)
        return;
    RecordSet set;
    // When no set can be read for the current row, an empty one replaces whatever the call may
    // have left in it, and the record list shows no records.
    if (!m_list.GetCurrentRecordSet(set))
        set = RecordSet();
    m_shownSet = std::move(set);
    // The address is the same on each call while the contents differ, so the list box is also told
    // below to take up the new contents.
    m_recordList->SetRecordSet(&m_shownSet);
    if (rebuild)
        m_recordList->GetListBox().RebuildFromSet(m_shownSet);
    else
        m_recordList->GetListBox().ShowSet(m_shownSet);
    // Live scrolling is on only below the limit; a set of exactly kLiveScrollRecordLimit records
    // already turns it off.
    m_list.Grid().SetLiveScrolling(m_shownSet.Count() < kLiveScrollRecordLimit);
}

void DBTermsView::ShowContextMenu()
{
    wxMenu menu;
    for (const auto& item : kTermMenu)
        menu.AppendRadioItem(WxIdOfCommand(item.command), StringTableToWx(item.text));
    if (m_command != 0)
        menu.Check(WxIdOfCommand(m_command), true);
    PopupMenu(&menu);
}

void DBTermsView::ReleaseDocument()
{
    // The list lets go of the tree before the document pointer is dropped. With m_command at 0 and
    // m_doc null, later calls to ShowTermIndex and Refresh return early.
    m_list.SetTree(nullptr);
    m_command = 0;
    m_doc = nullptr;
}

DBTermsPanel::DBTermsPanel(wxWindow* parent, DBDocument& doc)
    : wxPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL)
{
    m_bar = new wxToolBar(this, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                          wxTB_HORIZONTAL | wxTB_FLAT | wxTB_NODIVIDER);
    m_view = new DBTermsView(this, doc);
    m_bar->AddControl(
        new wxStaticText(m_bar, wxID_ANY, StringTableToWx(LoadResourceString(IDS_SHOW_LABEL))));
    // Control runs both ways: a choice in the bar calls the view, and ShowTermIndex calls back
    // through SetSelector's pointer to select the entry shown.
    m_selector = new CTermListComboButton(
        m_bar, [this](unsigned command) { m_view->ShowTermIndex(command); });
    m_bar->AddControl(m_selector);
    // The toolbar lays out its controls only when realized, so this follows the last AddControl.
    m_bar->Realize();
    m_view->SetSelector(m_selector);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(m_bar, 0, wxEXPAND);
    sizer->Add(m_view, 1, wxEXPAND);
    SetSizer(sizer);
}

DBTermsTab::DBTermsTab(DBDatabaseFrame& frame) : DBTabPage(frame) {}

bool DBTermsTab::CreateViews()
{
    DBDocument& doc = Frame().GetDocument();
    m_splitter = new wxSplitterWindow(this, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                      wxSP_LIVE_UPDATE | wxSP_3DSASH);
    // A minimum above zero also keeps the user from closing a pane by dragging the sash to the
    // edge.
    m_splitter->SetMinimumPaneSize(FromDIP(40));
    m_panel = new DBTermsPanel(m_splitter, doc);
    m_listView = new DBRecordListView(m_splitter, doc);
    // A stored width below 40 is raised: 25 gives 40, while 180 is used as it is.
    m_splitter->SplitVertically(m_panel, m_listView,
                                std::max(settings::FirstColumnWidth.Get(), 40));
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(m_splitter, 1, wxEXPAND);
    SetSizer(sizer);
    // The term view first: after a change it reads the term's set before the list rebuilds.
    Frame().AttachView(GetTermsView(), doc);
    Frame().AttachView(m_listView, doc);
    // Must be set before the first update, since ShowCurrentSet does nothing without a record
    // list.
    GetTermsView()->SetRecordListView(m_listView);
    Remember(m_listView, m_listView->GetListBox().Window());
    return true;
}

void DBTermsTab::SaveColumnWidth()
{
    // Without a split there is no sash position worth keeping, so the stored width stays.
    if (m_splitter && m_splitter->IsSplit())
        settings::FirstColumnWidth.Set(m_splitter->GetSashPosition());
}

void DBTermsTab::RestoreColumnWidth()
{
    if (m_splitter && m_splitter->IsSplit())
        m_splitter->SetSashPosition(std::max(settings::FirstColumnWidth.Get(), 40));
}

void DBTermsTab::OnTabActivated()
{
    m_listView->OnTabActivated();
    // The width is a shared setting that may have changed while another tab was in front, so it is
    // read again at each activation.
    RestoreColumnWidth();
    Frame().SetHelpId(kHelpTerms);
    Frame().AddCommandView(GetTermsView());
    Frame().AddCommandView(m_listView);
    DBTabPage::OnTabActivated();
}

bool DBTermsTab::OnTabDeactivated()
{
    m_listView->OnTabDeactivated();
    SaveColumnWidth();
    Frame().RemoveCommandView(GetTermsView());
    Frame().RemoveCommandView(m_listView);
    return DBTabPage::OnTabDeactivated();
}

void DBTermsTab::ReleaseDocument()
{
    GetTermsView()->ReleaseDocument();
    m_listView->ReleaseDocument();
}

} // namespace qx
