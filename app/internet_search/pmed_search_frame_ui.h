// The PubMed search window: a database window over a temporary result database whose first
// tab, "PubMed Search", holds the search pane above the list of the retrieved records; the
// database window's other tabs follow ("Marked Records", "Search", "Terms", "Groups",
// "Duplicates"). The search toolbar shows while the first tab is in front.
#pragma once

#include "app/database_window/database_frame_ui.h"
#include "app/database_window/db_tab_page_ui.h"

class wxSplitterWindow;

namespace qx {

class CDocManager;
class CInetSearchDoc;
class CPmedSearchView;
class WxFrameFactory;

class CPmedSearchTab : public DBTabPage {
public:
    explicit CPmedSearchTab(DBDatabaseFrame& frame);

    bool CreateViews() override;
    void OnTabActivated() override;
    bool OnTabDeactivated() override;
    void ReleaseDocument() override;

    CPmedSearchView* GetSearchView() const { return m_searchView; }
    DBRecordListView* GetListView() const { return m_listView; }

private:
    wxSplitterWindow* m_splitter = nullptr;
    CPmedSearchView* m_searchView = nullptr;
    DBRecordListView* m_listView = nullptr;
};

class CPmedSearchFrame : public DBDatabaseFrame {
public:
    CPmedSearchFrame(wxAuiMDIParentFrame* parent, CInetSearchDoc& doc);

protected:
    bool CreateTabs() override;
    bool CreateToolBars() override;
};

// Registers the window's frame class with `factory`, its document template with `manager`,
// and the dialogs of the search documents.
void InstallPubMedSearchWindow(WxFrameFactory& factory, CDocManager& manager);

// "&PubMed Search": a new search window on a new temporary database; null after a reported
// failure.
CInetSearchDoc* OpenPubMedSearchWindow(CDocManager& manager);

} // namespace qx
