/*
 * Connects the shared search pane to a PubMed search session. The constructor makes the session
 * first, because the pane is built over the session's rows; OnInitialUpdate then fills the rows
 * and fits the pane. When the session asks for the main thread through WakeMainThread, a one-shot
 * timer calls PumpWorkerEvents there.
 */
#include "app/internet_search/pmed_search_view_ui.h"

#include "app/internet_search/inet_search_doc.h"
#include "app/internet_search/inet_search_ids.h"
#include "app/internet_search/search_dialogs_ui.h"
#include "app/search/saved_expression_list.h"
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
    m_slice.Bind(wxEVT_TIMER, [this](wxTimerEvent&) {
        if (m_session)
            m_session->PumpWorkerEvents();
    });
    BuildPane(m_session->Rows());
    m_session->CreateLogs();
    PubMedExpressionList().Load();
}

CPmedSearchView::~CPmedSearchView()
{
    m_slice.Stop();
    m_session.reset(); // stops a running search before the controls go
}

void CPmedSearchView::OnInitialUpdate()
{
    m_session->Rows().Attach();
    // The rows have to be filled before the push, and pushed before the pane's height is measured.
    if (!m_session->LoadDefaultQuery())
        m_session->Rows().ResetToDefault();
    PushRows();
    FitPaneToRows();
    FocusCurrentCell();
}

SavedExpressionList& CPmedSearchView::ExpressionList()
{
    return PubMedExpressionList();
}

// Choice 1 takes the numbers typed; otherwise the range is the whole result, 1 to 50 for a total
// of 50. Cancel leaves the three arguments untouched.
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
    // From any thread; the timer is started on this one.
    CallAfter([this] {
        // Wake-ups that come while the timer is pending add nothing, so several of them lead to
        // one slice.
        if (m_session && !m_slice.IsRunning())
            m_slice.StartOnce(1);
    });
}

} // namespace qx
