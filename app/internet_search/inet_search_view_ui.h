// CInetSearchView: what the search panes of the internet search windows share: the rows of
// search items above a status line with the view-log button, the commands that edit the rows
// (New Search, New Item, Delete Item), Clear Results, View Log, the "Discard Results" question
// before a search, and the end of the search when its window closes. A kind derives its view,
// supplies its rows, its session and the search commands.
#pragma once

#include <string>

#include <wx/panel.h>

#include "exchange/internet_search/internet_options.h"
#include "exchange/internet_search/search_item_rows.h"
#include "exchange/internet_search/search_log_file.h"
#include "platform/docview/view.h"

class wxChoice;
class wxStaticText;
class wxTextCtrl;

namespace qx {

class CInetSearchDoc;
class SearchLogDialog;
class SearchRowsPanel;

class CInetSearchView : public wxPanel, public CView {
public:
    CInetSearchView(wxWindow* parent, CInetSearchDoc& doc);

    // The row controls of a row (the operator is null in row 0).
    wxChoice* GetOperatorChoice(int row) const;
    wxChoice* GetFieldChoice(int row) const;
    wxTextCtrl* GetTermBox(int row) const;
    wxString GetStatusText() const;
    void FocusCurrentCell();

    // Ends the running search (also when the window closes).
    virtual void StopSearch() = 0;
    // A closing frame of its own ends the search; the view does not redraw on database hints.
    void OnUpdate(CView* sender, uint32_t hint, CObject* object) override;

protected:
    // Lays out the rows panel over `rows` and the status line; registers the shared commands.
    void BuildPane(SearchItemRows& rows);
    virtual SearchState GetSearchState() const = 0;
    virtual void SaveDefaultQuery() = 0;
    // The kind's Search command (also Enter in a term box while idle).
    virtual void RunSearch() = 0;
    virtual SearchLogFile& StatusLog() = 0;
    virtual SearchLogFile& RecordLog() = 0;

    void PullRows();
    void PushRows();
    void SetStatus(const std::string& text);
    // The "Discard Results" rule before a new search; false cancels it.
    bool ConfirmClearResults();
    // The log dialog; while it is open LiveLog answers it.
    void ViewLog();
    SearchLogSink* LiveLog();
    // A record was stored: the results changed and the views show them.
    void NoteRecordsArrived();

    CInetSearchDoc& m_doc;

private:
    void ClearResults();

    SearchItemRows* m_rows = nullptr;
    SearchRowsPanel* m_rowsPanel = nullptr;
    wxStaticText* m_status = nullptr;
    SearchLogDialog* m_logDialog = nullptr;
};

} // namespace qx
