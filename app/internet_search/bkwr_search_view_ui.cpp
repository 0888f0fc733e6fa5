/*
 * Connects the search pane to a BkwrSearchSession, which does the searching and calls back through
 * the BkwrSearchHost methods. A timer on the main thread calls Pump, and its rate follows the
 * session's state. The controls and the session both hold the rows: PullRows runs before the
 * session works on them, and PushRows shows them again after the session has changed them.
 */
#include "app/internet_search/bkwr_search_view_ui.h"

#include <wx/msgdlg.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include "app/internet_search/bkwr_search_frame_ui.h"
#include "app/internet_search/inet_search_doc.h"
#include "app/internet_search/inet_search_ids.h"
#include "app/internet_search/select_hosts_dialog_ui.h"
#include "app/options/internet_options_hint.h"
#include "app/search/saved_expression_list.h"
#include "foundation/files/paths.h"
#include "foundation/messages/messages.h"
#include "foundation/text/text_edge_ui.h"
#include "platform/docview/frame.h"
#include "platform/prompt.h"
#include "resources/strings_internet_search.h"

namespace qx {

namespace {

// While a search runs, often enough that the next batch is asked for as soon as one arrives;
// otherwise rarely enough to cost nothing.
constexpr int kSearchPumpMilliseconds = 10;
constexpr int kIdlePumpMilliseconds = 30;

} // namespace

// A null search is replaced by the YAZ one. The session gets a reference to this view as its host,
// so it must not outlive the view.
CBkwrSearchView::CBkwrSearchView(wxWindow* parent, CInetSearchDoc& doc,
                                 std::unique_ptr<BkwrSearch> search)
    : CInetSearchView(parent, doc), m_session(std::make_unique<BkwrSearchSession>(
                                        *this, doc, search ? std::move(search) : MakeYazSearch(),
                                        ResolveProgramRelativePath("BkwrAPI"),
                                        ResolveProgramRelativePath("Config") / "MARC.cfg")),
      m_pump(this)
{
    BuildPane(m_session->Rows());
    m_session->CreateLogs();
    InternetExpressionList().Load();
    RegisterCommands();
    Bind(wxEVT_TIMER, [this](wxTimerEvent&) { m_session->Pump(); });
    m_pump.Start(kIdlePumpMilliseconds);
}

CBkwrSearchView::~CBkwrSearchView()
{
    // A tick after the reset would call Pump through a null session, so the timer stops first.
    m_pump.Stop();
    m_session.reset(); // ends a running search before the controls go
}

void CBkwrSearchView::OnInitialUpdate()
{
    m_session->ResetSearch();
    PushRows();
    FitPaneToRows();
    FocusCurrentCell();
}

void CBkwrSearchView::OnUpdate(CView* sender, uint32_t hint, CObject* object)
{
    if (hint == kHintInternetOptionsChanged) {
        // What the controls hold goes to the rows first; otherwise PushRows would overwrite it
        // once the field lists are renewed.
        PullRows();
        m_session->RefreshFieldLists();
        PushRows();
        return;
    }
    CInetSearchView::OnUpdate(sender, hint, object);
}

void CBkwrSearchView::RegisterCommands()
{
    OnCommand(ID_INET_SELECT_HOSTS, [this] {
        PullRows();
        m_session->SelectHosts();
    });
}

void CBkwrSearchView::StopSearch()
{
    // A search the user ends has no "no matches" notice; an idle session still closes its
    // connection.
    const SearchState state = m_session->GetState();
    if (state == SearchState::kSearching || state == SearchState::kPaused)
        m_session->Stop();
    else
        m_session->StopSearch();
}

SavedExpressionList& CBkwrSearchView::ExpressionList()
{
    return InternetExpressionList();
}

bool CBkwrSearchView::SelectHosts(BkwrHostList& hosts, BkwrSelection& selection)
{
    // The dialog's results are copied out only on OK; after a cancel both arguments keep their
    // values.
    SelectHostsDialog dialog(this, hosts, selection);
    if (dialog.ShowModal() != wxID_OK)
        return false;
    hosts = dialog.GetHosts();
    selection = dialog.GetSelection();
    return true;
}

void CBkwrSearchView::RecordsArrived()
{
    NoteRecordsArrived();
}

void CBkwrSearchView::SearchStateChanged(SearchState state)
{
    // Starting a running wxTimer restarts it with the new interval: 30 ms when idle, 10 ms in the
    // other states, paused included.
    m_pump.Start(state == SearchState::kIdle ? kIdlePumpMilliseconds : kSearchPumpMilliseconds);
    if (state == SearchState::kIdle)
        ShowArrivedRecords();
}

void CBkwrSearchView::ShowError(const std::string& text)
{
    tell(text, MB_ICONEXCLAMATION);
}

bool CBkwrSearchView::ShowNoMatches()
{
    wxMessageDialog dialog(this, Utf8ToWx(LoadMessageText(kMsgNoMatches)),
                           wxTheApp->GetAppDisplayName(), wxOK | wxCANCEL | wxICON_INFORMATION);
    // The Cancel button is relabelled View Log, so wxID_CANCEL is the answer that returns true.
    dialog.SetOKCancelLabels(wxS("OK"), wxS("&View Log"));
    return dialog.ShowModal() == wxID_CANCEL;
}

void CBkwrSearchView::ShowClosingConnection(bool shown)
{
    if (!shown) {
        if (m_closingNotice)
            m_closingNotice->Destroy();
        m_closingNotice = nullptr;
        return;
    }
    // A repeated request keeps the notice already up, and a pane that is not on screen gets none.
    if (m_closingNotice || !IsShownOnScreen())
        return;
    m_closingNotice = new wxDialog(wxGetTopLevelParent(this), wxID_ANY, wxS("Closing Connection"));
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(
        new wxStaticText(m_closingNotice, wxID_ANY, wxS("Closing the connection to the host...")),
        0, wxALL, FromDIP(16));
    m_closingNotice->SetSizerAndFit(sizer);
    m_closingNotice->CentreOnParent();
    m_closingNotice->Show();
    // Paints the notice now, without waiting for the event loop to get round to it.
    m_closingNotice->Update();
}

void CBkwrSearchView::SelectionChanged()
{
    // The caption belongs to the frame; under another kind of parent frame only the rows are
    // renewed.
    if (auto* frame = dynamic_cast<CBkwrSearchFrame*>(GetParentFrame()))
        frame->SetHostsCaption(m_session->HostsText());
    PushRows();
}

} // namespace qx
