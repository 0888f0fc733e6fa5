// The search over YAZ's ZOOM C interface, run without blocking: every Pump polls the
// connection's socket with no wait, hands YAZ what is ready, and turns its events into the
// search's own. One connection at a time: the selected databases are searched in turn.
#include <poll.h>

#include <algorithm>
#include <chrono>
#include <deque>
#include <utility>

#include <yaz/zoom.h>

#include "exchange/z3950/bkwr_search.h"

namespace qx {

const char* MarcRenderSpec(const char* raw, int length)
{
    // Leader position 9 "a" marks a record in UTF-8; any other is MARC-8.
    const bool utf8 = raw != nullptr && length > 9 && (raw[9] == 'a' || raw[9] == 'A');
    return utf8 ? "render; charset=utf-8" : "render; charset=marc8,utf-8";
}

namespace {

using Clock = std::chrono::steady_clock;

// How long one pump may go on with network work that is ready before the window's other
// events have their turn.
constexpr auto kNetworkBudget = std::chrono::milliseconds(15);
// How long one pump may go on delivering events (storing records) before the window's other
// events have their turn; what is left goes at the next pump, in order.
constexpr auto kDeliveryBudget = std::chrono::milliseconds(15);

class YazSearch : public BkwrSearch {
public:
    explicit YazSearch(YazSearchOptions options) : m_options(options) {}
    ~YazSearch() override { CloseTarget(); }

    void SetEventSink(BkwrSearchEvents* sink) override { m_sink = sink; }
    bool Start(const BkwrQuery& query, const BkwrSelection& selection) override;
    void Disconnect() override;
    void Abort() override;
    bool KeepsConnection() const override { return false; }
    bool IsConnected() const override { return m_connection != nullptr; }
    void Continue() override;
    void Pump() override;

private:
    enum class Phase { kIdle, kSearching, kFetching, kWaiting };
    enum class Kind { kClosed, kComplete, kRecord, kStatus, kError, kBatchDone };
    struct Event {
        Kind kind;
        std::string first;
        std::string second;
    };

    void Queue(Kind kind, std::string first = {}, std::string second = {})
    {
        m_events.push_back({kind, std::move(first), std::move(second)});
    }
    // Delivers queued events, at least one, until the time has passed.
    void Deliver(Clock::time_point until);
    void StartNextTarget();
    void CloseTarget();
    // True when the connection's socket was ready and its work was done.
    bool DoNetworkWork();
    void TakeEvents();
    void HandleEvent(int event);
    void RequestBatch();
    void CollectBatch();
    void EndOfTarget();
    bool BatchReady() const;
    const BkwrTarget& Current() const { return m_targets[m_next - 1]; }

    YazSearchOptions m_options;
    BkwrSearchEvents* m_sink = nullptr;
    std::deque<Event> m_events;
    bool m_delivering = false;

    BkwrSelection m_targets;
    std::string m_pqf;
    std::size_t m_next = 0; // the target after the current one
    Phase m_phase = Phase::kIdle;
    ZOOM_connection m_connection = nullptr;
    ZOOM_resultset m_results = nullptr;
    std::size_t m_hits = 0;
    std::size_t m_fetched = 0;  // records taken so far
    std::size_t m_batchEnd = 0; // end of the batch under way
    bool m_answered = false;    // the current host has answered
    Clock::time_point m_deadline;
};

bool YazSearch::Start(const BkwrQuery& query, const BkwrSelection& selection)
{
    if (m_phase != Phase::kIdle)
        Abort();
    m_pqf = BuildPqf(query);
    if (m_pqf.empty() || selection.empty())
        return false;
    m_targets = selection;
    m_next = 0;
    StartNextTarget();
    return true;
}

void YazSearch::StartNextTarget()
{
    CloseTarget();
    if (m_next >= m_targets.size()) {
        m_phase = Phase::kIdle;
        Queue(Kind::kComplete);
        return;
    }
    const BkwrTarget& target = m_targets[m_next++];
    ZOOM_options options = ZOOM_options_create();
    ZOOM_options_set(options, "async", "1");
    ZOOM_options_set(options, "databaseName", target.database.name.c_str());
    ZOOM_options_set(options, "preferredRecordSyntax", "usmarc");
    ZOOM_options_set(options, "elementSetName", "F");
    ZOOM_options_set_int(options, "timeout", m_options.timeoutSeconds);
    m_connection = ZOOM_connection_create(options);
    ZOOM_options_destroy(options);
    Queue(Kind::kStatus, "Connecting to " + target.hostName + "...");
    ZOOM_connection_connect(m_connection, target.address.c_str(), target.port);
    m_results = ZOOM_connection_search_pqf(m_connection, m_pqf.c_str());
    m_hits = m_fetched = m_batchEnd = 0;
    m_answered = false;
    m_phase = Phase::kSearching;
    m_deadline = Clock::now() + std::chrono::seconds(m_options.timeoutSeconds);
}

void YazSearch::CloseTarget()
{
    if (m_results)
        ZOOM_resultset_destroy(m_results);
    if (m_connection)
        ZOOM_connection_destroy(m_connection);
    m_results = nullptr;
    m_connection = nullptr;
}

void YazSearch::Disconnect()
{
    CloseTarget();
    if (m_phase != Phase::kIdle) {
        m_phase = Phase::kIdle;
        Queue(Kind::kComplete);
    }
    Queue(Kind::kClosed);
}

void YazSearch::Abort()
{
    CloseTarget();
    // The end of a search already queued is still reported, once.
    const bool completed = std::any_of(m_events.begin(), m_events.end(),
                                       [](const Event& e) { return e.kind == Kind::kComplete; });
    std::erase_if(m_events, [](const Event& e) { return e.kind != Kind::kClosed; });
    if (m_phase != Phase::kIdle || completed) {
        m_phase = Phase::kIdle;
        Queue(Kind::kComplete);
    }
    m_targets.clear();
    m_next = 0;
}

void YazSearch::Continue()
{
    if (m_phase != Phase::kWaiting)
        return;
    if (m_connection && m_fetched < m_hits)
        RequestBatch();
    else
        StartNextTarget();
}

void YazSearch::Pump()
{
    if (m_delivering)
        return;
    const Clock::time_point until = Clock::now() + kNetworkBudget;
    while (DoNetworkWork() && Clock::now() < until) {
    }
    Deliver(Clock::now() + kDeliveryBudget);
    // The request for the next batch, asked for by the batch just delivered, goes out now.
    DoNetworkWork();
}

void YazSearch::Deliver(Clock::time_point until)
{
    bool delivered = false;
    while (!m_events.empty() && !m_delivering && !(delivered && Clock::now() >= until)) {
        delivered = true;
        Event event = std::move(m_events.front());
        m_events.pop_front();
        if (!m_sink)
            continue;
        m_delivering = true;
        switch (event.kind) {
        case Kind::kClosed:
            m_sink->OnClosed();
            break;
        case Kind::kComplete:
            m_sink->OnSearchComplete();
            break;
        case Kind::kRecord:
            m_sink->OnRecord(event.first, event.second);
            break;
        case Kind::kStatus:
            m_sink->OnStatus(event.first);
            break;
        case Kind::kError:
            m_sink->OnError(event.first, event.second);
            break;
        case Kind::kBatchDone:
            m_sink->OnBatchDone();
            break;
        }
        m_delivering = false;
    }
}

bool YazSearch::DoNetworkWork()
{
    if (!m_connection || m_phase == Phase::kWaiting)
        return false;
    TakeEvents();
    if (!m_connection)
        return false;
    bool worked = false;
    const int socket = ZOOM_connection_get_socket(m_connection);
    const int mask = ZOOM_connection_get_mask(m_connection);
    if (socket >= 0 && mask != 0) {
        pollfd fd{socket, 0, 0};
        if (mask & ZOOM_SELECT_READ)
            fd.events |= POLLIN;
        if (mask & ZOOM_SELECT_WRITE)
            fd.events |= POLLOUT;
        if (poll(&fd, 1, 0) > 0) {
            int fired = 0;
            if (fd.revents & POLLIN)
                fired |= ZOOM_SELECT_READ;
            if (fd.revents & POLLOUT)
                fired |= ZOOM_SELECT_WRITE;
            if (fd.revents & (POLLERR | POLLHUP | POLLNVAL))
                fired |= ZOOM_SELECT_EXCEPT;
            ZOOM_connection_fire_event_socket(m_connection, fired);
            worked = true;
            m_deadline = Clock::now() + std::chrono::seconds(m_options.timeoutSeconds);
        } else if (Clock::now() > m_deadline) {
            ZOOM_connection_fire_event_timeout(m_connection);
        }
    }
    TakeEvents();
    return worked;
}

void YazSearch::TakeEvents()
{
    while (m_connection && ZOOM_event_nonblock(1, &m_connection) > 0)
        HandleEvent(ZOOM_connection_last_event(m_connection));
}

void YazSearch::HandleEvent(int event)
{
    const char* message = nullptr;
    const char* addinfo = nullptr;
    if (ZOOM_connection_error(m_connection, &message, &addinfo) != 0) {
        std::string text = message ? message : "Unknown error";
        if (addinfo && *addinfo)
            text += std::string(": ") + addinfo;
        Queue(Kind::kError, Current().hostName, text);
        EndOfTarget();
        return;
    }
    switch (event) {
    case ZOOM_EVENT_RECV_APDU:
        // The library reports a connect before it knows whether the host answers: the host is
        // connected once its first answer (to the initialisation) has arrived.
        if (!m_answered) {
            m_answered = true;
            Queue(Kind::kStatus, "Connected to " + Current().hostName + ".");
        }
        break;
    case ZOOM_EVENT_RECV_SEARCH:
        m_hits = ZOOM_resultset_size(m_results);
        Queue(Kind::kStatus, Current().hostName + ": " + std::to_string(m_hits) +
                                 " matching record(s) found in " + Current().database.title + ".");
        if (m_hits == 0)
            EndOfTarget();
        else
            RequestBatch();
        break;
    case ZOOM_EVENT_RECV_RECORD:
    case ZOOM_EVENT_END:
        if (m_phase == Phase::kFetching && BatchReady())
            CollectBatch();
        break;
    default:
        break;
    }
}

void YazSearch::RequestBatch()
{
    const std::size_t count =
        std::min(static_cast<std::size_t>(std::max(m_options.batchSize, 1)), m_hits - m_fetched);
    m_batchEnd = m_fetched + count;
    m_phase = Phase::kFetching;
    m_deadline = Clock::now() + std::chrono::seconds(m_options.timeoutSeconds);
    ZOOM_resultset_records(m_results, nullptr, m_fetched, count);
}

bool YazSearch::BatchReady() const
{
    // A record a server never sends must not hold the batch: an idle connection has all it
    // will get.
    if (ZOOM_connection_is_idle(m_connection))
        return true;
    for (std::size_t pos = m_fetched; pos < m_batchEnd; ++pos)
        if (!ZOOM_resultset_record_immediate(m_results, pos))
            return false;
    return true;
}

void YazSearch::CollectBatch()
{
    const std::string& id = Current().database.id;
    for (std::size_t pos = m_fetched; pos < m_batchEnd; ++pos) {
        ZOOM_record record = ZOOM_resultset_record_immediate(m_results, pos);
        if (!record)
            continue;
        const char* message = nullptr;
        const char* addinfo = nullptr;
        const char* set = nullptr;
        if (ZOOM_record_error(record, &message, &addinfo, &set) != 0) {
            Queue(Kind::kStatus, "Record " + std::to_string(pos + 1) +
                                     " could not be retrieved: " + (message ? message : ""));
            continue;
        }
        int rawLength = 0;
        const char* raw = ZOOM_record_get(record, "raw", &rawLength);
        int length = 0;
        const char* text = ZOOM_record_get(record, MarcRenderSpec(raw, rawLength), &length);
        if (text && length > 0)
            Queue(Kind::kRecord, id, std::string(text, static_cast<std::size_t>(length)));
    }
    m_fetched = m_batchEnd;
    if (m_fetched < m_hits) {
        m_phase = Phase::kWaiting;
        Queue(Kind::kBatchDone);
        return;
    }
    EndOfTarget();
}

void YazSearch::EndOfTarget()
{
    CloseTarget();
    if (m_next < m_targets.size()) {
        m_phase = Phase::kWaiting;
        Queue(Kind::kBatchDone);
        return;
    }
    m_phase = Phase::kIdle;
    Queue(Kind::kComplete);
}

} // namespace

std::unique_ptr<BkwrSearch> MakeYazSearch(YazSearchOptions options)
{
    return std::make_unique<YazSearch>(options);
}

} // namespace qx
