/*
 * Runs a tab with a search view above its result list, divided by a movable sash. Bringing the tab
 * to the front shows the search bar and registers both views for commands; leaving it undoes both.
 * The other methods use the views and the splitter without a null check, so CreateViews must have
 * run first. The sash height goes to the profile on release and is read when a tab next builds its
 * views.
 */
#include "app/database_window/db_search_tab_ui.h"

#include <wx/sizer.h>
#include <wx/splitter.h>

#include "app/database_window/database_frame_ui.h"
#include "app/database_window/database_window_ids.h"
#include "app/database_window/record_list_view_ui.h"
#include "app/database_window/search_view_ui.h"
#include "database/db_document.h"
#include "foundation/profile_items.h"
#include "foundation/styled_text/paige_edit_ui.h"

namespace qx {

namespace {
CProfileInt SearchPaneHeight("Record List Options", "Search Pane Height", 120);
}

DBSearchTab::DBSearchTab(DBDatabaseFrame& frame) : DBTabPage(frame) {}

bool DBSearchTab::CreateViews()
{
    DBDocument& doc = Frame().GetDocument();
    m_splitter = new wxSplitterWindow(this, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                      wxSP_LIVE_UPDATE | wxSP_3DSASH);
    m_splitter->SetMinimumPaneSize(FromDIP(40));
    m_searchView = new DBSearchView(m_splitter, doc);
    m_listView = new DBRecordListView(m_splitter, doc);
    // A stored height below the minimum is raised to it: at 100% scaling 10 becomes 40, while the
    // default 120 stays.
    m_splitter->SplitHorizontally(m_searchView, m_listView,
                                  std::max(SearchPaneHeight.Get(), FromDIP(40)));
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(m_splitter, 1, wxEXPAND);
    SetSizer(sizer);
    // The search view first: it drops deleted records from its results before the list
    // rebuilds from them.
    Frame().AttachView(m_searchView, doc);
    Frame().AttachView(m_listView, doc);
    m_searchView->SetResultsView(m_listView);
    Remember(m_searchView, &m_searchView->GetEdit());
    return true;
}

void DBSearchTab::OnTabActivated()
{
    m_listView->OnTabActivated();
    Frame().SetHelpId(kHelpSearch);
    Frame().ShowBar(ID_SEARCH_BAR);
    // Registered before the list, so the search view is offered a command first when neither is
    // the active view.
    Frame().AddCommandView(m_searchView);
    Frame().AddCommandView(m_listView);
    Frame().GetDocument().PrepareForSearches();
    DBTabPage::OnTabActivated();
}

bool DBSearchTab::OnTabDeactivated()
{
    m_listView->OnTabDeactivated();
    Frame().RemoveCommandView(m_searchView);
    Frame().RemoveCommandView(m_listView);
    Frame().HideBar(ID_SEARCH_BAR);
    return DBTabPage::OnTabDeactivated();
}

void DBSearchTab::ReleaseDocument()
{
    // Without a split the sash position says nothing about the pane's height, so the stored value
    // is left alone.
    if (m_splitter->IsSplit())
        SearchPaneHeight.Set(m_splitter->GetSashPosition());
    m_listView->ReleaseDocument();
}

} // namespace qx
