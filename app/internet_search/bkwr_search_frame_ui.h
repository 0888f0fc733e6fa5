// The "Internet Search" window: a database window over a temporary result database whose first
// tab, "Internet Search", holds the catalogue search pane above the list of the retrieved
// records; the database window's other tabs follow. Besides the search toolbar it has the hosts
// toolbar: "Select Hosts" and a caption naming the chosen hosts and databases.
#pragma once

#include <string>

#include "app/internet_search/inet_search_frame_ui.h"

class wxStaticText;

namespace qx {

class CBkwrSearchView;

class CBkwrSearchTab : public CInetSearchTab {
public:
    explicit CBkwrSearchTab(DBDatabaseFrame& frame);
    CBkwrSearchView* GetSearchView() const;

    void OnTabActivated() override;
    bool OnTabDeactivated() override;

protected:
    CInetSearchView* CreateSearchView(wxWindow* parent, CInetSearchDoc& doc) override;
};

class CBkwrSearchFrame : public CInetSearchFrame {
public:
    CBkwrSearchFrame(wxAuiMDIParentFrame* parent, CInetSearchDoc& doc);

    void SetHostsCaption(const std::string& text);
    wxString GetHostsCaption() const;

protected:
    bool CreateTabs() override;
    bool CreateToolBars() override;

private:
    wxToolBar* m_hostsBar = nullptr;
    wxStaticText* m_hostsCaption = nullptr;
};

void InstallInternetSearchWindow(WxFrameFactory& factory, CDocManager& manager);

// "&Internet Search": a new catalogue search window on a new temporary database; null after a
// reported failure.
CInetSearchDoc* OpenInternetSearchWindow(CDocManager& manager);

} // namespace qx
