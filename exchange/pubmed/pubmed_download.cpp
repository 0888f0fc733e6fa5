/*
 * Runs one PubMed search on a worker thread and hands the results to the events object. The run
 * checks the server address, requests the count and the result handle, lets the owner pick a
 * range, then fetches that range batch by batch and passes on one record at a time. Each request
 * goes through Get, which drives a curl transfer in short steps. The owner's thread and the worker
 * share an atomic stop flag and a pause flag guarded by a mutex, with a condition variable to wake
 * a paused worker. A run that completes, fails with a reported error or is stopped ends with
 * OnTerminate.
 */
#include "exchange/pubmed/pubmed_download.h"

#include <curl/curl.h>

#include <algorithm>
#include <array>
#include <vector>

#include "exchange/pubmed/pubmed_answers.h"
#include "foundation/messages/message_text.h"
#include "foundation/messages/messages.h"
#include "foundation/profile_items.h"
#include "resources/strings_internet_search.h"

namespace qx {

namespace {

// How long a transfer waits for the network before it looks at the stop flag again.
constexpr int kStopCheckMs = 50;

CProfileString g_serverAddress("Pubmed Search", "Server Address", kPubMedDefaultServer);
CProfileString g_tool("Pubmed Search", "Tool", kPubMedDefaultTool);
CProfileString g_email("Pubmed Search", "Email", "");

std::string Text(unsigned id, std::string_view argument)
{
    return LoadMessageText(id, {TextArg(argument)});
}

std::string WithSlash(std::string server)
{
    if (server.empty() || server.back() != '/')
        server += '/';
    return server;
}

// curl allocates the escaped text, so it is copied and then given back through curl_free. If curl
// cannot make it, the result is empty.
std::string Escaped(const std::string& text)
{
    char* escaped = curl_easy_escape(nullptr, text.data(), static_cast<int>(text.size()));
    if (!escaped)
        return {};
    std::string result = escaped;
    curl_free(escaped);
    return result;
}

// The user pointer of both curl callbacks. It only borrows the body and the stop flag, so both
// must outlive the transfer.
struct Transfer {
    std::string* body;
    const std::atomic<bool>* stop;
    bool tooLarge = false;
};

// The size is checked before the append, so the body never grows past the limit, while an answer
// of exactly 67108864 bytes still fits. The flag lets Get report the size instead of curl's
// general write error.
size_t WriteBody(char* data, size_t size, size_t count, void* user)
{
    auto* transfer = static_cast<Transfer*>(user);
    const size_t bytes = size * count;
    if (transfer->body->size() + bytes > kPubMedMaxAnswerBytes) {
        transfer->tooLarge = true;
        return 0; // ends the transfer with a write error
    }
    transfer->body->append(data, bytes);
    return bytes;
}

// A nonzero answer makes curl abort the transfer, which covers a stop requested while
// curl_multi_perform is busy.
int Progress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
{
    return static_cast<Transfer*>(user)->stop->load() ? 1 : 0;
}

} // namespace

CProfileString& PubMedServerSetting()
{
    return g_serverAddress;
}

CProfileString& PubMedToolSetting()
{
    return g_tool;
}

CProfileString& PubMedEmailSetting()
{
    return g_email;
}

// https for any server; plain http only on this computer, where nothing crosses a network.
bool IsAllowedPubMedServer(const std::string& server)
{
    CURLU* url = curl_url();
    if (!url)
        return false;
    bool allowed = false;
    if (curl_url_set(url, CURLUPART_URL, server.c_str(), 0) == CURLUE_OK) {
        char* scheme = nullptr;
        char* host = nullptr;
        if (curl_url_get(url, CURLUPART_SCHEME, &scheme, 0) == CURLUE_OK &&
            curl_url_get(url, CURLUPART_HOST, &host, 0) == CURLUE_OK) {
            const std::string s = scheme;
            const std::string h = host;
            allowed = s == "https" ||
                      (s == "http" && (h == "127.0.0.1" || h == "localhost" || h == "[::1]"));
        }
        // When a lookup failed, one or both are still null, which curl_free accepts.
        curl_free(scheme);
        curl_free(host);
    }
    curl_url_cleanup(url);
    return allowed;
}

bool IsPlausibleEmail(const std::string& text)
{
    if (text.empty())
        return true;
    const auto at = text.find('@');
    // Control characters count as blanks. The unsigned parameter keeps bytes above 127 from
    // comparing as negative and being refused with them.
    const bool blank = std::any_of(text.begin(), text.end(),
                                   [](unsigned char c) { return c <= ' ' || c == 0x7F; });
    // "a@b" passes: the sign is at 1 and 2 is below the size of 3. "a@" fails because 2 is not
    // below 2, and "a@b@c" fails on its second sign.
    return !blank && at != std::string::npos && at > 0 && at + 1 < text.size() &&
           text.find('@', at + 1) == std::string::npos;
}

// The time-outs and the batch size keep the defaults of the struct.
PubMedServiceOptions PubMedOptionsFromSettings()
{
    PubMedServiceOptions options;
    options.server = g_serverAddress.Get();
    options.tool = g_tool.Get();
    options.email = g_email.Get();
    return options;
}

// Each part starts with "&" because the result is appended to an address that already has
// parameters. An address that is not plausible is dropped silently and the request goes out
// without it.
std::string PubMedIdentity(const PubMedServiceOptions& options)
{
    std::string identity;
    if (!options.tool.empty())
        identity += "&tool=" + Escaped(options.tool);
    if (!options.email.empty() && IsPlausibleEmail(options.email))
        identity += "&email=" + Escaped(options.email);
    return identity;
}

// usehistory=y makes the server keep the result and answer with the handle that PubMedFetchAddress
// needs, and retmax=0 asks for no ids in the answer. The query is appended as it is, so it must
// already be escaped.
std::string PubMedSearchAddress(const std::string& server, bool idSearch, const std::string& query)
{
    std::string term;
    if (idSearch) {
        // "111,222" becomes "111[uid]+OR+222[uid]".
        std::size_t start = 0;
        while (start <= query.size()) {
            // After the last comma the end of the text serves as the separator, and the step past
            // it ends the loop. Empty entries add nothing: "111,,222" gives the pieces 0 to 3 and
            // 5 to 8 only.
            const auto comma = std::min(query.find(',', start), query.size());
            if (comma > start) {
                if (!term.empty())
                    term += "+OR+";
                term += query.substr(start, comma - start) + "[uid]";
            }
            start = comma + 1;
        }
    } else {
        term = query;
    }
    return WithSlash(server) + "esearch.fcgi?db=pubmed&usehistory=y&retmax=0&term=" + term;
}

// `start` counts from 0, unlike the 1-based range in PubMedCountReply.
std::string PubMedFetchAddress(const std::string& server, const std::string& queryKey,
                               const std::string& webEnv, int32_t start, int32_t count)
{
    return WithSlash(server) +
           "efetch.fcgi?db=pubmed&rettype=medline&retmode=text&query_key=" + queryKey +
           "&WebEnv=" + webEnv + "&retstart=" + std::to_string(start) +
           "&retmax=" + std::to_string(count);
}

PubMedDownloadThread::PubMedDownloadThread(PubMedDownloadEvents& events,
                                           PubMedServiceOptions options, bool idSearch,
                                           std::string query)
    : m_events(events), m_options(std::move(options)), m_idSearch(idSearch),
      m_query(std::move(query))
{
}

std::unique_ptr<PubMedDownloadThread> PubMedDownloadThread::Start(PubMedDownloadEvents& events,
                                                                  PubMedServiceOptions options,
                                                                  bool idSearch, std::string query)
{
    std::unique_ptr<PubMedDownloadThread> worker(
        new PubMedDownloadThread(events, std::move(options), idSearch, std::move(query)));
    try {
        // The thread keeps a plain pointer to the heap object, which stays valid when the
        // unique_ptr moves to the caller. Events can arrive before Start has returned, so the
        // events object must be ready by then.
        worker->m_thread = std::thread([w = worker.get()] { w->Run(); });
    } catch (const std::system_error&) {
        return nullptr;
    }
    return worker;
}

// A paused worker would never end by itself, so it is released before the join. The stop comes
// first: a worker that wakes must find it set and send no further request. The join has to finish
// before the members the thread uses are destroyed.
PubMedDownloadThread::~PubMedDownloadThread()
{
    RequestStop();
    Resume();
    Join();
}

void PubMedDownloadThread::RequestStop()
{
    {
        // Set under the lock: a paused worker between its check and its wait sees it or is
        // woken by the notify.
        MutexLock lock(m_pauseMutex);
        m_stop = true;
    }
    m_pauseChanged.NotifyAll();
}

// Takes effect at the worker's next WaitWhilePaused; a transfer already running goes on to its
// end. No notify is needed, since nothing waits for a pause to begin.
void PubMedDownloadThread::Pause()
{
    MutexLock lock(m_pauseMutex);
    m_paused = true;
}

void PubMedDownloadThread::Resume()
{
    {
        MutexLock lock(m_pauseMutex);
        m_paused = false;
    }
    m_pauseChanged.NotifyAll();
}

void PubMedDownloadThread::Join()
{
    // The owner may have joined already; the destructor's call then does nothing, as it does for a
    // worker whose thread never started.
    if (m_thread.joinable())
        m_thread.join();
}

void PubMedDownloadThread::WaitWhilePaused()
{
    MutexLock lock(m_pauseMutex);
    // The condition is tested again after each wake, because a condition variable may wake without
    // a notify. The wait gives up the mutex meanwhile, so Resume and RequestStop can take it.
    while (m_paused && !m_stop)
        m_pauseChanged.Wait(m_pauseMutex);
}

void PubMedDownloadThread::Run()
{
    // An exception that left the thread function would end the whole program, so standard
    // exceptions become an error event, cut to 1024 bytes.
    try {
        RunSearch();
    } catch (const std::exception& e) {
        m_events.OnError(std::string(e.what()).substr(0, 1024));
    }
    // The flag goes up before the last event, so IsFinished can already be true while OnTerminate
    // is running. Only Join tells that the thread has ended.
    m_finished = true;
    m_events.OnTerminate();
}

void PubMedDownloadThread::RunSearch()
{
    if (!IsAllowedPubMedServer(m_options.server)) {
        m_events.OnError(Text(kMsgBadAddress, m_options.server));
        return;
    }
    m_events.OnStatus(LoadMessageText(kMsgRequestingCount));
    std::string body;
    const std::string identity = PubMedIdentity(m_options);
    if (!Get(PubMedSearchAddress(m_options.server, m_idSearch, m_query) + identity, body))
        return;
    std::string serverError;
    const auto answer = ReadPubMedSearchAnswer(body, &serverError);
    if (!answer) {
        m_events.OnError(serverError.empty() ? LoadMessageText(kMsgUnreadableAnswer)
                                             : Text(kMsgServerError, serverError));
        return;
    }
    PubMedCountReply reply{answer->count, 0, 0, 0};
    if (!m_events.OnReceiveCount(reply) || m_stop)
        return;
    m_events.OnStatus(LoadMessageText(kMsgDownloading));

    int32_t first = 1;
    int32_t last = answer->count;
    if (reply.rangeFlag) {
        // The owner's range is fitted to the result: with 500 matches, 450 to 900 becomes 450 to
        // 500. `last` is held at or above `first`, so at least one record is asked for.
        first = std::clamp(reply.first, 1, answer->count);
        last = std::clamp(reply.last, first, answer->count);
    }
    // A batch size of zero or less would keep the loop below from advancing.
    const int32_t batch = std::max(m_options.batchSize, 1);
    // From the 1-based range to 0-based offsets: 1 to 450 with batches of 200 gives the starts 0,
    // 200 and 400 with the counts 200, 200 and 50.
    for (int32_t start = first - 1; start < last && !m_stop; start += batch) {
        const int32_t count = std::min(batch, last - start);
        if (!Get(PubMedFetchAddress(m_options.server, answer->queryKey, answer->webEnv, start,
                                    count) +
                     identity,
                 body))
            return;
        std::size_t consumed = 0;
        // The answer is complete, so its last record counts even without an empty line. The
        // records point into `body`, which the next Get clears, so all of them must be delivered
        // first.
        std::vector<std::string_view> records = SplitMedlineRecords(body, true, consumed);
        // What is no MEDLINE record is left out; an answer without any is a failure, told.
        std::erase_if(records, [](std::string_view r) { return !LooksLikeMedlineRecord(r); });
        if (records.empty()) {
            m_events.OnError(LoadMessageText(kMsgUnreadableAnswer));
            return;
        }
        for (std::string_view record : records) {
            WaitWhilePaused();
            // A stop also ends the wait above, so it must be checked before the record is handed
            // over.
            if (m_stop)
                return;
            if (!m_events.OnReceiveData(record))
                return;
        }
    }
}

bool PubMedDownloadThread::Get(const std::string& address, std::string& body)
{
    WaitWhilePaused();
    if (m_stop)
        return false;
    // The same string serves every request of the run, and WriteBody only appends.
    body.clear();
    CURL* curl = curl_easy_init();
    CURLM* multi = curl ? curl_multi_init() : nullptr;
    if (!multi) {
        if (curl)
            curl_easy_cleanup(curl);
        m_events.OnError(curl_easy_strerror(CURLE_FAILED_INIT));
        return false;
    }
    Transfer transfer{&body, &m_stop};
    std::array<char, CURL_ERROR_SIZE> errorText{};
    curl_easy_setopt(curl, CURLOPT_URL, address.c_str());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    // A redirect is not followed, since its target has not passed IsAllowedPubMedServer. It ends
    // below as a status outside 200 to 299.
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
    // Keeps curl from using signals for its time-outs, which is unsuitable in a program with
    // several threads.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_USERAGENT, "Veyl Internet connection");
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, m_options.connectTimeoutMs);
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, m_options.receiveTimeoutS);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, WriteBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &transfer);
    // curl calls the progress function only when this option is off.
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, Progress);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &transfer);
    // curl writes here during the transfer, so the array must live until the handle is cleaned up.
    // It starts zeroed, so an empty first character later means that curl gave no text.
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorText.data());
    curl_multi_add_handle(multi, curl);

    m_events.OnStatus(LoadMessageText(kMsgSubmitting));
    // The transfer runs in short waits, so a stop ends it at once whatever the server does.
    CURLcode result = CURLE_OK;
    bool done = false;
    int running = 1;
    while (!done && !m_stop) {
        if (curl_multi_perform(multi, &running) != CURLM_OK)
            break;
        int left = 0;
        while (CURLMsg* message = curl_multi_info_read(multi, &left))
            if (message->msg == CURLMSG_DONE) {
                // The result is copied at once, because the message is no longer valid after the
                // handle is removed.
                result = message->data.result;
                done = true;
            }
        // Returns early when the network has something to do, so the wait limits only the delay
        // before a stop is seen.
        if (!done && running)
            curl_multi_poll(multi, nullptr, 0, kStopCheckMs, nullptr);
    }
    long status = 0;
    // The status has to be read before the handle is destroyed, and the handle has to leave the
    // multi object before either is cleaned up.
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    curl_multi_remove_handle(multi, curl);
    curl_multi_cleanup(multi);
    curl_easy_cleanup(curl);

    // Comes before the error checks, so a transfer cut short by a stop is not reported as a
    // failure.
    if (m_stop)
        return false;
    // The loop ended without a finished transfer or a stop, so curl_multi_perform itself failed
    // and `result` still says OK.
    if (!done)
        result = CURLE_FAILED_INIT;
    // Has to precede the test of `result`, which holds a write error in this case.
    if (transfer.tooLarge) {
        m_events.OnError(LoadMessageText(kMsgAnswerTooLarge));
        return false;
    }
    if (result != CURLE_OK) {
        m_events.OnError(errorText[0] ? std::string(errorText.data())
                                      : std::string(curl_easy_strerror(result)));
        return false;
    }
    // For curl a transfer that brought an error page has succeeded, so a 404 is caught only here.
    if (status < 200 || status > 299) {
        m_events.OnError(Text(kMsgHttpStatus, std::to_string(status)));
        return false;
    }
    m_events.OnStatus(LoadMessageText(kMsgRequestComplete));
    return true;
}

} // namespace qx
