#include "app/database_window/database_frame_ui.h"

#include <chrono>

#include <wx/sizer.h>

#include "app/button_image_ui.h"
#include "app/database_window/database_window_ids.h"
#include "app/database_window/db_search_tab_ui.h"
#include "app/database_window/db_tab_page_ui.h"
#include "app/database_window/db_terms_tab_ui.h"
#include "app/database_window/group_commands.h"
#include "app/database_window/group_tabs_ui.h"
#include "app/search/search_menus.h"
#include "app/toolbar_layout.h"
#include "database/db_document.h"
#include "exchange/delimited/delimited_export.h"
#include "exchange/delimited/export_marked_records_ui.h"
#include "foundation/messages/messages.h"
#include "foundation/text/text_edge_ui.h"
#include "platform/docview/view.h"
#include "resources/command_ids.h"
#include "resources/strings_database_window.h"

namespace qx {

namespace {

constexpr unsigned kPaneIds[] = {ID_PANE_SORT_ORDER, ID_PANE_MARKED_COUNT, ID_PANE_LIST_COUNT,
                                 ID_PANE_DATABASE_COUNT};
constexpr int kPaneCount = 4;

// Keys of the record lists and the tabs, taken before the control with the focus sees them
// (the list would keep the function keys); the list handles the plain arrows, Home and End
// itself.
const struct {
    int flags;
    int key;
    unsigned id;
} kAccelerators[] = {
    {wxACCEL_CTRL, 'M', ID_MARK_HIGHLIGHTED},
    {wxACCEL_CTRL, 'K', ID_UNMARK_HIGHLIGHTED},
    {wxACCEL_CTRL, 'A', ID_EDIT_SELECT_ALL},
    {wxACCEL_CTRL, 'D', ID_DELETE_RECORD},
    {wxACCEL_CTRL, 'L', ID_OPEN_FILE_URL},
    {wxACCEL_CTRL, 'R', ID_FIND_RECORD},
    {wxACCEL_CTRL, WXK_HOME, ID_FIRST_MARKED},
    {wxACCEL_CTRL, WXK_END, ID_LAST_MARKED},
    {wxACCEL_CTRL, WXK_DOWN, ID_NEXT_MARKED},
    {wxACCEL_CTRL, WXK_UP, ID_PREVIOUS_MARKED},
    {wxACCEL_CTRL, WXK_PAGEDOWN, ID_NEXT_TAB},
    {wxACCEL_CTRL, WXK_PAGEUP, ID_PREVIOUS_TAB},
    {wxACCEL_CTRL, 'T', ID_PREVIEW_PANE},
    {wxACCEL_NORMAL, WXK_F9, ID_NEW_RECORD},
    {wxACCEL_CTRL | wxACCEL_SHIFT, 'K', ID_CLEAR_MARKED_SET},
    // The search text's insert commands.
    {wxACCEL_NORMAL, WXK_F5, ID_INSERT_FIELD},
    {wxACCEL_NORMAL, WXK_F6, ID_SEARCH_INSERT_OPERATOR},
    {wxACCEL_NORMAL, WXK_F7, ID_INSERT_SYMBOL},
    {wxACCEL_NORMAL, WXK_F8, ID_INSERT_TERM},
};

// The record list toolbar: marks, copy, the list's configuration, the preview pane, Open
// File/URL.
const std::vector<unsigned> kRecordListButtons = {ID_TOGGLE_SELECTED_MARKS,
                                                  ID_MARK_LIST,
                                                  ID_EXCHANGE_MARKED_SET,
                                                  ID_CLEAR_MARKED_SET,
                                                  0,
                                                  ID_COPY_MARKED_RECORDS,
                                                  ID_CONFIGURE_RECORD_LIST,
                                                  ID_PREVIEW_PANE,
                                                  0,
                                                  ID_OPEN_FILE_URL};

// The search toolbar, shown while the Search tab is in front.
const std::vector<unsigned> kSearchButtons = {
    ID_NEW_SEARCH,  ID_INSERT_FIELD,       ID_SEARCH_INSERT_OPERATOR,
    ID_INSERT_TERM, ID_SEARCH_EXPRESSIONS, ID_SEARCH_DATABASE};

// The duplicates toolbar, shown while the Duplicates tab is in front.
const std::vector<unsigned> kDuplicatesButtons = {ID_MARK_BY_SIZE, ID_MARK_BY_DATE,
                                                  ID_CONFIGURE_DUPLICATES};

wxString TipText(unsigned id)
{
    const auto lines = LoadResourceLines(id);
    if (lines.empty())
        return wxString();
    return StringTableToWx(lines.size() > 1 ? lines[1] : lines.front());
}

// Collects what an update handler says about one pane.
class PaneCmdUI : public CCmdUI {
public:
    using CCmdUI::CCmdUI;
};

} // namespace

DBDatabaseFrame::DBDatabaseFrame(wxAuiMDIParentFrame* parent, DBDocument& doc)
    : CMDIChildFrame(parent, doc.GetTitle()), m_doc(doc)
{
    Bind(wxEVT_MENU, &DBDatabaseFrame::OnMenuEvent, this);
    Bind(wxEVT_UPDATE_UI, &DBDatabaseFrame::OnUpdateUIEvent, this);
    Bind(wxEVT_IDLE, &DBDatabaseFrame::OnIdleEvent, this);
    Bind(wxEVT_DESTROY, &DBDatabaseFrame::OnDestroyEvent, this);
    // The document's delimited export, with its windows.
    OnCommand(ID_EXPORT_MARKED_RECORDS, [this] { RunExportMarkedRecords(this, m_doc); });
    OnUpdateCommand(ID_EXPORT_MARKED_RECORDS,
                    [this](CCmdUI& ui) { ui.Enable(m_doc.GetMarkedRecords().Count() > 0); });
}

bool DBDatabaseFrame::CreateFrameContent()
{
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    // The bars stand side by side: one shown or hidden with its tab (the search bar) changes
    // the row's width only, so the tabs below never move.
    m_barSizer = new wxBoxSizer(wxHORIZONTAL);
    sizer->Add(m_barSizer, 0, wxEXPAND);
    SetSizer(sizer);
    if (!CreateToolBars() || !CreateStatusBar())
        return false;
    m_tabs = new wxNotebook(this, wxID_ANY);
    sizer->Add(m_tabs, 1, wxEXPAND);
    sizer->Add(m_statusBar, 0, wxEXPAND);
    if (!CreateTabs())
        return false;
    // Bound once the pages have their views: adding the first page may select it.
    m_tabs->Bind(wxEVT_NOTEBOOK_PAGE_CHANGING, &DBDatabaseFrame::OnPageChanging, this);
    m_tabs->Bind(wxEVT_NOTEBOOK_PAGE_CHANGED, &DBDatabaseFrame::OnPageChanged, this);

    std::vector<wxAcceleratorEntry> keys;
    for (const auto& key : kAccelerators)
        keys.emplace_back(key.flags, key.key, WxIdOfCommand(key.id));
    SetAcceleratorTable(wxAcceleratorTable(static_cast<int>(keys.size()), keys.data()));
    Layout();
    if (GetPageCount() > 0)
        GetPage(0)->OnTabActivated();
    m_contentMade = true;
    return true;
}

bool DBDatabaseFrame::CreateTabs()
{
    auto* all = new DBRecordSetTab(*this);
    all->SetRecordSet(&m_doc.GetAllRecords());
    return AddPage(all, wxS("All Records")) && CreateCommonTabs();
}

bool DBDatabaseFrame::CreateCommonTabs()
{
    // Each page makes its views when first needed: a window opens at the cost of its first
    // tab, not of six.
    auto* marked = new DBRecordSetTab(*this);
    marked->SetRecordSet(&m_doc.GetMarkedRecords());
    return AddPage(marked, wxS("Marked Records")) &&
           AddPage(new DBSearchTab(*this), wxS("Search")) &&
           AddPage(new DBTermsTab(*this), wxS("Terms")) &&
           AddPage(new DBGroupsTab(*this), wxS("Groups")) &&
           AddPage(new DBDuplicatesTab(*this), wxS("Duplicates"));
}

bool DBDatabaseFrame::CreateToolBars()
{
    return AddToolBar(ID_RECORD_LIST_BAR, kRecordListButtons, true) != nullptr &&
           AddToolBar(ID_SEARCH_BAR, kSearchButtons, false) != nullptr &&
           AddToolBar(ID_DUPLICATES_BAR, kDuplicatesButtons, false) != nullptr;
}

wxToolBar* DBDatabaseFrame::AddToolBar(unsigned barId, const std::vector<unsigned>& buttons,
                                       bool shown)
{
    auto* bar = new wxToolBar(this, WxIdOfCommand(barId), wxDefaultPosition, wxDefaultSize,
                              wxTB_HORIZONTAL | wxTB_FLAT | wxTB_NODIVIDER);
    bar->SetToolBitmapSize(wxSize(kButtonImageSize, kButtonImageSize));
    for (unsigned id : buttons) {
        if (id == 0) {
            bar->AddSeparator();
            continue;
        }
        const auto entry = FindButtonMapEntry(MainFrameButtonMap(), id);
        wxItemKind kind = wxITEM_NORMAL;
        if (entry && entry->kind == ButtonKind::Check)
            kind = wxITEM_CHECK;
        else if (entry && entry->kind == ButtonKind::Menu)
            kind = wxITEM_DROPDOWN;
        bar->AddTool(WxIdOfCommand(id), TipText(id), ButtonImage(id), TipText(id), kind);
    }
    // The arrow of a menu button does what the button does: its command shows the menu.
    bar->Bind(wxEVT_TOOL_DROPDOWN,
              [bar](wxCommandEvent& event) { bar->OnLeftClick(event.GetId(), false); });
    if (!bar->Realize()) {
        bar->Destroy();
        return nullptr;
    }
    m_barSizer->Add(bar, 0, wxEXPAND | wxRIGHT, FromDIP(8));
    m_barSizer->Show(bar, shown);
    m_bars[barId] = bar;
    return bar;
}

bool DBDatabaseFrame::CreateStatusBar()
{
    m_statusBar = new wxStatusBar(this, WxIdOfCommand(ID_DATABASE_STATUS_BAR), 0);
    const int widths[kPaneCount] = {-1, 0, 0, 0};
    const int styles[kPaneCount] = {wxSB_FLAT, wxSB_NORMAL, wxSB_NORMAL, wxSB_NORMAL};
    m_statusBar->SetFieldsCount(kPaneCount, widths);
    m_statusBar->SetStatusStyles(kPaneCount, styles);
    return true;
}

void DBDatabaseFrame::ShowBar(unsigned barId)
{
    if (auto it = m_bars.find(barId); it != m_bars.end()) {
        m_barSizer->Show(it->second, true);
        Layout();
    }
}

void DBDatabaseFrame::HideBar(unsigned barId)
{
    if (auto it = m_bars.find(barId); it != m_bars.end()) {
        m_barSizer->Show(it->second, false);
        Layout();
    }
}

bool DBDatabaseFrame::IsBarShown(unsigned barId) const
{
    auto it = m_bars.find(barId);
    return it != m_bars.end() && it->second->IsShown();
}

int DBDatabaseFrame::GetPageCount() const
{
    return m_tabs ? static_cast<int>(m_tabs->GetPageCount()) : 0;
}

int DBDatabaseFrame::GetActivePage() const
{
    return m_tabs ? m_tabs->GetSelection() : -1;
}

DBTabPage* DBDatabaseFrame::PageAsIs(int index) const
{
    if (!m_tabs || index < 0 || index >= GetPageCount())
        return nullptr;
    return dynamic_cast<DBTabPage*>(m_tabs->GetPage(static_cast<size_t>(index)));
}

DBTabPage* DBDatabaseFrame::GetPage(int index) const
{
    DBTabPage* page = PageAsIs(index);
    if (page && !m_closing)
        page->MakeViews();
    return page;
}

void DBDatabaseFrame::SetActivePage(int index)
{
    if (index >= 0 && index < GetPageCount() && index != GetActivePage())
        m_tabs->SetSelection(static_cast<size_t>(index)); // sends the page events
}

bool DBDatabaseFrame::AddPage(DBTabPage* page, const wxString& title)
{
    const bool first = m_tabs->GetPageCount() == 0;
    return page && m_tabs->AddPage(page, title, first) && (!first || page->MakeViews());
}

void DBDatabaseFrame::OnPageChanging(wxBookCtrlEvent& event)
{
    if (event.GetEventObject() != m_tabs)
        return;
    if (DBTabPage* old = GetPage(event.GetOldSelection()))
        old->OnTabDeactivated();
    event.Skip();
}

void DBDatabaseFrame::OnPageChanged(wxBookCtrlEvent& event)
{
    if (event.GetEventObject() != m_tabs)
        return;
    if (DBTabPage* page = GetPage(event.GetSelection()))
        page->OnTabActivated();
    event.Skip();
}

bool DBDatabaseFrame::OnCmdMsg(unsigned id, CCmdUI* update, bool probe)
{
    if (id == ID_NEXT_TAB || id == ID_PREVIOUS_TAB) {
        const int count = GetPageCount();
        if (update) {
            update->Enable(count > 1);
            return true;
        }
        if (!probe && count > 1)
            SetActivePage(id == ID_NEXT_TAB ? NextTabIndex(GetActivePage(), count)
                                            : PreviousTabIndex(GetActivePage(), count));
        return true;
    }
    return m_commandViews.Route(GetActiveView(), id, update, probe) ||
           DispatchOwn(id, update, probe);
}

void DBDatabaseFrame::OnMenuEvent(wxCommandEvent& event)
{
    const unsigned id = CommandOfWxId(event.GetId());
    if (!m_closing && OnCmdMsg(id, nullptr))
        return;
    event.Skip();
}

void DBDatabaseFrame::OnUpdateUIEvent(wxUpdateUIEvent& event)
{
    const unsigned id = CommandOfWxId(event.GetId());
    if (m_closing || id < kCommandIdBase) {
        event.Skip();
        return;
    }
    CCmdUI ui(id);
    if (!OnCmdMsg(id, &ui)) {
        event.Skip();
        return;
    }
    if (ui.m_bEnableChanged)
        event.Enable(ui.m_bEnabled);
    if (ui.m_bCheckChanged)
        event.Check(ui.m_nCheck != 0);
}

void DBDatabaseFrame::UpdateStatusPanes()
{
    if (!m_statusBar || m_closing)
        return;
    std::vector<wxString> texts(kPaneCount);
    std::vector<int> widths(kPaneCount, 0);
    widths[0] = -1;
    for (int pane = 0; pane < kPaneCount; ++pane) {
        PaneCmdUI ui(kPaneIds[pane]);
        if (OnCmdMsg(kPaneIds[pane], &ui))
            texts[static_cast<size_t>(pane)] = Utf8ToWx(ui.m_strText);
        if (pane > 0 && !texts[static_cast<size_t>(pane)].empty())
            widths[static_cast<size_t>(pane)] =
                m_statusBar->GetTextExtent(texts[static_cast<size_t>(pane)]).x + FromDIP(16);
    }
    // A pane of width 0 has a negative drawing rectangle once its borders are taken off, and
    // the toolkit refreshes that rectangle on every text change: a pane is emptied while it
    // still has its width and filled once it has its new one.
    bool changed = false;
    for (int pane = 0; pane < kPaneCount; ++pane) {
        const wxString& text = texts[static_cast<size_t>(pane)];
        if (text.empty() && !m_statusBar->GetStatusText(pane).empty()) {
            m_statusBar->SetStatusText(text, pane);
            changed = true;
        }
    }
    for (int pane = 0; pane < kPaneCount && !changed; ++pane)
        changed = m_statusBar->GetStatusText(pane) != texts[static_cast<size_t>(pane)];
    if (!changed)
        return;
    m_statusBar->SetStatusWidths(kPaneCount, widths.data());
    for (int pane = 0; pane < kPaneCount; ++pane)
        if (m_statusBar->GetStatusText(pane) != texts[static_cast<size_t>(pane)])
            m_statusBar->SetStatusText(texts[static_cast<size_t>(pane)], pane);
}

void DBDatabaseFrame::OnIdleEvent(wxIdleEvent& event)
{
    UpdateStatusPanes();
    // The toolkit refreshes a window's controls at idle only under a frame shown on screen, and
    // a child frame of the tabbed main window never counts as one: the bars follow their
    // commands from here, so a button is enabled exactly while its command applies.
    if (!m_closing)
        for (const auto& [id, bar] : m_bars)
            if (bar->IsShown())
                bar->UpdateWindowUI(wxUPDATE_UI_FROMIDLE);
    // The document's idle work, a slice at a time: short enough that a key or click waits
    // for one slice at most; more idle time is asked for while work remains.
    if (!m_closing && m_doc.DoBackgroundWork(std::chrono::milliseconds(10)))
        event.RequestMore();
    event.Skip();
}

void DBDatabaseFrame::DestroyWindow()
{
    // The document is still open here (it may go before the window does): the tab in front
    // keeps what it remembers, such as its column widths, and every view gives back what it
    // holds of the database.
    if (!m_closing) {
        if (DBTabPage* page = GetPage(GetActivePage()))
            page->OnTabDeactivated();
        // Pages never shown have no views to release.
        for (int index = 0; index < GetPageCount(); ++index)
            if (DBTabPage* page = PageAsIs(index); page && page->HasViews())
                page->ReleaseDocument();
    }
    m_closing = true;
    CMDIChildFrame::DestroyWindow();
}

void DBDatabaseFrame::OnDestroyEvent(wxWindowDestroyEvent& event)
{
    // The views are going: no more commands or updates reach them.
    if (event.GetEventObject() == this)
        m_closing = true;
    event.Skip();
}

} // namespace qx
