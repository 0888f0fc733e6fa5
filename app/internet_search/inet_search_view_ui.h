// CInetSearchView: what the search panes of the internet search windows share: the rows of
// search items above a status line with the view-log button, the commands that edit the rows
// (New Search, New Item, Delete Item, Insert Term, the edit commands on the focused term box),
// the saved expressions of the kind (archives of the rows), Clear Results, View Log, the
// Search/Pause/Resume/Stop commands, the "Discard Results" question before a search, and the
// end of the search when its window closes. A kind derives its view and supplies its rows, its
// session's operations and its list of saved expressions.
#pragma once

#include <string>

#include <wx/panel.h>
#include <wx/timer.h>

#include "exchange/internet_search/internet_options.h"
#include "exchange/internet_search/internet_search_session.h"
#include "exchange/internet_search/search_item_rows.h"
#include "exchange/internet_search/search_log_file.h"
#include "platform/docview/view.h"

class wxChoice;
class wxMenu;
class wxSizer;
class wxStaticText;
class wxTextCtrl;

namespace qx {

class CInetSearchDoc;
class SavedExpressionList;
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

    // Ends the running search: the Stop command and the closing window take this one path.
    virtual void StopSearch() = 0;
    // A closing frame of its own ends the search; the view does not redraw on database hints,
    // but one that says records changed tells the views of the records that arrived.
    void OnUpdate(CView* sender, uint32_t hint, CObject* object) override;
    // The edit commands reach the view only while a term box has the focus.
    bool OnCmdMsg(unsigned id, CCmdUI* update, bool probe = false) override;

    // The kind's saved expressions ("InetExpr", "PmedExpr").
    virtual SavedExpressionList& ExpressionList() = 0;
    // The Expressions menu: add, organise, the ten latest names, choose.
    wxMenu* BuildExpressionsMenu();
    // Loads the saved rows of that name and focuses the term of row 0; false when there is no
    // such entry or it does not load (the rows stay as they were).
    bool RecallExpression(const std::string& name);
    // Insert Term's target: the whole text of the current row's term box.
    void ReplaceCurrentTerm(const std::string& term);
    // The term box with the focus, if any.
    wxTextCtrl* GetFocusedEdit() const;

protected:
    // Lays out the rows panel over `rows` and the status line; registers the shared commands.
    void BuildPane(SearchItemRows& rows);
    // The kind's session: its state, default query, search commands and logs.
    virtual InternetSearchSession& Session() const = 0;

    void PullRows();
    void PushRows();
    // At the first showing, unless the user set the pane's height: the splitter above the
    // record list gives the pane the height of its rows and status line.
    void FitPaneToRows();
    void SetStatus(const std::string& text);
    // The "Discard Results" rule before a new search; false cancels it.
    bool ConfirmClearResults();
    // The log dialog; while it is open LiveLog answers it.
    void ViewLog();
    SearchLogSink* LiveLog();
    // A record was stored: the results changed at once; the views show the records that
    // arrived a moment later, all together, so a fast download never holds the window up with
    // a rebuild of the list for each record.
    void NoteRecordsArrived();
    // The views show every record that arrived (at the end of a search).
    void ShowArrivedRecords();

    CInetSearchDoc& m_doc;

private:
    void RegisterSearchCommands();
    void RegisterExpressionCommands();
    void RegisterEditCommands();
    // The Search command (also Enter in a term box while idle).
    void RunSearch();
    void ClearResults();
    void InsertTerm();
    void AddExpression();
    void LoadExpression();
    void PopupAtCommand(wxMenu* menu);

    SearchItemRows* m_rows = nullptr;
    SearchRowsPanel* m_rowsPanel = nullptr;
    wxStaticText* m_status = nullptr;
    wxSizer* m_statusRow = nullptr;
    SearchLogDialog* m_logDialog = nullptr;
    wxTimer m_arrivals;
    bool m_arrivalsWaiting = false; // records arrived that the views do not show yet
};

} // namespace qx
