// CPmedSearchView: the search pane of the PubMed search window. It shows the rows of search
// items (operator, field and term; PubMedSearchRows), a status line with the view-log button,
// and runs the search through a PubMedSearchSession, which stores the records in the window's
// result database; the record list below the pane shows them.
//
// Commands: those of every search pane (CInetSearchView). Its saved expressions are the
// "PmedExpr" list. The search stops when the window closes.
#pragma once

#include <memory>

#include "app/internet_search/inet_search_view_ui.h"
#include "exchange/pubmed/pubmed_search_session.h"

namespace qx {

class CPmedSearchView : public CInetSearchView, public PubMedSearchHost {
public:
    CPmedSearchView(wxWindow* parent, CInetSearchDoc& doc);
    ~CPmedSearchView() override;

    PubMedSearchSession& GetSession() { return *m_session; }

    void OnInitialUpdate() override;
    void StopSearch() override { m_session->StopSearch(); }
    SavedExpressionList& ExpressionList() override;

private:
    // CInetSearchView.
    InternetSearchSession& Session() const override { return *m_session; }

    // PubMedSearchHost.
    void SetStatusText(const std::string& text) override { SetStatus(text); }
    void SearchStateChanged(SearchState state) override
    {
        if (state == SearchState::kIdle)
            ShowArrivedRecords();
    }
    bool ChooseRetrieveRange(int32_t total, int32_t& choice, int32_t& first,
                             int32_t& last) override;
    bool ConfirmClearBeforeSearch() override { return ConfirmClearResults(); }
    void RecordsArrived() override { NoteRecordsArrived(); }
    void WakeMainThread() override;
    SearchLogSink* LiveLog() override { return CInetSearchView::LiveLog(); }

    std::unique_ptr<PubMedSearchSession> m_session;
    // Runs the session's next slice once the loop has handled what waits: wake-ups by
    // CallAfter alone would run back to back with no event handled between them.
    wxTimer m_slice;
};

} // namespace qx
