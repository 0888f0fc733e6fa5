// The PubMed search window: a database window over a temporary result database whose first
// tab, "PubMed Search", holds the search pane above the list of the retrieved records; the
// database window's other tabs follow ("Marked Records", "Search", "Terms", "Groups",
// "Duplicates"). The search toolbar shows while the first tab is in front.
#pragma once

#include "app/internet_search/inet_search_frame_ui.h"

namespace qx {

class CPmedSearchView;

class CPmedSearchTab : public CInetSearchTab {
public:
    explicit CPmedSearchTab(DBDatabaseFrame& frame);
    CPmedSearchView* GetSearchView() const;

protected:
    CInetSearchView* CreateSearchView(wxWindow* parent, CInetSearchDoc& doc) override;
};

class CPmedSearchFrame : public CInetSearchFrame {
public:
    CPmedSearchFrame(wxAuiMDIParentFrame* parent, CInetSearchDoc& doc);

protected:
    bool CreateTabs() override;
};

// Registers the window's frame class with `factory`, its document template with `manager`,
// and the dialogs of the search documents.
void InstallPubMedSearchWindow(WxFrameFactory& factory, CDocManager& manager);

// "&PubMed Search": a new search window on a new temporary database; null after a reported
// failure.
CInetSearchDoc* OpenPubMedSearchWindow(CDocManager& manager);

} // namespace qx
