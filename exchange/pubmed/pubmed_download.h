// The PubMed download worker: one thread per running PubMed search does all of its network
// traffic. It asks the PubMed server (NCBI's E-utilities) for the number of records matching
// the query, lets its owner choose how many to fetch, downloads them in batches in the MEDLINE
// display format and hands them over one record at a time.
//
// The worker never touches a database or a window: it reports through PubMedDownloadEvents,
// whose operations it calls on its own thread. All but OnTerminate wait for their answer (the
// owner marshals them to the main thread and answers there); OnTerminate ends every run,
// whatever happened before, and must not wait for the worker. Text and records passed to an
// event belong to the worker and are valid only during the call.
//
// The owner stops the worker with RequestStop (checked between records, between batches and
// while a transfer runs), and may pause it: a paused worker waits before its next request and
// its next record. Every network wait is bounded by the time-outs of the options.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <thread>

#include "foundation/profile_items.h"
#include "platform/mutex.h"

namespace qx {

struct PubMedCountReply {
    int32_t count = 0;     // matching records
    int32_t rangeFlag = 0; // 0 all records, 1 the range first..last
    int32_t first = 0;     // 1-based
    int32_t last = 0;
};

class PubMedDownloadEvents {
public:
    virtual ~PubMedDownloadEvents() = default;
    virtual void OnStatus(const std::string& text) = 0;
    virtual void OnError(const std::string& text) = 0;
    // The owner may set the reply's range; false ends the run before the download.
    virtual bool OnReceiveCount(PubMedCountReply& reply) = 0;
    // One record, ended by its empty line (the last record of an answer may lack it). False
    // ends the download after this record.
    virtual bool OnReceiveData(std::string_view record) = 0;
    virtual void OnTerminate() = 0;
};

// The real service; the "Pubmed Search"/"Server Address" setting may name another.
inline constexpr const char* kPubMedDefaultServer =
    "https://eutils.ncbi.nlm.nih.gov/entrez/eutils/";

// The name the requests give as the E-utilities' "tool" when the setting is empty.
inline constexpr const char* kPubMedDefaultTool = "Quillex5";

struct PubMedServiceOptions {
    // The address the request names are appended to. https://, or http:// for this computer
    // only (127.0.0.1, ::1, localhost).
    std::string server = kPubMedDefaultServer;
    // Who is asking, as the E-utilities want every request to say: the program's name and the
    // user's e-mail address (left out while empty).
    std::string tool = kPubMedDefaultTool;
    std::string email;
    long connectTimeoutMs = 20000;
    long receiveTimeoutS = 20; // a transfer slower than 1 byte a second this long fails
    int32_t batchSize = 200;   // records per download request
};

// "Pubmed Search" settings: "Server Address", "Tool" and "Email".
CProfileString& PubMedServerSetting();
CProfileString& PubMedToolSetting();
CProfileString& PubMedEmailSetting();
// The options of the settings: server, tool and e-mail address.
PubMedServiceOptions PubMedOptionsFromSettings();
// Whether the address may serve PubMed searches: https, or http on this computer.
bool IsAllowedPubMedServer(const std::string& server);
// Whether the text can be sent as the e-mail address: empty, or one address (no blanks, one
// "@" with text on both sides).
bool IsPlausibleEmail(const std::string& text);

// The request addresses (exposed for tests). `query` is the query text as the rows built it.
std::string PubMedSearchAddress(const std::string& server, bool idSearch, const std::string& query);
std::string PubMedFetchAddress(const std::string& server, const std::string& queryKey,
                               const std::string& webEnv, int32_t start, int32_t count);
// "&tool=...&email=..." for the options, each escaped for an address; a part left empty (or
// an e-mail address that is not one) is left out.
std::string PubMedIdentity(const PubMedServiceOptions& options);

// The largest answer one request may bring (a batch of records); beyond it the run fails.
inline constexpr std::size_t kPubMedMaxAnswerBytes = 64u << 20;

class PubMedDownloadThread {
public:
    // Starts a worker for the query; the events object must outlive it. Answers null when no
    // thread can be made.
    static std::unique_ptr<PubMedDownloadThread> Start(PubMedDownloadEvents& events,
                                                       PubMedServiceOptions options, bool idSearch,
                                                       std::string query);
    // Stops, resumes and joins the thread.
    ~PubMedDownloadThread();
    PubMedDownloadThread(const PubMedDownloadThread&) = delete;
    PubMedDownloadThread& operator=(const PubMedDownloadThread&) = delete;

    void RequestStop() EXCLUDES(m_pauseMutex);
    bool IsStopRequested() const { return m_stop.load(); }
    void Pause() EXCLUDES(m_pauseMutex);
    void Resume() EXCLUDES(m_pauseMutex);
    // True once Run has returned (OnTerminate was called).
    bool IsFinished() const { return m_finished.load(); }
    // Waits for the thread to end. Never call it from inside an event of this worker.
    void Join();

private:
    PubMedDownloadThread(PubMedDownloadEvents& events, PubMedServiceOptions options, bool idSearch,
                         std::string query);
    void Run();
    void RunSearch();
    // False when the run should end (stopped, or a failure reported).
    bool Get(const std::string& address, std::string& body);
    void WaitWhilePaused() EXCLUDES(m_pauseMutex);

    PubMedDownloadEvents& m_events;
    PubMedServiceOptions m_options;
    bool m_idSearch;
    std::string m_query;
    std::atomic<bool> m_stop{false}; // read without the lock by the transfer's progress check
    std::atomic<bool> m_finished{false};
    Mutex m_pauseMutex;
    CondVar m_pauseChanged;
    bool m_paused GUARDED_BY(m_pauseMutex) = false;
    std::thread m_thread;
};

} // namespace qx
