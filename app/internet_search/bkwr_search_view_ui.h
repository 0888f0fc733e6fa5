// CBkwrSearchView: the search pane of the "Internet Search" window, which searches library
// catalogues over Z39.50. Its rows offer the fields of the selected databases; the search runs
// through a BkwrSearchSession, driven by a timer on the main thread, and every record goes
// through the MARC import format into the window's result database.
//
// Commands: Select Hosts, and those of every search pane (CInetSearchView). Its saved
// expressions are the "InetExpr" list. The search stops when the window closes; neither that
// nor the Stop command is followed by the "no matches" notice.
#pragma once

#include <memory>

#include <wx/timer.h>

#include "app/internet_search/inet_search_view_ui.h"
#include "exchange/z3950/bkwr_search_session.h"

class wxDialog;

namespace qx {

class CBkwrSearchView : public CInetSearchView, public BkwrSearchHost {
public:
    // `search` does the protocol work (by default over YAZ).
    CBkwrSearchView(wxWindow* parent, CInetSearchDoc& doc,
                    std::unique_ptr<BkwrSearch> search = nullptr);
    ~CBkwrSearchView() override;

    BkwrSearchSession& GetSession() { return *m_session; }

    void OnInitialUpdate() override;
    void OnUpdate(CView* sender, uint32_t hint, CObject* object) override;
    void StopSearch() override;
    SavedExpressionList& ExpressionList() override;

private:
    void RegisterCommands();

    // CInetSearchView.
    InternetSearchSession& Session() const override { return *m_session; }

    // BkwrSearchHost.
    void SetStatusText(const std::string& text) override { SetStatus(text); }
    bool SelectHosts(BkwrHostList& hosts, BkwrSelection& selection) override;
    bool ConfirmClearBeforeSearch() override { return ConfirmClearResults(); }
    void RecordsArrived() override;
    void SearchStateChanged(SearchState state) override;
    void ShowError(const std::string& text) override;
    bool ShowNoMatches() override;
    void ViewLog() override { CInetSearchView::ViewLog(); }
    void ShowClosingConnection(bool shown) override;
    void SelectionChanged() override;
    SearchLogSink* LiveLog() override { return CInetSearchView::LiveLog(); }

    std::unique_ptr<BkwrSearchSession> m_session;
    wxTimer m_pump;
    wxDialog* m_closingNotice = nullptr;
};

} // namespace qx
