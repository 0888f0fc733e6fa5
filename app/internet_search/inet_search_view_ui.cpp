#include "app/internet_search/inet_search_view_ui.h"

#include <wx/bmpbuttn.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include "app/button_image_ui.h"
#include "app/internet_search/inet_search_doc.h"
#include "app/internet_search/inet_search_ids.h"
#include "app/internet_search/search_dialogs_ui.h"
#include "app/internet_search/search_rows_panel_ui.h"
#include "foundation/messages/messages.h"
#include "platform/docview/frame.h"
#include "platform/prompt.h"
#include "resources/command_ids.h"

namespace qx {

namespace {

constexpr unsigned kMsgClearResults = 5206;
constexpr unsigned kMsgReady = 33881;

} // namespace

CInetSearchView::CInetSearchView(wxWindow* parent, CInetSearchDoc& doc)
    : wxPanel(parent, wxID_ANY), m_doc(doc)
{
}

void CInetSearchView::BuildPane(SearchItemRows& rows)
{
    m_rows = &rows;
    auto* top = new wxBoxSizer(wxVERTICAL);
    m_rowsPanel = new SearchRowsPanel(this, rows);
    m_rowsPanel->SetEnterHandler([this] {
        // Enter starts a search only while none runs.
        if (GetSearchState() == SearchState::kIdle)
            RunSearch();
    });
    top->Add(m_rowsPanel, 1, wxEXPAND);

    auto* statusRow = new wxBoxSizer(wxHORIZONTAL);
    auto* logButton =
        new wxBitmapButton(this, WxIdOfCommand(ID_INET_VIEW_LOG), ButtonImage(ID_INET_VIEW_LOG));
    logButton->SetToolTip("View log file");
    statusRow->Add(logButton, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, FromDIP(6));
    m_status = new wxStaticText(this, wxID_ANY, LoadMessageText(kMsgReady));
    statusRow->Add(m_status, 1, wxALIGN_CENTER_VERTICAL);
    top->Add(statusRow, 0, wxEXPAND | wxALL, FromDIP(2));
    SetSizer(top);
    logButton->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { ViewLog(); });

    OnCommand(ID_INET_NEW_SEARCH, [this] {
        m_rows->ResetToDefault();
        m_rows->SetCurrentCell({SearchItemRows::kTermColumn, 0});
        SaveDefaultQuery();
        PushRows();
        FocusCurrentCell();
    });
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
    OnUpdateCommand(ID_INET_CLEAR_RESULTS, [this](CCmdUI& ui) {
        ui.Enable(m_doc.HasRecords() && GetSearchState() == SearchState::kIdle);
    });
    OnCommand(ID_INET_VIEW_LOG, [this] { ViewLog(); });
}

void CInetSearchView::OnUpdate(CView*, uint32_t hint, CObject* object)
{
    if (hint == kHintSearchFrameClosing && object == static_cast<CObject*>(GetParentFrame()))
        StopSearch();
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

void CInetSearchView::SetStatus(const std::string& text)
{
    m_status->SetLabel(wxString::FromUTF8(text));
}

void CInetSearchView::ClearResults()
{
    if (!m_doc.HasRecords())
        return;
    if (ask(LoadMessageText(kMsgClearResults), MB_YESNO | MB_ICONQUESTION) == IDYES)
        m_doc.ClearResults();
}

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
    const int answer = ask(LoadMessageText(kMsgClearResults), MB_YESNOCANCEL | MB_ICONQUESTION);
    if (answer == IDCANCEL)
        return false;
    if (answer == IDYES)
        m_doc.ClearResults();
    return true;
}

void CInetSearchView::ViewLog()
{
    SearchLogDialog dialog(this, StatusLog(), RecordLog());
    m_logDialog = &dialog;
    dialog.ShowModal();
    m_logDialog = nullptr;
}

SearchLogSink* CInetSearchView::LiveLog()
{
    return m_logDialog;
}

void CInetSearchView::NoteRecordsArrived()
{
    m_doc.SetResultsChanged();
    m_doc.BroadcastUpdate(kHintRecordsChanged);
}

} // namespace qx
