// CPmedSearchView: the search pane of the PubMed search window. It shows the rows of search
// items (operator, field and term; PubMedSearchRows), a status line with the view-log button,
// and runs the search through a PubMedSearchSession, which stores the records in the window's
// result database; the record list below the pane shows them.
//
// Commands: Search (also Enter in a row), Pause, Resume, Stop, New Search, New Item, Delete
// Item, Clear Results and View Log. The search stops when the window closes.
#pragma once

#include <memory>
#include <vector>

#include <wx/panel.h>

#include "exchange/pubmed/pubmed_search_session.h"
#include "platform/docview/view.h"

class wxChoice;
class wxScrolledWindow;
class wxStaticText;
class wxTextCtrl;
class wxFlexGridSizer;

namespace qx {

class CInetSearchDoc;
class SearchLogDialog;

class CPmedSearchView : public wxPanel, public CView, public PubMedSearchHost {
public:
    CPmedSearchView(wxWindow* parent, CInetSearchDoc& doc);
    ~CPmedSearchView() override;

    PubMedSearchSession& GetSession() { return *m_session; }
    // The row controls of a row (the operator is null in row 0).
    wxChoice* GetOperatorChoice(int row) const;
    wxChoice* GetFieldChoice(int row) const;
    wxTextCtrl* GetTermBox(int row) const;
    wxString GetStatusText() const;
    // Focuses the control of the current cell.
    void FocusCurrentCell();

    void OnInitialUpdate() override;
    void OnUpdate(CView* sender, uint32_t hint, CObject* object) override;

private:
    struct RowControls {
        wxChoice* op = nullptr;
        wxChoice* field = nullptr;
        wxTextCtrl* term = nullptr;
    };

    void RegisterCommands();
    // Control values into the rows, and the rows into controls (rebuilt).
    void PullRows();
    void PushRows();
    void OnControlFocus(wxFocusEvent& event);
    void OnTermEnter(wxCommandEvent& event);
    void RunSearch();
    void ClearResults();
    void ViewLog();

    // PubMedSearchHost.
    void SetStatusText(const std::string& text) override;
    void SearchStateChanged(SearchState state) override;
    bool ChooseRetrieveRange(int32_t total, int32_t& choice, int32_t& first,
                             int32_t& last) override;
    bool ConfirmClearBeforeSearch() override;
    void RecordsArrived() override;
    void WakeMainThread() override;
    SearchLogSink* LiveLog() override;

    CInetSearchDoc& m_doc;
    std::unique_ptr<PubMedSearchSession> m_session;
    wxScrolledWindow* m_rowsPanel = nullptr;
    wxFlexGridSizer* m_rowsSizer = nullptr;
    wxStaticText* m_status = nullptr;
    std::vector<RowControls> m_controls;
    std::vector<int32_t> m_fieldOrder; // field data by position in the sorted field choice
    SearchLogDialog* m_logDialog = nullptr;
};

} // namespace qx
