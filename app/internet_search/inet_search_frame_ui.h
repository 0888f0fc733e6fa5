// What the internet search windows share: the search tab (the search pane above the list of
// the retrieved records, in a splitter whose divider position is remembered), the frame with
// the search toolbar, and the document template, dialogs and opening of a search window.
// A kind supplies its view (through its tab), its frame's first tab and further toolbars.
#pragma once

#include <functional>

#include "app/database_window/database_frame_ui.h"
#include "app/database_window/db_tab_page_ui.h"
#include "app/internet_search/inet_search_doc.h"

class wxSplitterWindow;

namespace qx {

class CDocManager;
class CFileDocTemplate;
class CInetSearchView;
class WxFrameFactory;

class CInetSearchTab : public DBTabPage {
public:
    // `helpId` is the frame's help context while the tab is in front.
    CInetSearchTab(DBDatabaseFrame& frame, int helpId);

    bool CreateViews() override;
    void OnTabActivated() override;
    bool OnTabDeactivated() override;
    void ReleaseDocument() override;

    CInetSearchView* GetInetSearchView() const { return m_searchView; }
    DBRecordListView* GetListView() const { return m_listView; }

protected:
    virtual CInetSearchView* CreateSearchView(wxWindow* parent, CInetSearchDoc& doc) = 0;

private:
    int m_helpId;
    wxSplitterWindow* m_splitter = nullptr;
    CInetSearchView* m_searchView = nullptr;
    DBRecordListView* m_listView = nullptr;
};

class CInetSearchFrame : public DBDatabaseFrame {
public:
    CInetSearchFrame(wxAuiMDIParentFrame* parent, CInetSearchDoc& doc);

protected:
    // The database window's bars, then the hidden search toolbar.
    bool CreateToolBars() override;
};

using InetFrameMaker = std::function<CInetSearchFrame*(wxAuiMDIParentFrame*, CInetSearchDoc&)>;

// Registers a kind: its frame class with `factory` and its document template (resource
// `templateId`, window title `title`) with `manager`.
void InstallInternetSearchKind(WxFrameFactory& factory, CDocManager& manager, unsigned templateId,
                               const char* title, const char* frameClass, InetFrameMaker makeFrame);

// The questions of the search documents (app/program_services.h), over the top window.
CInetSearchDoc::Dialogs SearchWindowDialogs();

// A new search window of the kind on a new temporary database; null after a reported failure.
CInetSearchDoc* OpenInternetSearchKind(CDocManager& manager, unsigned templateId);

} // namespace qx
