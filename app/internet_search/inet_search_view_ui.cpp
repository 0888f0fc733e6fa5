/*
 * Drives the search pane shared by the internet search windows: BuildPane lays out the controls
 * and registers the command handlers, and these act on the session that the derived view supplies.
 * The query lives twice, in the row controls and in the SearchItemRows behind m_rows, so handlers
 * pull before they read the rows and push after they change them. Records that arrive are
 * announced to the document's views in batches, through a timer and a waiting flag. BuildPane has
 * to run before anything that touches the rows or the status line.
 */
#include "app/internet_search/inet_search_view_ui.h"

#include <algorithm>
#include <functional>
#include <iterator>
#include <memory>

#include <wx/bmpbuttn.h>
#include <wx/clipbrd.h>
#include <wx/menu.h>
#include <wx/sizer.h>
#include <wx/splitter.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/toolbar.h>

#include "app/button_image_ui.h"
#include "app/insert_term/search_insert_term_ui.h"
#include "app/internet_search/inet_expressions.h"
#include "app/internet_search/inet_search_doc.h"
#include "app/internet_search/inet_search_ids.h"
#include "app/internet_search/search_dialogs_ui.h"
#include "app/internet_search/search_rows_panel_ui.h"
#include "app/search/saved_expression_dialogs_ui.h"
#include "app/search/saved_expression_list.h"
#include "app/search/search_menus.h"
#include "foundation/messages/messages.h"
#include "foundation/text/text_edge_ui.h"
#include "foundation/window/clipboard_offers_ui.h"
#include "platform/docview/frame.h"
#include "platform/prompt.h"
#include "resources/command_ids.h"
#include "resources/strings_internet_search.h"

namespace qx {

namespace {

// How long records that arrived wait before the views show them.
constexpr int kArrivalsShownMs = 200;
// The ids that OnCmdMsg holds back while no term box has the focus. The list has to match
// RegisterEditCommands: an id registered there but left out here could be taken by this view and
// do nothing, instead of passing on to the record list.
constexpr unsigned kEditCommands[] = {ID_EDIT_UNDO,  ID_EDIT_REDO,  ID_EDIT_CUT,       ID_EDIT_COPY,
                                      ID_EDIT_PASTE, ID_EDIT_CLEAR, ID_EDIT_SELECT_ALL};

bool IsEditCommand(unsigned id)
{
    return std::find(std::begin(kEditCommands), std::end(kEditCommands), id) !=
           std::end(kEditCommands);
}

bool ClipboardHasText()
{
    return ClipboardOffers(wxDF_UNICODETEXT);
}

} // namespace

CInetSearchView::CInetSearchView(wxWindow* parent, CInetSearchDoc& doc)
    : wxPanel(parent, wxID_ANY), m_doc(doc)
{
    m_arrivals.Bind(wxEVT_TIMER, [this](wxTimerEvent&) { ShowArrivedRecords(); });
}

// Called by the derived view's constructor once its rows exist. The view keeps a plain pointer to
// `rows` and does not own them, so they have to outlive the use of the pane. Session() is virtual
// and is reached when a handler runs, not while it is registered.
void CInetSearchView::BuildPane(SearchItemRows& rows)
{
    m_rows = &rows;
    auto* top = new wxBoxSizer(wxVERTICAL);
    m_rowsPanel = new SearchRowsPanel(this, rows);
    m_rowsPanel->SetEnterHandler([this] {
        // Enter starts a search only while none runs.
        if (Session().GetState() == SearchState::kIdle)
            RunSearch();
    });
    top->Add(m_rowsPanel, 1, wxEXPAND);

    auto* statusRow = new wxBoxSizer(wxHORIZONTAL);
    m_statusRow = statusRow;
    auto* logButton =
        new wxBitmapButton(this, WxIdOfCommand(ID_INET_VIEW_LOG), ButtonImage(ID_INET_VIEW_LOG));
    logButton->SetToolTip(wxS("View log file"));
    statusRow->Add(logButton, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, FromDIP(6));
    m_status = new wxStaticText(this, wxID_ANY, Utf8ToWx(LoadMessageText(kMsgReady)));
    statusRow->Add(m_status, 1, wxALIGN_CENTER_VERTICAL);
    top->Add(statusRow, 0, wxEXPAND | wxALL, FromDIP(2));
    SetSizer(top);
    // The button carries the command's id but is handled here; the event is not skipped, so it
    // does not travel on to the parents and open the log a second time.
    logButton->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { ViewLog(); });
    // A row control with the focus makes this the frame's active view, so that the edit
    // commands reach the focused term box before the record list.
    Bind(wxEVT_CHILD_FOCUS, [this](wxChildFocusEvent& event) {
        if (CFrame* frame = GetParentFrame())
            frame->SetActiveView(this);
        event.Skip();
    });

    // New Search discards what the controls hold, so it does not pull first. The rows are reset
    // before SaveDefaultQuery, so the session does not save the old query.
    OnCommand(ID_INET_NEW_SEARCH, [this] {
        m_rows->ResetToDefault();
        m_rows->SetCurrentCell({SearchItemRows::kTermColumn, 0});
        Session().SaveDefaultQuery();
        PushRows();
        FocusCurrentCell();
    });
    // Pulling first keeps text typed since the last pull, which the push after the insertion would
    // otherwise overwrite. The new row goes below the current one: with the cursor in row 1 it is
    // inserted at index 2.
    OnCommand(ID_INET_NEW_ITEM, [this] {
        PullRows();
        m_rows->InsertRow(m_rows->GetCurrentRow() + 1);
        PushRows();
        FocusCurrentCell();
    });
    OnUpdateCommand(ID_INET_NEW_ITEM,
                    [this](CCmdUI& ui) { ui.Enable(m_rows->GetRowCount() < kMaxSearchItemRows); });
    OnCommand(ID_INET_DELETE_ITEM, [this] {
        PullRows();
        m_rows->DeleteRow(m_rows->GetCurrentRow());
        PushRows();
        FocusCurrentCell();
    });
    OnUpdateCommand(ID_INET_DELETE_ITEM,
                    [this](CCmdUI& ui) { ui.Enable(m_rows->GetRowCount() > 1); });
    OnCommand(ID_INET_CLEAR_RESULTS, [this] { ClearResults(); });
    // Off while a search runs or is paused, so results are not cleared under a session that may
    // still store records.
    OnUpdateCommand(ID_INET_CLEAR_RESULTS, [this](CCmdUI& ui) {
        ui.Enable(m_doc.HasRecords() && Session().GetState() == SearchState::kIdle);
    });
    OnCommand(ID_INET_VIEW_LOG, [this] { ViewLog(); });
    OnCommand(ID_INET_INSERT_TERM, [this] { InsertTerm(); });
    RegisterSearchCommands();
    RegisterExpressionCommands();
    RegisterEditCommands();
}

void CInetSearchView::RegisterSearchCommands()
{
    const auto state = [this] { return Session().GetState(); };
    OnCommand(ID_INET_SEARCH, [this] { RunSearch(); });
    // The pull is made on each update so that the command follows the text being typed, and not
    // the rows as they stood at the last command.
    OnUpdateCommand(ID_INET_SEARCH, [this, state](CCmdUI& ui) {
        PullRows();
        ui.Enable(state() == SearchState::kIdle && !m_rows->AreAllTermsEmpty());
    });
    OnCommand(ID_INET_PAUSE, [this] { Session().Pause(); });
    OnUpdateCommand(ID_INET_PAUSE,
                    [state](CCmdUI& ui) { ui.Enable(state() == SearchState::kSearching); });
    OnCommand(ID_INET_RESUME, [this] { Session().Resume(); });
    OnUpdateCommand(ID_INET_RESUME,
                    [state](CCmdUI& ui) { ui.Enable(state() == SearchState::kPaused); });
    OnCommand(ID_INET_STOP, [this] { StopSearch(); });
    OnUpdateCommand(ID_INET_STOP, [state](CCmdUI& ui) {
        ui.Enable(state() == SearchState::kSearching || state() == SearchState::kPaused);
    });
}

void CInetSearchView::RegisterExpressionCommands()
{
    OnCommand(ID_INET_EXPRESSIONS, [this] { PopupAtCommand(BuildExpressionsMenu()); });
    OnCommand(ID_ADD_EXPRESSION, [this] { AddExpression(); });
    OnUpdateCommand(ID_ADD_EXPRESSION, [this](CCmdUI& ui) {
        PullRows();
        ui.Enable(!m_rows->AreAllTermsEmpty());
    });
    OnCommand(ID_ORGANIZE_EXPRESSIONS, [this] {
        COrganizeSearchExpressionsDlg dialog(this, ExpressionList());
        dialog.ShowModal();
    });
    OnUpdateCommand(ID_ORGANIZE_EXPRESSIONS,
                    [this](CCmdUI& ui) { ui.Enable(ExpressionList().GetCount() > 0); });
    OnCommand(ID_LOAD_EXPRESSION, [this] { LoadExpression(); });
    OnUpdateCommand(ID_LOAD_EXPRESSION,
                    [this](CCmdUI& ui) { ui.Enable(ExpressionList().GetCount() > 0); });
    // The id's distance from the first one is the entry's index: ID_EXPRESSION_FIRST + 3 recalls
    // entry 3. An empty name means there is nothing to recall.
    OnCommandRange(ID_EXPRESSION_FIRST, ID_EXPRESSION_LAST, [this](unsigned id) {
        const std::string name =
            ExpressionList().GetName(static_cast<int>(id - ID_EXPRESSION_FIRST));
        if (!name.empty())
            RecallExpression(name);
    });
    for (unsigned id = ID_EXPRESSION_FIRST; id <= ID_EXPRESSION_LAST; ++id)
        OnUpdateCommand(id, [this](CCmdUI& ui) { UpdateExpressionItem(ui, ExpressionList()); });
}

void CInetSearchView::RegisterEditCommands()
{
    // Each runs on the focused term box; OnCmdMsg passes them on when there is none.
    const auto on = [this](unsigned id, std::function<void(wxTextCtrl&)> act) {
        // `act` is captured by value because the handler outlives this function. The focus is
        // looked up when the command runs, since rows and boxes may have changed since
        // registration.
        OnCommand(id, [this, act] {
            if (wxTextCtrl* edit = GetFocusedEdit())
                act(*edit);
        });
    };
    const auto enable = [this](unsigned id, std::function<bool(wxTextCtrl&)> test) {
        OnUpdateCommand(id, [this, test](CCmdUI& ui) {
            wxTextCtrl* edit = GetFocusedEdit();
            ui.Enable(edit && test(*edit));
        });
    };
    on(ID_EDIT_UNDO, [](wxTextCtrl& edit) { edit.Undo(); });
    enable(ID_EDIT_UNDO, [](wxTextCtrl& edit) { return edit.CanUndo(); });
    on(ID_EDIT_REDO, [](wxTextCtrl& edit) { edit.Redo(); });
    enable(ID_EDIT_REDO, [](wxTextCtrl& edit) { return edit.CanRedo(); });
    on(ID_EDIT_CUT, [](wxTextCtrl& edit) { edit.Cut(); });
    enable(ID_EDIT_CUT, [](wxTextCtrl& edit) { return edit.CanCopy(); });
    on(ID_EDIT_COPY, [](wxTextCtrl& edit) { edit.Copy(); });
    enable(ID_EDIT_COPY, [](wxTextCtrl& edit) { return edit.CanCopy(); });
    on(ID_EDIT_PASTE, [](wxTextCtrl& edit) { edit.Paste(); });
    enable(ID_EDIT_PASTE, [](wxTextCtrl&) { return ClipboardHasText(); });
    on(ID_EDIT_CLEAR, [](wxTextCtrl& edit) {
        long from = 0, to = 0;
        edit.GetSelection(&from, &to);
        // Equal ends mean a bare caret with nothing selected, so nothing is removed.
        if (from != to)
            edit.Remove(from, to);
    });
    // No rule of its own: enabled wherever a term box has the caret, not left to the list.
    enable(ID_EDIT_CLEAR, [](wxTextCtrl&) { return true; });
    // A one-line box keeps its caret at the end in view by itself.
    on(ID_EDIT_SELECT_ALL, [](wxTextCtrl& edit) { edit.SelectAll(); });
    enable(ID_EDIT_SELECT_ALL, [](wxTextCtrl& edit) { return !edit.IsEmpty(); });
}

bool CInetSearchView::OnCmdMsg(unsigned id, CCmdUI* update, bool probe)
{
    // Without a focused term box the edit commands belong to the next command view.
    if (IsEditCommand(id) && !GetFocusedEdit())
        return false;
    return CView::OnCmdMsg(id, update, probe);
}

// Compares the focused window with the term box of each row, so focus in an operator or field
// choice gives null. m_rowsPanel is null until BuildPane has made it.
wxTextCtrl* CInetSearchView::GetFocusedEdit() const
{
    wxWindow* focus = wxWindow::FindFocus();
    if (!focus || !m_rowsPanel)
        return nullptr;
    for (int row = 0; row < m_rows->GetRowCount(); ++row)
        if (m_rowsPanel->GetTermBox(row) == focus)
            return m_rowsPanel->GetTermBox(row);
    return nullptr;
}

void CInetSearchView::RunSearch()
{
    PullRows();
    // Enter comes here without passing the Search command's enabling test, so a query of empty
    // terms is turned away again.
    if (m_rows->AreAllTermsEmpty())
        return;
    Session().Search();
}

void CInetSearchView::InsertTerm()
{
    PullRows();
    RunInternetSearchInsertTerm(this, m_doc,
                                [this](const std::string& term) { ReplaceCurrentTerm(term); });
}

// Writes the term to both the control and the row, so the two agree without a pull or push.
// ChangeValue, unlike SetValue, sends no text event. If the current row has no term box, nothing
// changes.
void CInetSearchView::ReplaceCurrentTerm(const std::string& term)
{
    const int row = m_rows->GetCurrentRow();
    if (wxTextCtrl* box = m_rowsPanel->GetTermBox(row)) {
        box->ChangeValue(Utf8ToWx(term));
        m_rows->Row(row).term = term;
        m_rows->SetCurrentCell({SearchItemRows::kTermColumn, row});
        box->SetFocus();
    }
}

wxMenu* CInetSearchView::BuildExpressionsMenu()
{
    return NewExpressionsMenu(ExpressionList());
}

void CInetSearchView::AddExpression()
{
    PullRows();
    if (m_rows->AreAllTermsEmpty())
        return;
    CAddSearchExpressionDlg dialog(this, ExpressionList());
    if (dialog.ShowModal() == wxID_OK)
        AddRowsExpression(ExpressionList(), dialog.GetExpressionName(), *m_rows);
    FocusCurrentCell();
}

void CInetSearchView::LoadExpression()
{
    CLoadSearchExpressionsDlg dialog(this, ExpressionList());
    if (dialog.ShowModal() == wxID_OK && !dialog.GetExpressionName().empty())
        RecallExpression(dialog.GetExpressionName());
}

// A failed recall returns before the push, so the controls keep what they show. On success the
// cursor goes to row 0, as its old row may lie beyond the loaded ones: row 4 does not exist after
// loading two rows.
bool CInetSearchView::RecallExpression(const std::string& name)
{
    PullRows();
    if (!RecallRowsExpression(ExpressionList(), name, *m_rows))
        return false;
    m_rows->SetCurrentCell({SearchItemRows::kTermColumn, 0});
    PushRows();
    FocusCurrentCell();
    return true;
}

void CInetSearchView::PopupAtCommand(wxMenu* menu)
{
    // PopupMenu does not take ownership and returns once the menu is closed, so the menu is freed
    // at the end of this function.
    std::unique_ptr<wxMenu> owned(menu);
    // From a toolbar button the menu opens at the pointer, from a key below the rows.
    const wxPoint pointer = wxGetMousePosition();
    const bool fromBar = dynamic_cast<wxToolBar*>(wxFindWindowAtPoint(pointer)) != nullptr;
    PopupMenu(menu, fromBar ? ScreenToClient(pointer) : wxPoint(0, 0));
}

void CInetSearchView::OnUpdate(CView*, uint32_t hint, CObject* object)
{
    // The object is compared with this view's own frame, so the closing of another window leaves
    // the search running.
    if (hint == kHintSearchFrameClosing && object == static_cast<CObject*>(GetParentFrame()))
        StopSearch();
    // The views were just told of every record stored (the commit that ends a search tells
    // them): the list is not rebuilt a second time for the same records.
    if (hint == kHintRecordsChanged && m_arrivalsWaiting) {
        m_arrivalsWaiting = false;
        m_arrivals.Stop();
    }
}

wxChoice* CInetSearchView::GetOperatorChoice(int row) const
{
    return m_rowsPanel->GetOperatorChoice(row);
}

wxChoice* CInetSearchView::GetFieldChoice(int row) const
{
    return m_rowsPanel->GetFieldChoice(row);
}

wxTextCtrl* CInetSearchView::GetTermBox(int row) const
{
    return m_rowsPanel->GetTermBox(row);
}

wxString CInetSearchView::GetStatusText() const
{
    return m_status->GetLabel();
}

void CInetSearchView::FocusCurrentCell()
{
    m_rowsPanel->FocusCurrentCell();
}

void CInetSearchView::PullRows()
{
    m_rowsPanel->Pull();
}

void CInetSearchView::PushRows()
{
    m_rowsPanel->Push();
}

void CInetSearchView::FitPaneToRows()
{
    auto* splitter = dynamic_cast<wxSplitterWindow*>(GetParent());
    if (!splitter || InternetPaneHeightSetting().Get() > 0)
        return;
    // The two FromDIP(2) are the borders above and below the status row, which BuildPane adds with
    // wxALL. At 100% scaling, rows of 120 and a status row of 24 pixels give 120 + 24 + 4 = 148.
    const int height =
        m_rowsPanel->GetSizer()->CalcMin().y + m_statusRow->CalcMin().y + 2 * FromDIP(2);
    splitter->SetSashPosition(std::max(height, splitter->GetMinimumPaneSize()));
}

void CInetSearchView::SetStatus(const std::string& text)
{
    m_status->SetLabel(Utf8ToWx(text));
}

void CInetSearchView::ClearResults()
{
    if (!m_doc.HasRecords())
        return;
    // Clearing cannot be undone: No is the default.
    if (ask(LoadMessageText(kMsgClearResults), MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) == IDYES)
        m_doc.ClearResults();
}

// DecideClearBeforeSearch settles the matter or calls for the question. Yes discards the old
// records, No keeps them and lets the search go on, and Cancel returns false. The default button
// is No, so pressing Enter deletes nothing.
bool CInetSearchView::ConfirmClearResults()
{
    switch (DecideClearBeforeSearch(m_doc.HasRecords())) {
    case ClearBeforeSearch::kKeep:
        return true;
    case ClearBeforeSearch::kClear:
        m_doc.ClearResults();
        return true;
    case ClearBeforeSearch::kAsk:
        break;
    }
    const int answer =
        ask(LoadMessageText(kMsgClearResults), MB_YESNOCANCEL | MB_ICONQUESTION | MB_DEFBUTTON2);
    if (answer == IDCANCEL)
        return false;
    if (answer == IDYES)
        m_doc.ClearResults();
    return true;
}

void CInetSearchView::ViewLog()
{
    SearchLogDialog dialog(this, Session().StatusLog(), Session().RecordLog());
    // The session can write to the dialog while its modal loop runs. The pointer has to be cleared
    // afterwards, because the dialog is a local object and is gone when this returns.
    m_logDialog = &dialog;
    dialog.ShowModal();
    m_logDialog = nullptr;
}

SearchLogSink* CInetSearchView::LiveLog()
{
    return m_logDialog;
}

// The first record of a batch starts the 200 ms timer and later ones do not restart it, so a
// steady stream cannot put the refresh off: records at 0, 50 and 190 ms appear together at about
// 200 ms, and one at 210 ms starts the next wait.
void CInetSearchView::NoteRecordsArrived()
{
    m_doc.SetResultsChanged();
    if (!m_arrivalsWaiting) {
        m_arrivalsWaiting = true;
        m_arrivals.StartOnce(kArrivalsShownMs);
    }
}

// Reached from the timer and also directly from a derived view, so it stops the timer and returns
// when nothing waits.
void CInetSearchView::ShowArrivedRecords()
{
    m_arrivals.Stop();
    if (!m_arrivalsWaiting)
        return;
    // Cleared before the broadcast, so that OnUpdate finds nothing waiting if the hint comes back
    // to this view.
    m_arrivalsWaiting = false;
    m_doc.BroadcastUpdate(kHintRecordsChanged);
}

} // namespace qx
