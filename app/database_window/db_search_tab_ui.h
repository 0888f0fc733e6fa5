// The "Search" tab: the search view above the record list of its results, in a splitter
// whose upper height is kept in "Search Pane Height". While the tab is in front the search
// toolbar shows and both views take commands, the search view first.
#pragma once

#include "app/database_window/db_tab_page_ui.h"

class wxSplitterWindow;

namespace qx {

class DBSearchView;

inline constexpr int kHelpSearch = 141;

class DBSearchTab : public DBTabPage {
public:
    explicit DBSearchTab(DBDatabaseFrame& frame);

    bool CreateViews() override;
    void OnTabActivated() override;
    bool OnTabDeactivated() override;
    void ReleaseDocument() override;

    DBSearchView* GetSearchView() const { return m_searchView; }
    DBRecordListView* GetListView() const { return m_listView; }
    wxSplitterWindow* GetSplitter() const { return m_splitter; }

private:
    wxSplitterWindow* m_splitter = nullptr;
    DBSearchView* m_searchView = nullptr;
    DBRecordListView* m_listView = nullptr;
};

} // namespace qx
