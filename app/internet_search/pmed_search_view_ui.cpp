#include "app/internet_search/pmed_search_view_ui.h"

#include "app/internet_search/inet_search_doc.h"
#include "app/internet_search/inet_search_ids.h"
#include "app/internet_search/search_dialogs_ui.h"
#include "foundation/files/paths.h"

namespace qx {

namespace {

std::filesystem::path PubMedConfigPath()
{
    return ResolveProgramRelativePath("Config") / "Pubmed.cfg";
}

} // namespace

CPmedSearchView::CPmedSearchView(wxWindow* parent, CInetSearchDoc& doc)
    : CInetSearchView(parent, doc),
      m_session(std::make_unique<PubMedSearchSession>(*this, doc, PubMedConfigPath()))
{
    BuildPane(m_session->Rows());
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
}

void CPmedSearchView::RunSearch()
{
    PullRows();
    if (m_session->Rows().AreAllTermsEmpty())
        return;
    m_session->Search();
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

void CPmedSearchView::WakeMainThread()
{
    CallAfter([this] {
        if (m_session)
            m_session->PumpWorkerEvents();
    });
}

} // namespace qx
