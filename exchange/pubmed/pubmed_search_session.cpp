/*
 * Runs one PubMed search at a time across two threads. The worker's On... callbacks only queue
 * events on the bridge; the main thread runs them as the Handle... functions, so state, counts and
 * logs need no lock. Search checks the query, opens the converter and then starts the worker,
 * whose records go to the record log and the converter. The worker's end event begins a
 * write-ahead of the database, which PumpWorkerEvents continues in slices until FinishSearch ends
 * the converter and returns the state to kIdle. StopSearch takes a shorter way and ends the
 * converter at once.
 */
#include "exchange/pubmed/pubmed_search_session.h"

#include "database/database_flush_ahead.h"
#include "database/db_document.h"
#include "foundation/messages/message_text.h"
#include "foundation/messages/messages.h"
#include "platform/profile.h"
#include "platform/prompt.h"
#include "resources/strings_internet_search.h"

namespace qx {

namespace {

constexpr const char* kDefaultQuerySection = "Pubmed Search";
constexpr const char* kDefaultQueryEntry = "Default Query";
constexpr const char* kResultsTitle = "PubMed Search";

// "Retrieving record %d of %d" with its two numbers.
std::string ProgressText(int32_t received, int32_t expected)
{
    std::string text = LoadMessageText(kMsgProgress);
    for (const int32_t value : {received, expected}) {
        // Each pass fills the first "%d" still left: 3 and 120 give "Retrieving record 3 of 120".
        // A text with fewer marks drops the remaining numbers.
        const auto at = text.find("%d");
        if (at == std::string::npos)
            break;
        text.replace(at, 2, std::to_string(value));
    }
    return text;
}

} // namespace

PubMedSearchSession::PubMedSearchSession(PubMedSearchHost& host, DBDocument& document,
                                         std::filesystem::path configPath)
    : m_host(host), m_document(document), m_configPath(std::move(configPath)),
      m_bridge([&host] { host.WakeMainThread(); }, kQueuedRecordLimit)
{
    m_rows.Attach();
}

PubMedSearchSession::~PubMedSearchSession()
{
    if (m_worker) {
        // Join blocks the thread that answers the worker, so a worker waiting in Send or held by a
        // pause must be let go first. The stop is requested before that, so the worker finds it
        // set when it goes on.
        m_worker->RequestStop();
        m_bridge.Close(); // answers the worker's waiting event; nothing reaches the host now
        m_worker->Resume();
        m_worker->Join();
        m_worker.reset();
    }
    m_flushAhead.reset();
    EndConverter();
}

bool PubMedSearchSession::CreateLogs()
{
    // Both logs are tried before the results are combined; a direct && would skip the second when
    // the first fails.
    const bool status = m_statusLog.Create();
    const bool records = m_recordLog.Create();
    return status && records;
}

bool PubMedSearchSession::LoadDefaultQuery()
{
    const auto bytes = GetProfileBinary(kDefaultQuerySection, kDefaultQueryEntry);
    return bytes && m_rows.LoadFromBytes(*bytes);
}

void PubMedSearchSession::SaveDefaultQuery()
{
    WriteProfileBinary(kDefaultQuerySection, kDefaultQueryEntry, m_rows.ToBytes());
}

void PubMedSearchSession::SetState(SearchState state)
{
    // Stored before the host is told, so a host that calls GetState in its callback sees the new
    // state.
    m_state = state;
    m_host.SearchStateChanged(state);
}

bool PubMedSearchSession::Search()
{
    if (m_state != SearchState::kIdle || m_worker)
        return false;
    const PubMedQuery query = m_rows.BuildQuery();
    if (!query.ok) {
        tell(LoadMessageText(query.errorId), MB_ICONEXCLAMATION);
        return false;
    }
    // Asked only once the query is known to be usable, because the host may clear the results
    // here.
    if (!m_host.ConfirmClearBeforeSearch())
        return false;
    if (!StartConverter()) {
        EndConverter();
        return false;
    }
    m_statusLog.Truncate();
    m_recordLog.Truncate();
    m_received = 0;
    m_expected = 0;
    m_failed = false;
    PubMedServiceOptions options = m_options.value_or(PubMedOptionsFromSettings());
    // Must come before the worker starts, since its first event may arrive at once.
    m_bridge.Reopen();
    m_worker = PubMedDownloadThread::Start(*this, std::move(options), query.idSearch, query.text);
    if (!m_worker) {
        EndConverter();
        return false;
    }
    // The worker may have queued events already, but they run on this thread, so no handler sees
    // kIdle before this line.
    SetState(SearchState::kSearching);
    // A search that did not start leaves the saved default as it was.
    SaveDefaultQuery();
    return true;
}

bool PubMedSearchSession::StartConverter()
{
    // Made at the first search and kept for later ones. The converter works on the sink by
    // reference; the sink is declared before it in the class and so is destroyed after it.
    if (!m_converter) {
        m_sink = MakeDocumentImportSink(&m_document);
        m_converter = std::make_unique<RecordTextConverter>();
    }
    if (m_converter->Open(*m_sink, m_configPath, kResultsTitle) && m_converter->Start())
        return true;
    tell(m_converter->GetLastError(), MB_ICONEXCLAMATION);
    return false;
}

void PubMedSearchSession::EndConverter()
{
    if (m_converter)
        m_converter->End();
}

void PubMedSearchSession::Pause()
{
    if (m_state != SearchState::kSearching || !m_worker)
        return;
    SetState(SearchState::kPaused);
    m_worker->Pause();
    m_host.SetStatusText("Paused.");
}

void PubMedSearchSession::Resume()
{
    if (m_state != SearchState::kPaused)
        return;
    SetState(SearchState::kSearching);
    if (m_worker)
        m_worker->Resume();
}

void PubMedSearchSession::StopSearch()
{
    // Taken now, because the steps below clear both the worker and the state.
    const bool running = m_worker || m_state != SearchState::kIdle;
    if (m_worker) {
        m_worker->RequestStop();
        WaitForWorker();
    }
    // If the end event ran while the worker was still held, HandleTerminate began a write-ahead
    // and left kStopping; that is dropped here and the converter ended at once. If it ran after
    // WaitForWorker had let go of the worker, the state is already kIdle and nothing is left to
    // do.
    if (m_state != SearchState::kIdle) {
        m_flushAhead.reset();
        EndConverter();
        SetState(SearchState::kIdle);
    }
    // The status line says the search is over, as it does when the worker ends by itself.
    if (running) {
        const std::string ready = LoadMessageText(kMsgReady);
        m_host.SetStatusText(ready);
        AppendStatusLog(ready, false);
    }
}

void PubMedSearchSession::WaitForWorker()
{
    if (!m_worker)
        return;
    // A paused worker would never finish, and the loop below would not end.
    m_worker->Resume();
    while (m_worker && !m_worker->IsFinished()) {
        // The worker may be waiting for an answer or for room in the queue, so events must keep
        // running until it finishes.
        m_bridge.Drain();
        if (!m_worker)
            return; // a wait started by an event handled here has finished it
        // The wait is bounded so that a worker that ends without queueing anything more is still
        // noticed.
        m_bridge.WaitForWork(std::chrono::milliseconds(20));
    }
    if (!m_worker)
        return;
    const std::unique_ptr<PubMedDownloadThread> worker = std::move(m_worker);
    worker->Join();
    // The end event the worker queued before it ended is handled now, with no worker held,
    // so it can never end a later search.
    m_bridge.Drain();
}

void PubMedSearchSession::PumpWorkerEvents(std::chrono::milliseconds slice)
{
    const auto until = std::chrono::steady_clock::now() + slice;
    const bool more = m_bridge.Drain(until);
    // The write-ahead goes on only when no event is left, and only in what remains of the slice:
    // if draining took 6 of 15 ms, it gets about 9.
    if (m_flushAhead && !more) {
        if (m_flushAhead->IsDone()) {
            FinishSearch(); // the commit gets a slice of its own
        } else if (std::chrono::steady_clock::now() < until) {
            try {
                m_flushAhead->StepUntil(until);
            } catch (...) {
                FinishSearch(); // the commit meets the failure again and reports it
            }
        }
    }
    // After FinishSearch neither condition holds, so the calls stop by themselves.
    if (more || m_flushAhead)
        m_host.WakeMainThread();
}

void PubMedSearchSession::AppendStatusLog(const std::string& text, bool lineFeed)
{
    const std::string line = lineFeed ? text + "\n" : text;
    m_statusLog.AppendText(line);
    if (SearchLogSink* live = m_host.LiveLog())
        live->AddStatusText(line);
}

// Worker thread.

void PubMedSearchSession::OnStatus(const std::string& text)
{
    // Send waits for the answer, so capturing the text by reference is sound.
    m_bridge.Send([this, &text] {
        HandleStatus(text);
        return 0L;
    });
}

void PubMedSearchSession::OnError(const std::string& text)
{
    m_bridge.Send([this, &text] {
        HandleError(text);
        return 0L;
    });
}

bool PubMedSearchSession::OnReceiveCount(PubMedCountReply& reply)
{
    // HandleCount fills the worker's own reply while the worker waits. A bridge closed meanwhile
    // answers 0, which reads as a refusal.
    return m_bridge.Send([this, &reply] { return HandleCount(reply) ? 1L : 0L; }) != 0;
}

bool PubMedSearchSession::OnReceiveData(std::string_view record)
{
    // Post does not wait for the handler, so the event owns a copy of the record; the view may be
    // gone by then.
    return m_bridge.Post([this, text = std::string(record)] { HandleData(text); });
}

void PubMedSearchSession::OnTerminate()
{
    // Must not be a Send: HandleTerminate waits for the worker to finish, and a worker waiting for
    // its answer never would.
    m_bridge.Post([this] { HandleTerminate(); });
}

// Main thread.

void PubMedSearchSession::HandleStatus(const std::string& text)
{
    if (!m_failed)
        m_host.SetStatusText(text);
    AppendStatusLog(text);
}

void PubMedSearchSession::HandleError(const std::string& text)
{
    // The search is over: Pause and Stop no longer apply, and the status line says why,
    // under the message and after it.
    m_failed = true;
    if (m_state == SearchState::kSearching || m_state == SearchState::kPaused)
        SetState(SearchState::kStopping);
    m_host.SetStatusText(text);
    AppendStatusLog(text);
    tell(text, MB_ICONEXCLAMATION);
}

bool PubMedSearchSession::HandleCount(PubMedCountReply& reply)
{
    if (reply.count <= 0) {
        tell(LoadMessageText(kMsgNoMatches));
        return false;
    }
    m_expected = reply.count;
    if (!ShouldAskForRange(reply.count)) {
        reply.rangeFlag = 0;
        return true;
    }
    // Any stored value other than 1 counts as 0, all records.
    int32_t choice = RangeTypeSetting().Get() == 1 ? 1 : 0;
    int32_t first = 1;
    int32_t last = reply.count;
    if (!m_host.ChooseRetrieveRange(reply.count, choice, first, last))
        return false;
    // Remembered only when the dialog was not cancelled.
    RangeTypeSetting().Set(choice);
    reply.rangeFlag = choice;
    reply.first = first;
    reply.last = last;
    // Both ends count: records 11 to 30 make 30 - 11 + 1 = 20.
    m_expected = choice == 0 ? reply.count : last - first + 1;
    return true;
}

bool PubMedSearchSession::HandleData(std::string_view record)
{
    ++m_received;
    const std::string progress = ProgressText(m_received, m_expected);
    m_host.SetStatusText(progress);
    AppendStatusLog(progress);
    m_recordLog.Append(record.data(), record.size());
    if (SearchLogSink* live = m_host.LiveLog())
        live->AddRecordText(record);
    // After an error the state is kStopping, and records are logged but no longer imported. A
    // failed import only asks the worker to stop; waiting is left to the end event.
    if (m_state != SearchState::kStopping && m_converter && !m_converter->AddRecords(record)) {
        if (m_worker)
            m_worker->RequestStop();
    }
    m_host.RecordsArrived();
    return true;
}

void PubMedSearchSession::HandleTerminate()
{
    // A Stop that waited for the worker ends the search itself.
    if (!m_worker) {
        EndConverter();
        SetState(SearchState::kIdle);
        return;
    }
    SetState(SearchState::kStopping);
    if (!m_failed)
        m_host.SetStatusText(LoadMessageText(kMsgTerminating));
    WaitForWorker();
    m_flushAhead = std::make_unique<DatabaseFlushAhead>(m_document.GetDatabase());
    m_host.WakeMainThread();
}

void PubMedSearchSession::FinishSearch()
{
    // The write-ahead object goes before the converter is ended. kIdle is set last, so Search
    // refuses to start until that is done.
    m_flushAhead.reset();
    const std::string ready = LoadMessageText(kMsgReady);
    if (!m_failed)
        m_host.SetStatusText(ready);
    AppendStatusLog(ready, false);
    EndConverter();
    SetState(SearchState::kIdle);
}

} // namespace qx
