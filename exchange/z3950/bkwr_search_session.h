// BkwrSearchSession: what the catalogue search window does, without the window. It holds the
// host list, the selection of databases, the search rows, the two session logs and the search
// state; starts a search (one import converter per selected database, the query of the rows),
// answers the search's events (status and error texts, records stored through the MARC import
// format into the window's result database, batches, the end of the search) and pauses,
// resumes and stops it.
//
// The search object does its work when Pump is called: the window calls it from a timer. The
// window supplies a BkwrSearchHost for everything a user sees. When a search that stored
// records completes, the result database's commit is mostly written ahead from the next Pump
// calls, a slice each (DatabaseFlushAhead), while the search is still under way; then the
// commit ends it. Stopping it then, or destroying the session, commits at once. Main thread
// only.
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "exchange/internet_search/internet_options.h"
#include "exchange/internet_search/internet_search_session.h"
#include "exchange/internet_search/search_log_file.h"
#include "exchange/tagged/import_record_sink.h"
#include "exchange/tagged/record_text_converter.h"
#include "exchange/z3950/bkwr_search.h"

namespace qx {

class DatabaseFlushAhead;
class DBDocument;

class BkwrSearchHost {
public:
    virtual ~BkwrSearchHost() = default;
    virtual void SetStatusText(const std::string& text) = 0;
    virtual void SearchStateChanged(SearchState) {}
    // The host and database selection dialog over a copy; false when cancelled.
    virtual bool SelectHosts(BkwrHostList& hosts, BkwrSelection& selection) = 0;
    // Applies the "Discard Results" rule; false cancels the search.
    virtual bool ConfirmClearBeforeSearch() = 0;
    // A record arrived: mark the results changed and show them.
    virtual void RecordsArrived() = 0;
    virtual void ShowError(const std::string& text) = 0;
    // "No matching records were found.": true when the user chose to view the log.
    virtual bool ShowNoMatches() = 0;
    virtual void ViewLog() {}
    // The "Closing Connection" notice while a close runs.
    virtual void ShowClosingConnection(bool) {}
    // The selection changed: the hosts caption and the field lists follow it.
    virtual void SelectionChanged() {}
    virtual SearchLogSink* LiveLog() { return nullptr; }
};

class BkwrSearchSession : public InternetSearchSession, private BkwrSearchEvents {
public:
    // `document` receives the records. `formatFolder` holds the per-database import formats
    // (<database id>.cfg); `fallbackFormat` is used for a database without its own.
    BkwrSearchSession(BkwrSearchHost& host, DBDocument& document,
                      std::unique_ptr<BkwrSearch> search, std::filesystem::path formatFolder,
                      std::filesystem::path fallbackFormat);
    // Ends a running search without waiting; nothing reaches the host any more.
    ~BkwrSearchSession() override;

    bool CreateLogs();
    SearchLogFile& StatusLog() override { return m_statusLog; }
    SearchLogFile& RecordLog() override { return m_recordLog; }
    BkwrHostList& Hosts() { return m_hosts; }
    const BkwrSelection& Selection() const { return m_selection; }
    void SetSelection(BkwrSelection selection);
    BkwrSearchItemRows& Rows() { return m_rows; }
    SearchState GetState() const override { return m_state; }
    std::string HostsText() const { return HostsDisplayText(m_selection); }

    // At window start: Idle; the "Default Databases" selection, else the default target; then
    // the "Default Query" rows, else the default rows.
    void ResetSearch();
    bool LoadDefaultQuery();
    void SaveDefaultQuery() override;
    void SaveDefaultDatabases();
    // "Select Hosts": false when cancelled.
    bool SelectHosts();
    // "Included Fields" changed.
    void RefreshFieldLists();

    // Starts a search of the rows; false when it did not start.
    bool Search() override;
    void Pause() override;
    void Resume() override;
    // The Stop command: no "no matches" notice follows.
    void Stop();
    // Ends the search: Stopping, "Terminating...", the connection closed.
    void StopSearch();
    // The timer's tick: lets the search work and deliver its events.
    void Pump();

private:
    struct Converter {
        std::unique_ptr<TaggedImportSink> sink;
        std::unique_ptr<RecordTextConverter> converter;
    };

    void OnClosed() override;
    // Writes the commit ahead first when records were stored.
    void OnSearchComplete() override;
    // Commits, then the search is over: Idle, Ready, the "no matches" notice.
    void CompleteSearch();
    void OnRecord(const std::string& databaseId, std::string_view text) override;
    void OnStatus(const std::string& text) override;
    void OnError(const std::string& hostName, const std::string& text) override;
    void OnBatchDone() override;

    void SetState(SearchState state);
    void AppendStatusLog(const std::string& line);
    bool PrepareConverters();
    void FinishConverters();
    std::filesystem::path FormatPath(const std::string& id) const;
    void StartSearch(const BkwrQuery& query);
    void CloseConnection();

    BkwrSearchHost& m_host;
    DBDocument& m_document;
    std::unique_ptr<BkwrSearch> m_search;
    std::filesystem::path m_formatFolder;
    std::filesystem::path m_fallbackFormat;
    BkwrHostList m_hosts;
    BkwrSelection m_selection;
    BkwrSearchItemRows m_rows;
    SearchLogFile m_statusLog;
    SearchLogFile m_recordLog;
    SearchState m_state = SearchState::kIdle;
    std::map<std::string, Converter> m_converters;
    std::unique_ptr<DatabaseFlushAhead> m_flushAhead; // while a completed search commits
    bool m_recordsReceived = false;
    bool m_stoppedByUser = false;
    bool m_failed = false; // an error was shown during this search
    bool m_closing = false;
    bool m_busy = false;
    int m_inEvent = 0;
};

} // namespace qx
