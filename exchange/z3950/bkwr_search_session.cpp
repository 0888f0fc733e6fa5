/*
 * Drives one catalogue search at a time through the states Idle, Searching, Paused and Stopping,
 * turning the user's commands into calls on the search object and its events into logs, host
 * notices and stored records. Search opens the converters first and then starts the library; after
 * that, progress comes only from Pump, whose events append records through the converter of their
 * database. When records have arrived, completion is held back while later pumps write the commit
 * ahead, and CompleteSearch then ends the converters and returns to Idle. The busy, closing and
 * in-event members keep a close from nesting or waiting on itself.
 */
#include "exchange/z3950/bkwr_search_session.h"

#include <chrono>
#include <thread>

#include "database/database_flush_ahead.h"
#include "database/db_document.h"
#include "foundation/messages/messages.h"
#include "foundation/settings_table.h"
#include "platform/profile.h"
#include "resources/strings_internet_search.h"

namespace qx {

namespace {

constexpr const char* kSection = "Z39.50 Search";
constexpr const char* kDefaultQueryEntry = "Default Query";
constexpr const char* kDefaultDatabasesEntry = "Default Databases";
constexpr const char* kResultsTitle = "Internet Search";
// A library that never reports the close must not hold the program.
constexpr auto kCloseWaitLimit = std::chrono::seconds(30);
// How long one Pump writes the commit ahead before the window goes on.
constexpr auto kFlushSlice = std::chrono::milliseconds(15);

bool IncludeAllFields()
{
    return settings::InternetIncludedFields.Get() == 1;
}

// Counts the event handlers running, so a close asked for inside one does not wait for
// events that can only come after it returns.
struct EventScope {
    explicit EventScope(int& depth) : m_depth(depth) { ++m_depth; }
    ~EventScope() { --m_depth; }
    int& m_depth;
};

} // namespace

BkwrSearchSession::BkwrSearchSession(BkwrSearchHost& host, DBDocument& document,
                                     std::unique_ptr<BkwrSearch> search,
                                     std::filesystem::path formatFolder,
                                     std::filesystem::path fallbackFormat)
    : m_host(host), m_document(document), m_search(std::move(search)),
      m_formatFolder(std::move(formatFolder)), m_fallbackFormat(std::move(fallbackFormat))
{
    m_hosts.Load();
    m_search->SetEventSink(this);
}

BkwrSearchSession::~BkwrSearchSession()
{
    // The sink goes first, so whatever Abort and Disconnect queue cannot call back into a session
    // being destroyed. No completion event will arrive to end the converters, so that is done
    // here.
    m_search->SetEventSink(nullptr);
    m_search->Abort();
    m_search->Disconnect();
    m_flushAhead.reset();
    FinishConverters();
}

bool BkwrSearchSession::CreateLogs()
{
    // Two separate calls, so the record log is created even when the status log fails.
    const bool status = m_statusLog.Create();
    const bool records = m_recordLog.Create();
    return status && records;
}

void BkwrSearchSession::SetSelection(BkwrSelection selection)
{
    m_selection = std::move(selection);
    m_rows.SetDatabases(m_selection, IncludeAllFields());
    m_host.SelectionChanged();
}

void BkwrSearchSession::ResetSearch()
{
    SetState(SearchState::kIdle);
    BkwrSelection selection;
    const auto bytes = GetProfileBinary(kSection, kDefaultDatabasesEntry);
    // Missing bytes and bytes that cannot be turned into a selection end the same way: the default
    // target alone is selected.
    if (!bytes || !DefaultDatabasesFromBytes(*bytes, m_hosts, selection))
        selection = {m_hosts.DefaultTarget()};
    SetSelection(std::move(selection));
    if (!LoadDefaultQuery())
        m_rows.ResetToDefault();
}

bool BkwrSearchSession::LoadDefaultQuery()
{
    const auto bytes = GetProfileBinary(kSection, kDefaultQueryEntry);
    return bytes && m_rows.LoadFromBytes(*bytes);
}

void BkwrSearchSession::SaveDefaultQuery()
{
    WriteProfileBinary(kSection, kDefaultQueryEntry, m_rows.ToBytes());
}

void BkwrSearchSession::SaveDefaultDatabases()
{
    WriteProfileBinary(kSection, kDefaultDatabasesEntry, DefaultDatabasesToBytes(m_selection));
}

bool BkwrSearchSession::SelectHosts()
{
    // The dialog edits copies, so cancelling leaves the session's hosts and selection as they
    // were.
    BkwrHostList hosts = m_hosts;
    BkwrSelection selection = m_selection;
    if (!m_host.SelectHosts(hosts, selection))
        return false;
    m_hosts = std::move(hosts);
    m_hosts.Save();
    SetSelection(std::move(selection));
    SaveDefaultDatabases();
    return true;
}

void BkwrSearchSession::RefreshFieldLists()
{
    m_rows.RefreshFieldLists(IncludeAllFields());
}

void BkwrSearchSession::SetState(SearchState state)
{
    // Stored before the host is told, so a host that calls GetState from the notification reads
    // the new state.
    m_state = state;
    m_host.SearchStateChanged(state);
}

bool BkwrSearchSession::Search()
{
    if (m_state != SearchState::kIdle || m_rows.AreAllTermsEmpty())
        return false;
    if (m_selection.empty() && !SelectHosts())
        return false;
    // Checked again because the dialog can be accepted with nothing selected.
    if (m_selection.empty() || !m_host.ConfirmClearBeforeSearch())
        return false;
    // Converters open before the logs are truncated or the state changes, so a failure here leaves
    // the previous logs intact and the session Idle. FinishConverters ends those opened before the
    // one that failed.
    if (!PrepareConverters()) {
        FinishConverters();
        return false;
    }
    const BkwrQuery query = m_rows.BuildQuery();
    SaveDefaultQuery();
    m_statusLog.Truncate();
    m_recordLog.Truncate();
    SetState(SearchState::kSearching);
    StartSearch(query);
    return true;
}

std::filesystem::path BkwrSearchSession::FormatPath(const std::string& id) const
{
    // The id names a file only when it cannot reach outside the format folder.
    if (IsSafeDatabaseId(id)) {
        std::filesystem::path own = m_formatFolder / (id + ".cfg");
        // With an error code the file check does not throw: an unreadable folder counts as no
        // format of its own, and the fallback is used.
        std::error_code error;
        if (std::filesystem::is_regular_file(own, error))
            return own;
    }
    return m_fallbackFormat;
}

bool BkwrSearchSession::PrepareConverters()
{
    m_recordsReceived = false;
    m_stoppedByUser = false;
    m_failed = false;
    for (const BkwrTarget& target : m_selection) {
        const std::string& id = target.database.id;
        // Records are matched to converters by database id, so targets sharing an id share a
        // converter: ids A, B, A open two.
        if (m_converters.contains(id))
            continue;
        Converter entry{MakeDocumentImportSink(&m_document),
                        std::make_unique<RecordTextConverter>()};
        if (!entry.converter->Open(*entry.sink, FormatPath(id), kResultsTitle) ||
            !entry.converter->Start()) {
            m_host.ShowError(entry.converter->GetLastError());
            // This converter is not in the map yet, so FinishConverters would miss it.
            entry.converter->End();
            return false;
        }
        // The move hands over pointers only; the sink the converter was opened on keeps its
        // address.
        m_converters.emplace(id, std::move(entry));
    }
    return true;
}

void BkwrSearchSession::FinishConverters()
{
    for (auto& [id, entry] : m_converters)
        entry.converter->End();
    m_converters.clear();
}

void BkwrSearchSession::StartSearch(const BkwrQuery& query)
{
    // A connection left from an earlier search is closed first.
    if (!m_closing) {
        m_closing = true;
        CloseConnection();
        m_closing = false;
    }
    // Set before Start and cleared by OnClosed; CloseConnection waits on it.
    m_busy = true;
    if (!m_search->Start(query, m_selection)) {
        m_busy = false;
        FinishConverters();
        SetState(SearchState::kIdle);
    }
}

void BkwrSearchSession::Pause()
{
    // Only the state changes. The batch under way still arrives, and OnBatchDone then asks for no
    // more.
    if (m_state == SearchState::kSearching)
        SetState(SearchState::kPaused);
}

void BkwrSearchSession::Resume()
{
    if (m_state != SearchState::kPaused)
        return;
    SetState(SearchState::kSearching);
    // If the batch is still under way this does nothing, and its batch-done finds the state
    // Searching and continues from there.
    m_search->Continue();
}

void BkwrSearchSession::Stop()
{
    if (m_state != SearchState::kSearching && m_state != SearchState::kPaused)
        return;
    // Set before StopSearch, which may run CompleteSearch before it returns.
    m_stoppedByUser = true;
    StopSearch();
}

void BkwrSearchSession::StopSearch()
{
    // The library has already reported its end, so no further completion event would come; the
    // commit is made now.
    if (m_flushAhead) {
        CompleteSearch();
        return;
    }
    if (m_state == SearchState::kIdle && !m_search->IsConnected())
        return;
    SetState(SearchState::kStopping);
    m_host.SetStatusText(LoadMessageText(kMsgTerminating));
    // The wait in CloseConnection delivers events, and a handler may call StopSearch again; the
    // flag keeps that call from starting a second close.
    if (!m_closing) {
        m_closing = true;
        CloseConnection();
        m_closing = false;
    }
    // Between two databases no connection is open: the search still has to end.
    if (m_state == SearchState::kStopping)
        m_search->Abort();
}

void BkwrSearchSession::CloseConnection()
{
    if (!m_search->IsConnected())
        return;
    m_host.ShowClosingConnection(true);
    m_search->Abort();
    m_search->Disconnect();
    // Inside an event handler the close is reported after the handler returns.
    if (m_inEvent == 0) {
        const auto deadline = std::chrono::steady_clock::now() + kCloseWaitLimit;
        while (m_busy && std::chrono::steady_clock::now() < deadline) {
            m_search->Pump();
            if (m_busy)
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        m_busy = false;
    }
    m_host.ShowClosingConnection(false);
}

void BkwrSearchSession::Pump()
{
    // While the commit is written ahead the search object is not pumped, so events it still holds
    // wait until the commit is over.
    if (!m_flushAhead) {
        m_search->Pump();
        return;
    }
    // The commit that ends the search gets a pump of its own.
    if (m_flushAhead->IsDone()) {
        CompleteSearch();
        return;
    }
    try {
        m_flushAhead->StepUntil(std::chrono::steady_clock::now() + kFlushSlice);
    } catch (...) {
        // The commit meets the failure again and reports it.
        CompleteSearch();
    }
}

void BkwrSearchSession::AppendStatusLog(const std::string& line)
{
    m_statusLog.AppendText(line + "\n");
    if (SearchLogSink* live = m_host.LiveLog())
        live->AddStatusText(line + "\n");
}

void BkwrSearchSession::OnClosed()
{
    m_busy = false;
}

void BkwrSearchSession::OnSearchComplete()
{
    // The state stays Searching, Paused or Stopping until Pump or StopSearch calls CompleteSearch,
    // so no new search can start before the commit.
    if (m_recordsReceived && !m_converters.empty()) {
        m_flushAhead = std::make_unique<DatabaseFlushAhead>(m_document.GetDatabase());
        return;
    }
    CompleteSearch();
}

void BkwrSearchSession::CompleteSearch()
{
    EventScope scope(m_inEvent);
    // Cleared before the host is called, so a StopSearch made from one of those calls does not
    // enter CompleteSearch again.
    m_flushAhead.reset();
    FinishConverters();
    SetState(SearchState::kIdle);
    m_host.SetStatusText(LoadMessageText(kMsgReady));
    // A failure was shown already: it says why nothing came.
    if (!m_recordsReceived && !m_stoppedByUser && !m_failed && m_host.ShowNoMatches()) {
        LogFileViewSetting().Set(0);
        m_host.ViewLog();
    }
    if (!m_search->KeepsConnection() && m_search->IsConnected())
        m_search->Disconnect();
}

void BkwrSearchSession::OnRecord(const std::string& databaseId, std::string_view text)
{
    EventScope scope(m_inEvent);
    m_recordsReceived = true;
    m_recordLog.AppendText(text);
    m_recordLog.AppendText("\n");
    if (SearchLogSink* live = m_host.LiveLog()) {
        live->AddRecordText(text);
        live->AddRecordText("\n");
    }
    // A record that comes while stopping is still logged but no longer stored.
    if (m_state != SearchState::kStopping) {
        const auto found = m_converters.find(databaseId);
        // A failed store ends the search through StopSearch, not Stop, as the user did not ask for
        // it. A record with no converter for its id is passed over.
        if (found != m_converters.end() && !found->second.converter->AddRecords(text))
            StopSearch();
    }
    m_host.RecordsArrived();
}

void BkwrSearchSession::OnStatus(const std::string& text)
{
    m_host.SetStatusText(text);
    AppendStatusLog(text);
}

void BkwrSearchSession::OnError(const std::string& hostName, const std::string& text)
{
    EventScope scope(m_inEvent);
    // Suppresses the "no matches" notice at the end; the search itself goes on if the library has
    // more databases to try.
    m_failed = true;
    const std::string line = hostName + ": " + text;
    m_host.SetStatusText(line);
    AppendStatusLog(line);
    m_host.ShowError(text + "\n\nHost: " + hostName);
}

void BkwrSearchSession::OnBatchDone()
{
    // With batches of 10 and 25 hits in a single database, this runs after records 10 and 20; the
    // last 5 are followed by search-complete instead. When paused, the library waits here until
    // Resume.
    if (m_state == SearchState::kSearching)
        m_search->Continue();
}

} // namespace qx
