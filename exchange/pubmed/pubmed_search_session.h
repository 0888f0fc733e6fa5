// PubMedSearchSession: what a PubMed search window does, without the window. It holds the
// search rows, the two session logs and the search state; starts a search (query, converter,
// download worker); answers the worker's events on the main thread (range choice, storing each
// record through the MEDLINE import converter into the window's result database, status and
// error texts); and pauses, resumes and stops the search.
//
// The window supplies a PubMedSearchHost. Worker events are queued on a MainThreadBridge: the
// host's WakeMainThread arranges a call of PumpWorkerEvents on the main thread, and the waits
// for the worker keep running queued events, so the worker always gets its answers. A host
// callback never waits for the worker.
//
// So that the window keeps answering during a fast download, the worker queues records without
// waiting for each (up to kQueuedRecordLimit; then it waits for room), and PumpWorkerEvents
// stores them for a slice of time and asks for another call when some are left. When the
// download ends, the result database's commit is mostly written ahead in such slices
// (DatabaseFlushAhead) while the search is Stopping; then the commit ends the search. Stop and
// the closing window store every record queued at once, in order, and commit at once.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "exchange/internet_search/internet_options.h"
#include "exchange/internet_search/internet_search_session.h"
#include "exchange/internet_search/main_thread_bridge.h"
#include "exchange/internet_search/search_log_file.h"
#include "exchange/pubmed/pubmed_download.h"
#include "exchange/pubmed/pubmed_query.h"
#include "exchange/tagged/import_record_sink.h"
#include "exchange/tagged/record_text_converter.h"

namespace qx {

class DatabaseFlushAhead;
class DBDocument;

// Records the worker may queue before it waits for the main thread to store them.
inline constexpr std::size_t kQueuedRecordLimit = 64;
// How long one PumpWorkerEvents stores records or writes ahead before the window goes on.
inline constexpr std::chrono::milliseconds kWorkerSlice{15};

class PubMedSearchHost {
public:
    virtual ~PubMedSearchHost() = default;
    // Main thread unless stated.
    virtual void SetStatusText(const std::string& text) = 0;
    virtual void SearchStateChanged(SearchState state) = 0;
    // The Retrieve Records dialog on `total` records: false when cancelled, else the choice
    // (0 all, 1 range) and the range, 1 <= first <= last <= total.
    virtual bool ChooseRetrieveRange(int32_t total, int32_t& choice, int32_t& first,
                                     int32_t& last) = 0;
    // Applies the "Discard Results" rule before a new search (it may clear the results);
    // false cancels the search.
    virtual bool ConfirmClearBeforeSearch() = 0;
    // A record was stored: mark the results changed and show them.
    virtual void RecordsArrived() = 0;
    // Any thread: have PumpWorkerEvents run on the main thread soon, after the window has
    // handled its waiting events. Must not wait.
    virtual void WakeMainThread() = 0;
    // The open log dialog, or null.
    virtual SearchLogSink* LiveLog() { return nullptr; }
};

class PubMedSearchSession : public InternetSearchSession, private PubMedDownloadEvents {
public:
    // `document` receives the records; `configPath` is the MEDLINE import format.
    PubMedSearchSession(PubMedSearchHost& host, DBDocument& document,
                        std::filesystem::path configPath);
    // Stops a running search: the worker is told to end and its waiting events answered 0.
    ~PubMedSearchSession() override;

    // Makes both logs (reported when they cannot be made); false when either failed.
    bool CreateLogs();
    PubMedSearchRows& Rows() { return m_rows; }
    SearchState GetState() const override { return m_state; }
    SearchLogFile& StatusLog() override { return m_statusLog; }
    SearchLogFile& RecordLog() override { return m_recordLog; }
    int32_t Received() const { return m_received; }
    int32_t Expected() const { return m_expected; }

    // "Pubmed Search"/"Default Query": the rows of the last search started.
    bool LoadDefaultQuery();
    void SaveDefaultQuery() override;

    // The service the next search uses (by default the server of the settings).
    void SetServiceOptions(PubMedServiceOptions options) { m_options = std::move(options); }

    // Starts a search of the rows; false when it did not start (a message was shown).
    bool Search() override;
    void Pause() override;
    void Resume() override;
    // Ends the running search and waits for the worker.
    void StopSearch();
    // Main thread: answers the worker's queued events and goes on with the end of a search for
    // about `slice`; asks the host for another call when work is left.
    void PumpWorkerEvents(std::chrono::milliseconds slice = kWorkerSlice);

private:
    // Worker thread: queue the event and wait for its answer.
    void OnStatus(const std::string& text) override;
    void OnError(const std::string& text) override;
    bool OnReceiveCount(PubMedCountReply& reply) override;
    bool OnReceiveData(std::string_view record) override;
    void OnTerminate() override;

    // Main thread.
    void HandleStatus(const std::string& text);
    void HandleError(const std::string& text);
    bool HandleCount(PubMedCountReply& reply);
    bool HandleData(std::string_view record);
    void HandleTerminate();
    // After the commit written ahead: commits and ends the search.
    void FinishSearch();
    void AppendStatusLog(const std::string& text, bool lineFeed = true);
    void SetState(SearchState state);
    bool StartConverter();
    void EndConverter();
    void WaitForWorker();

    PubMedSearchHost& m_host;
    DBDocument& m_document;
    std::filesystem::path m_configPath;
    PubMedSearchRows m_rows;
    SearchLogFile m_statusLog;
    SearchLogFile m_recordLog;
    SearchState m_state = SearchState::kIdle;
    int32_t m_received = 0;
    int32_t m_expected = 0;
    // The search ended in an error: the status line keeps saying it.
    bool m_failed = false;
    std::optional<PubMedServiceOptions> m_options;
    std::unique_ptr<TaggedImportSink> m_sink;
    std::unique_ptr<RecordTextConverter> m_converter;
    std::unique_ptr<DatabaseFlushAhead> m_flushAhead; // while a finished download commits
    MainThreadBridge m_bridge;
    std::unique_ptr<PubMedDownloadThread> m_worker;
};

} // namespace qx
