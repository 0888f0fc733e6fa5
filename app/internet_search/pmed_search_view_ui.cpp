#include "app/internet_search/pmed_search_view_ui.h"

#include <algorithm>

#include <wx/bmpbuttn.h>
#include <wx/choice.h>
#include <wx/scrolwin.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "app/button_image_ui.h"
#include "app/internet_search/inet_search_doc.h"
#include "app/internet_search/inet_search_ids.h"
#include "app/internet_search/search_dialogs_ui.h"
#include "foundation/files/paths.h"
#include "foundation/messages/messages.h"
#include "platform/docview/frame.h"
#include "platform/prompt.h"
#include "resources/command_ids.h"

namespace qx {

namespace {

constexpr unsigned kMsgClearResults = 5206;
constexpr unsigned kMsgReady = 33881;

std::filesystem::path PubMedConfigPath()
{
    return ResolveProgramRelativePath("Config") / "Pubmed.cfg";
}

} // namespace

CPmedSearchView::CPmedSearchView(wxWindow* parent, CInetSearchDoc& doc)
    : wxPanel(parent, wxID_ANY), m_doc(doc),
      m_session(std::make_unique<PubMedSearchSession>(*this, doc, PubMedConfigPath()))
{
    // The field choice lists its labels sorted; its positions map to the table's indexes.
    const auto& choices = m_session->Rows().FieldChoices();
    for (const auto& choice : choices)
        m_fieldOrder.push_back(choice.data);
    std::sort(m_fieldOrder.begin(), m_fieldOrder.end(), [&choices](int32_t a, int32_t b) {
        return choices[static_cast<std::size_t>(a)].label <
               choices[static_cast<std::size_t>(b)].label;
    });

    auto* top = new wxBoxSizer(wxVERTICAL);
    m_rowsPanel = new wxScrolledWindow(this, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                       wxVSCROLL | wxTAB_TRAVERSAL);
    m_rowsPanel->SetScrollRate(0, FromDIP(12));
    m_rowsSizer = new wxFlexGridSizer(3, FromDIP(4), FromDIP(6));
    m_rowsSizer->AddGrowableCol(2, 1);
    auto* rowsOuter = new wxBoxSizer(wxVERTICAL);
    rowsOuter->Add(m_rowsSizer, 0, wxEXPAND | wxALL, FromDIP(6));
    m_rowsPanel->SetSizer(rowsOuter);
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

    m_session->CreateLogs();
    RegisterCommands();
}

CPmedSearchView::~CPmedSearchView()
{
    m_session.reset(); // stops a running search before the controls go
}

void CPmedSearchView::OnInitialUpdate()
{
    m_session->Rows().Attach();
    if (!m_session->LoadDefaultQuery())
        m_session->Rows().ResetToDefault();
    PushRows();
    FocusCurrentCell();
}

void CPmedSearchView::OnUpdate(CView*, uint32_t hint, CObject* object)
{
    // The search view does not redraw on database hints; a closing frame of its own ends
    // the search.
    if (hint == kHintSearchFrameClosing && object == static_cast<CObject*>(GetParentFrame()))
        m_session->StopSearch();
}

void CPmedSearchView::RegisterCommands()
{
    const auto state = [this] { return m_session->GetState(); };
    OnCommand(ID_INET_SEARCH, [this] { RunSearch(); });
    OnUpdateCommand(ID_INET_SEARCH, [this, state](CCmdUI& ui) {
        PullRows();
        ui.Enable(state() == SearchState::kIdle && !m_session->Rows().AreAllTermsEmpty());
    });
    OnCommand(ID_INET_PAUSE, [this] { m_session->Pause(); });
    OnUpdateCommand(ID_INET_PAUSE,
                    [state](CCmdUI& ui) { ui.Enable(state() == SearchState::kSearching); });
    OnCommand(ID_INET_RESUME, [this] { m_session->Resume(); });
    OnUpdateCommand(ID_INET_RESUME,
                    [state](CCmdUI& ui) { ui.Enable(state() == SearchState::kPaused); });
    OnCommand(ID_INET_STOP, [this] { m_session->StopSearch(); });
    OnUpdateCommand(ID_INET_STOP, [state](CCmdUI& ui) {
        ui.Enable(state() == SearchState::kSearching || state() == SearchState::kPaused);
    });
    OnCommand(ID_INET_NEW_SEARCH, [this] {
        m_session->Rows().ResetToDefault();
        m_session->Rows().SetCurrentCell({SearchItemRows::kTermColumn, 0});
        m_session->SaveDefaultQuery();
        PushRows();
        FocusCurrentCell();
    });
    OnCommand(ID_INET_NEW_ITEM, [this] {
        PullRows();
        m_session->Rows().InsertRow(m_session->Rows().GetCurrentRow() + 1);
        PushRows();
        FocusCurrentCell();
    });
    OnUpdateCommand(ID_INET_NEW_ITEM, [this](CCmdUI& ui) {
        ui.Enable(m_session->Rows().GetRowCount() < kMaxSearchItemRows);
    });
    OnCommand(ID_INET_DELETE_ITEM, [this] {
        PullRows();
        m_session->Rows().DeleteRow(m_session->Rows().GetCurrentRow());
        PushRows();
        FocusCurrentCell();
    });
    OnUpdateCommand(ID_INET_DELETE_ITEM,
                    [this](CCmdUI& ui) { ui.Enable(m_session->Rows().GetRowCount() > 1); });
    OnCommand(ID_INET_CLEAR_RESULTS, [this] { ClearResults(); });
    OnUpdateCommand(ID_INET_CLEAR_RESULTS, [this, state](CCmdUI& ui) {
        ui.Enable(m_doc.HasRecords() && state() == SearchState::kIdle);
    });
    OnCommand(ID_INET_VIEW_LOG, [this] { ViewLog(); });
}

wxChoice* CPmedSearchView::GetOperatorChoice(int row) const
{
    return row >= 0 && row < static_cast<int>(m_controls.size()) ? m_controls[row].op : nullptr;
}

wxChoice* CPmedSearchView::GetFieldChoice(int row) const
{
    return row >= 0 && row < static_cast<int>(m_controls.size()) ? m_controls[row].field : nullptr;
}

wxTextCtrl* CPmedSearchView::GetTermBox(int row) const
{
    return row >= 0 && row < static_cast<int>(m_controls.size()) ? m_controls[row].term : nullptr;
}

wxString CPmedSearchView::GetStatusText() const
{
    return m_status->GetLabel();
}

void CPmedSearchView::PullRows()
{
    PubMedSearchRows& rows = m_session->Rows();
    for (int i = 0; i < rows.GetRowCount() && i < static_cast<int>(m_controls.size()); ++i) {
        const RowControls& c = m_controls[static_cast<std::size_t>(i)];
        SearchItemRow& row = rows.Row(i);
        row.op = c.op ? c.op->GetSelection() : -1;
        const int field = c.field->GetSelection();
        row.field = field == wxNOT_FOUND ? -1 : m_fieldOrder[static_cast<std::size_t>(field)];
        row.term = c.term->GetValue().utf8_string();
    }
}

void CPmedSearchView::PushRows()
{
    m_rowsPanel->Freeze();
    m_rowsSizer->Clear(true);
    m_controls.clear();
    const PubMedSearchRows& rows = m_session->Rows();
    const auto& choices = rows.FieldChoices();
    wxArrayString fieldLabels;
    for (int32_t data : m_fieldOrder)
        fieldLabels.Add(choices[static_cast<std::size_t>(data)].label);
    wxArrayString operators;
    for (const auto& name : SearchItemRows::OperatorNames())
        operators.Add(name);

    for (int i = 0; i < rows.GetRowCount(); ++i) {
        const SearchItemRow& row = rows.Row(i);
        RowControls c;
        if (i == 0) {
            m_rowsSizer->Add(new wxStaticText(m_rowsPanel, wxID_ANY, "Search for :"), 0,
                             wxALIGN_CENTER_VERTICAL);
        } else {
            c.op = new wxChoice(m_rowsPanel, SearchItemRows::GetControlId(i, 0), wxDefaultPosition,
                                wxDefaultSize, operators);
            c.op->SetSelection(row.op >= 0 && row.op < 3 ? row.op : wxNOT_FOUND);
            m_rowsSizer->Add(c.op, 0, wxALIGN_CENTER_VERTICAL);
        }
        c.field = new wxChoice(m_rowsPanel, SearchItemRows::GetControlId(i, 1), wxDefaultPosition,
                               wxDefaultSize, fieldLabels);
        const auto at = std::find(m_fieldOrder.begin(), m_fieldOrder.end(), row.field);
        c.field->SetSelection(
            at == m_fieldOrder.end() ? wxNOT_FOUND : static_cast<int>(at - m_fieldOrder.begin()));
        c.term = new wxTextCtrl(m_rowsPanel, SearchItemRows::GetControlId(i, 2),
                                wxString::FromUTF8(row.term), wxDefaultPosition, wxDefaultSize,
                                wxTE_PROCESS_ENTER);
        m_rowsSizer->Add(c.field, 0, wxALIGN_CENTER_VERTICAL);
        m_rowsSizer->Add(c.term, 1, wxEXPAND | wxALIGN_CENTER_VERTICAL);
        for (wxWindow* control : {static_cast<wxWindow*>(c.op), static_cast<wxWindow*>(c.field),
                                  static_cast<wxWindow*>(c.term)})
            if (control)
                control->Bind(wxEVT_SET_FOCUS, &CPmedSearchView::OnControlFocus, this);
        c.term->Bind(wxEVT_TEXT_ENTER, &CPmedSearchView::OnTermEnter, this);
        m_controls.push_back(c);
    }
    m_rowsPanel->FitInside();
    m_rowsPanel->Layout();
    m_rowsPanel->Thaw();
}

void CPmedSearchView::FocusCurrentCell()
{
    const SearchCell cell = m_session->Rows().GetCurrentCell();
    wxWindow* control = cell.column == 0   ? static_cast<wxWindow*>(GetOperatorChoice(cell.row))
                        : cell.column == 1 ? static_cast<wxWindow*>(GetFieldChoice(cell.row))
                                           : static_cast<wxWindow*>(GetTermBox(cell.row));
    if (control) {
        control->SetFocus();
    }
}

void CPmedSearchView::OnControlFocus(wxFocusEvent& event)
{
    event.Skip();
    auto* window = dynamic_cast<wxWindow*>(event.GetEventObject());
    if (!window)
        return;
    m_session->Rows().SetCurrentCell(SearchItemRows::GetCellFromId(window->GetId()));
    if (auto* term = dynamic_cast<wxTextCtrl*>(window))
        term->CallAfter([term] { term->SelectAll(); });
}

void CPmedSearchView::OnTermEnter(wxCommandEvent&)
{
    // Enter starts a search only while none runs.
    if (m_session->GetState() == SearchState::kIdle)
        RunSearch();
}

void CPmedSearchView::RunSearch()
{
    PullRows();
    if (m_session->Rows().AreAllTermsEmpty())
        return;
    m_session->Search();
}

void CPmedSearchView::ClearResults()
{
    if (!m_doc.HasRecords())
        return;
    if (ask(LoadMessageText(kMsgClearResults), MB_YESNO | MB_ICONQUESTION) == IDYES)
        m_doc.ClearResults();
}

void CPmedSearchView::ViewLog()
{
    SearchLogDialog dialog(this, m_session->StatusLog(), m_session->RecordLog());
    m_logDialog = &dialog;
    dialog.ShowModal();
    m_logDialog = nullptr;
}

// PubMedSearchHost.

void CPmedSearchView::SetStatusText(const std::string& text)
{
    m_status->SetLabel(wxString::FromUTF8(text));
}

void CPmedSearchView::SearchStateChanged(SearchState)
{
    // The toolbar's buttons follow the state through their update handlers.
}

bool CPmedSearchView::ChooseRetrieveRange(int32_t total, int32_t& choice, int32_t& first,
                                          int32_t& last)
{
    RetrieveRecordsDialog dialog(this, total, choice, first, last);
    if (dialog.ShowModal() != wxID_OK)
        return false;
    choice = dialog.GetChoice();
    first = choice == 1 ? dialog.GetFrom() : 1;
    last = choice == 1 ? dialog.GetTo() : total;
    return true;
}

bool CPmedSearchView::ConfirmClearBeforeSearch()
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

void CPmedSearchView::RecordsArrived()
{
    m_doc.SetResultsChanged();
    m_doc.BroadcastUpdate(kHintRecordsChanged);
}

void CPmedSearchView::WakeMainThread()
{
    CallAfter([this] {
        if (m_session)
            m_session->PumpWorkerEvents();
    });
}

SearchLogSink* CPmedSearchView::LiveLog()
{
    return m_logDialog;
}

} // namespace qx
