// The PubMed download worker against a server on the loopback interface, and the readers of
// the server's answers.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <thread>

#include "exchange/pubmed/pubmed_answers.h"
#include "exchange/pubmed/pubmed_download.h"
#include "tests/exchange/local_http_server.h"
#include "tests/exchange/raw_tcp_server.h"

namespace qx {
namespace {

// Checks how the download worker talks to a search server, and the two readers that take its
// answers apart. A Recorder receives the worker's events and, through its fields, decides whether
// the count is accepted, which range is fetched and after which record the run stops. RunWorker
// starts a worker against a server and blocks until the terminate event, so most checks compare
// the finished event list with the request targets the server saw. Events arrive on another thread
// than the test's, so the Recorder guards its list with a mutex.
TEST(PubMedAnswers, SearchAnswerNeedsACountAndAResultHandle)
{
    struct Case {
        const char* text;
        bool ok;
        int32_t count;
        const char* error;
    };
    // A count of 0 needs no handle because there is nothing to fetch, while 3 without QueryKey and
    // WebEnv fails. A WebEnv with an ampersand is refused too: it goes into the fetch address,
    // where that character would start another parameter. 99999999999 is beyond the int32_t
    // maximum of 2147483647 and must fail, not wrap.
    const Case cases[] = {
        {"<eSearchResult><Count>42</Count><RetMax>0</RetMax><QueryKey>1</QueryKey>"
         "<WebEnv>MCID_65a.b-c</WebEnv><IdList/></eSearchResult>",
         true, 42, ""},
        {"<eSearchResult><Count>0</Count></eSearchResult>", true, 0, ""},
        {"<eSearchResult><Count>3</Count></eSearchResult>", false, 0, ""},
        {"<eSearchResult><Count>3</Count><QueryKey>1</QueryKey><WebEnv>a&b</WebEnv>", false, 0, ""},
        {"<eSearchResult><Count>99999999999</Count>", false, 0, ""},
        {"<eSearchResult><Count>-1</Count>", false, 0, ""},
        {"<eSearchResult><ERROR>Invalid query</ERROR></eSearchResult>", false, 0, "Invalid query"},
        {"<html>Service unavailable</html>", false, 0, ""},
        {"", false, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Preset so that a failed read has to overwrite it; with an empty start, a reader that
        // left the error alone would pass the cases that expect no text.
        std::string error = "untouched";
        const auto answer = ReadPubMedSearchAnswer(c.text, &error);
        ASSERT_EQ(answer.has_value(), c.ok);
        if (c.ok) {
            EXPECT_EQ(answer->count, c.count);
        } else {
            EXPECT_EQ(error, c.error);
        }
    }
}

TEST(PubMedAnswers, RecordsEndAtAnEmptyLine)
{
    struct Case {
        const char* name;
        std::string text;
        bool final;
        std::vector<std::string> records;
        std::size_t consumed;
    };
    // consumed tells how much of the text is done with, so the rest can be kept for the next
    // piece. In the first case the records take 17 and 9 characters, giving 26, and the unfinished
    // PMID- 3 stays behind. With final set, blank leftovers count too: 4 line feeds, an
    // 11-character record and a 3-character blank line make 18.
    const Case cases[] = {
        {"the last text without its empty line waits for more",
         "PMID- 1\nTI  - A\n\nPMID- 2\n\nPMID- 3\nTI  - C",
         false,
         {"PMID- 1\nTI  - A\n\n", "PMID- 2\n\n"},
         26},
        {"at the end of an answer the rest is a record",
         "\nPMID- 1\n\nPMID- 2\n",
         true,
         {"PMID- 1\n\n", "PMID- 2\n"},
         18},
        {"blank pieces are skipped", "\n\n\n\nPMID- 1\r\n\r\n  \n", true, {"PMID- 1\r\n\r\n"}, 18},
        {"no empty line", "PMID- 1\nTI  - A", false, {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::size_t consumed = 99;
        const auto records = SplitMedlineRecords(c.text, c.final, consumed);
        EXPECT_EQ(std::vector<std::string>(records.begin(), records.end()), c.records);
        EXPECT_EQ(consumed, c.consumed);
    }
}

// Records every event; answers the count from a script.
class Recorder : public PubMedDownloadEvents {
public:
    void OnStatus(const std::string& text) override { Add("status: " + text); }
    void OnError(const std::string& text) override { Add("error: " + text); }
    bool OnReceiveCount(PubMedCountReply& reply) override
    {
        Add("count: " + std::to_string(reply.count));
        reply.rangeFlag = rangeFlag;
        reply.first = first;
        reply.last = last;
        return reply.count > 0 && acceptCount;
    }
    bool OnReceiveData(std::string_view record) override
    {
        // Add locks m_mutex itself and std::mutex is not recursive, so it has to be called before
        // the lock below is taken.
        Add("record: " + std::string(record.substr(0, record.find('\n'))));
        std::lock_guard lock(m_mutex);
        ++m_records;
        if (stopAfter && m_records == stopAfter)
            worker.load()->RequestStop();
        return !(refuseAfter && m_records == refuseAfter);
    }
    void OnTerminate() override
    {
        Add("terminate");
        std::lock_guard lock(m_mutex);
        // Set and announced under the mutex, so a waiting test cannot check the flag, miss the
        // signal and then sleep for good.
        m_terminated = true;
        m_changed.notify_all();
    }

    // The events after the search started, without the status lines.
    std::vector<std::string> WaitForEnd()
    {
        std::unique_lock lock(m_mutex);
        m_changed.wait(lock, [this] { return m_terminated; });
        std::vector<std::string> shown;
        for (const auto& e : m_events)
            if (e.rfind("status: ", 0) != 0)
                shown.push_back(e);
        return shown;
    }
    std::vector<std::string> All()
    {
        std::lock_guard lock(m_mutex);
        return m_events;
    }

    // The answer to the count. With rangeFlag 0 the whole result is fetched; with 1, first and
    // last name the records wanted, counted from 1 and both included.
    int32_t rangeFlag = 0, first = 0, last = 0;
    bool acceptCount = true;
    int stopAfter = 0;
    int refuseAfter = 0;
    std::atomic<PubMedDownloadThread*> worker{nullptr};

private:
    void Add(std::string e)
    {
        std::lock_guard lock(m_mutex);
        m_events.push_back(std::move(e));
    }

    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::vector<std::string> m_events;
    int m_records = 0;
    bool m_terminated = false;
};

std::string SearchAnswer(int count)
{
    return "<eSearchResult><Count>" + std::to_string(count) +
           "</Count><RetMax>0</RetMax><QueryKey>1</QueryKey><WebEnv>NCID_1_X</WebEnv>"
           "</eSearchResult>\n";
}

// Records "PMID- <n>" for the requested retstart and retmax of each fetch.
test::HttpAnswer Medline(const std::string& target)
{
    // std::stoi stops at the first character that is not a digit, so parameters after the number
    // do no harm. A missing key gives 0, which for retmax means a body without records.
    const auto number = [&](const char* key) {
        const auto at = target.find(key);
        return at == std::string::npos ? 0 : std::stoi(target.substr(at + std::strlen(key)));
    };
    const int start = number("retstart=");
    const int count = number("retmax=");
    // The leading empty line is a blank piece the reader has to skip. retstart counts from 0 and
    // the record numbers from 1, so retstart=2 with retmax=1 gives the single record PMID- 3.
    std::string body = "\n";
    for (int i = 0; i < count; ++i)
        body += "PMID- " + std::to_string(start + i + 1) + "\nTI  - Title\n      goes on.\n\n";
    return {200, body};
}

std::vector<std::string> RunWorker(Recorder& events, const std::string& server, bool idSearch,
                                   std::string query, int32_t batch = 200,
                                   PubMedServiceOptions options = {})
{
    // These three replace whatever the caller put in options, so a test that needs another
    // time-out has to start the worker itself. One second keeps the time-out case short.
    options.server = server;
    options.batchSize = batch;
    options.receiveTimeoutS = 1;
    auto worker = PubMedDownloadThread::Start(events, options, idSearch, std::move(query));
    events.worker = worker.get();
    return events.WaitForEnd();
}

test::HttpAnswer Search(const std::string& target, int count)
{
    return target.find("esearch.fcgi") != std::string::npos
               ? test::HttpAnswer{200, SearchAnswer(count)}
               : Medline(target);
}

TEST(PubMedDownload, CountsThenFetchesTheRecordsInBatches)
{
    test::LocalHttpServer server([](const std::string& t) { return Search(t, 3); });
    Recorder events;
    // Three matches in batches of 2 need two fetches: retstart=0 with retmax=2, then retstart=2
    // with retmax cut to the 1 record left. The query is passed in already escaped and must appear
    // in the address unchanged.
    const auto shown = RunWorker(events, server.Address(), false, "Smith+J[AU]+OR+(heart[TI])", 2);
    EXPECT_EQ(shown, (std::vector<std::string>{"count: 3", "record: PMID- 1", "record: PMID- 2",
                                               "record: PMID- 3", "terminate"}));
    EXPECT_EQ(
        server.Targets(),
        (std::vector<std::string>{
            "/eutils/esearch.fcgi?db=pubmed&usehistory=y&retmax=0&term=Smith+J[AU]+OR+(heart[TI])"
            "&tool=Quillex5",
            "/eutils/efetch.fcgi?db=pubmed&rettype=medline&retmode=text&query_key=1"
            "&WebEnv=NCID_1_X&retstart=0&retmax=2&tool=Quillex5",
            "/eutils/efetch.fcgi?db=pubmed&rettype=medline&retmode=text&query_key=1"
            "&WebEnv=NCID_1_X&retstart=2&retmax=1&tool=Quillex5"}));
    const auto all = events.All();
    EXPECT_EQ(all.front(), "status: Requesting record count...");
    EXPECT_NE(std::find(all.begin(), all.end(), "status: Downloading records..."), all.end());
}

TEST(PubMedDownload, ARangeAndAnIdSearchNameWhatTheyAskFor)
{
    {
        test::LocalHttpServer server([](const std::string& t) { return Search(t, 50); });
        Recorder events;
        // Records 11 to 20 of 50: retstart is 11 - 1 = 10 and retmax is 20 - 11 + 1 = 10.
        events.rangeFlag = 1;
        events.first = 11;
        events.last = 20;
        const auto shown = RunWorker(events, server.Address(), false, "x");
        EXPECT_EQ(shown.size(), 12u); // the count, ten records, the end
        ASSERT_EQ(server.Targets().size(), 2u);
        EXPECT_NE(server.Targets()[1].find("&retstart=10&retmax=10"), std::string::npos);
    }
    {
        test::LocalHttpServer server([](const std::string& t) { return Search(t, 3); });
        Recorder events;
        // For an id search the worker turns the comma list into a term, with each id tagged [uid]
        // and joined by OR.
        RunWorker(events, server.Address(), true, "111,222,333");
        ASSERT_FALSE(server.Targets().empty());
        EXPECT_EQ(server.Targets()[0], "/eutils/esearch.fcgi?db=pubmed&usehistory=y&retmax=0"
                                       "&term=111[uid]+OR+222[uid]+OR+333[uid]&tool=Quillex5");
    }
}

TEST(PubMedDownload, ACountOfNothingOrARefusedCountEndsBeforeTheDownload)
{
    // The recorder refuses 0 by its own rule and 5 because of acceptCount; both must leave the
    // search as the only request.
    for (const int count : {0, 5}) {
        test::LocalHttpServer server([count](const std::string& t) { return Search(t, count); });
        Recorder events;
        events.acceptCount = false;
        const auto shown = RunWorker(events, server.Address(), false, "x");
        EXPECT_EQ(shown,
                  (std::vector<std::string>{"count: " + std::to_string(count), "terminate"}));
        EXPECT_EQ(server.Targets().size(), 1u);
    }
}

TEST(PubMedDownload, AStopOrARefusedRecordEndsTheDownloadAfterThatRecord)
{
    for (const bool refuse : {false, true}) {
        test::LocalHttpServer server([](const std::string& t) { return Search(t, 5); });
        Recorder events;
        (refuse ? events.refuseAfter : events.stopAfter) = 2;
        // A batch of 1 gives each record its own request, so the end falls between fetches.
        // Neither way of ending is a failure, hence no error event.
        const auto shown = RunWorker(events, server.Address(), false, "x", 1);
        EXPECT_EQ(shown, (std::vector<std::string>{"count: 5", "record: PMID- 1", "record: PMID- 2",
                                                   "terminate"}))
            << refuse;
    }
}

TEST(PubMedDownload, FailuresAreReportedOnceWithTheirCauseThenTheRunEnds)
{
    struct Case {
        const char* name;
        int status;
        std::string body;
        int delayMs;
        int sentBytes; // -1: the whole answer
        std::string expectedError;
    };
    // The answer itself is 113 characters long and the spaces bring it to 613, so sending 200 ends
    // the transfer early.
    const std::string cutOff = SearchAnswer(1) + std::string(500, ' ');
    const Case cases[] = {
        {"HTTP error", 500, "<html>oops</html>", 0, -1,
         "The PubMed server answered with HTTP status 500."},
        {"unreadable answer", 200, "12 records", 0, -1,
         "The PubMed server's answer could not be read."},
        {"the server's own error", 200, "<eSearchResult><ERROR>Empty term</ERROR></eSearchResult>",
         0, -1, "The PubMed server reported an error: Empty term"},
        {"time-out", 200, SearchAnswer(1), 5000, -1, "Operation too slow"},
        {"cut off in the middle", 200, cutOff, 0, 200, "transfer closed with"},
        // The search answers, the fetch brings a page that holds no record.
        {"records that are none", 200, "", 0, -1, "The PubMed server's answer could not be read."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // An empty body marks the last case, whose failure must come from the fetch, so its search
        // has to succeed first.
        test::LocalHttpServer server([&c](const std::string& target) {
            if (!c.body.empty())
                return test::HttpAnswer{c.status, c.body, c.delayMs, c.sentBytes};
            return target.find("esearch") != std::string::npos
                       ? test::HttpAnswer{200, SearchAnswer(2)}
                       : test::HttpAnswer{200, "<html><body>Service busy</body></html>\n"};
        });
        Recorder events;
        const auto shown = RunWorker(events, server.Address(), false, "x");
        // A failed search produces no count event, so the error comes first; in the last case the
        // count of 2 precedes it. The size of start + 2 then shows that the error came once and
        // nothing followed terminate.
        const auto start = c.body.empty() ? 1u : 0u; // after the count
        ASSERT_EQ(shown.size(), start + 2u);
        EXPECT_EQ(shown[start].rfind("error: " + c.expectedError, 0), 0u) << shown[start];
        EXPECT_EQ(shown[start + 1], "terminate");
    }
}

TEST(PubMedDownload, AStopEndsARequestTheServerNeverAnswers)
{
    // The server holds the request far longer than the test waits.
    test::LocalHttpServer server([](const std::string&) {
        return test::HttpAnswer{200, SearchAnswer(1), 60000};
    });
    Recorder events;
    // Started without RunWorker, which would block until the end and set a one-second time-out
    // that could end the request before the stop does.
    PubMedServiceOptions options;
    options.server = server.Address();
    auto worker = PubMedDownloadThread::Start(events, options, false, "x");
    // Waits until the request has reached the server, so the stop meets a request under way and
    // not a worker that has yet to ask.
    while (server.Targets().empty())
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    const auto asked = std::chrono::steady_clock::now();
    worker->RequestStop();
    const auto shown = events.WaitForEnd();
    // Not a measure of speed: a stop that waited for the server would take a minute.
    EXPECT_LT(std::chrono::steady_clock::now() - asked, std::chrono::seconds(10));
    EXPECT_EQ(shown, std::vector<std::string>{"terminate"});
}

TEST(PubMedDownload, RequestsSayWhichProgramAndUserAsk)
{
    test::LocalHttpServer server([](const std::string& t) { return Search(t, 1); });
    Recorder events;
    PubMedServiceOptions options;
    options.tool = "My Tool";
    options.email = "a.user@example.org";
    RunWorker(events, server.Address(), false, "x", 200, options);
    const auto targets = server.Targets();
    ASSERT_EQ(targets.size(), 2u);
    for (const std::string& target : targets)
        EXPECT_TRUE(target.ends_with("&tool=My%20Tool&email=a.user%40example.org")) << target;

    // With no tool name and an implausible address, nothing is added to a request. An empty
    // address still counts as plausible, since giving one is optional.
    PubMedServiceOptions nobody;
    nobody.tool.clear();
    nobody.email = "not an address";
    EXPECT_EQ(PubMedIdentity(nobody), "");
    EXPECT_TRUE(IsPlausibleEmail(""));
    EXPECT_FALSE(IsPlausibleEmail("two@at@signs"));
    EXPECT_FALSE(IsPlausibleEmail("@example.org"));
}

TEST(PubMedDownload, OnlyEncryptedOrLocalServersAreContacted)
{
    test::RawTcpServer plain(test::RawTcpServer::Mode::kGarbage);
    const int tlsPort = plain.Port();
    int port = 0;
    {
        // Opened only to obtain a port number; after this block the server is gone and a
        // connection to the port is refused.
        test::LocalHttpServer closed([](const std::string&) { return test::HttpAnswer{}; });
        port = std::stoi(closed.Address().substr(17));
    }
    struct Case {
        std::string server;
        const char* cause; // a part of the error
    };
    // Plain http is refused for a remote host but accepted for the loopback address, whose case
    // gets as far as a failed connection.
    const char* const notAllowed = "Error: the PubMed server address must begin with https://";
    const Case cases[] = {
        {"http://example.org/eutils/", notAllowed},
        {"ftp://127.0.0.1/", notAllowed},
        {"not an address", notAllowed},
        // Refused, and a server that speaks no TLS: the library's own words for each.
        {"http://127.0.0.1:" + std::to_string(port) + "/", "Failed to connect"},
        {"https://127.0.0.1:" + std::to_string(tlsPort) + "/", "SSL"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.server);
        Recorder events;
        const auto shown = RunWorker(events, c.server, false, "x");
        ASSERT_EQ(shown.size(), 2u);
        EXPECT_EQ(shown[0].rfind("error: ", 0), 0u) << shown[0];
        EXPECT_NE(shown[0].find(c.cause), std::string::npos) << shown[0];
    }
}

TEST(PubMedDownload, APausedWorkerStillStops)
{
    test::LocalHttpServer server([](const std::string& t) { return Search(t, 3); });
    PubMedServiceOptions options;
    options.server = server.Address();
    // Stopped before it reaches its pause (before its first request), and once inside it: a
    // stop wakes a paused worker without a Resume.
    for (const auto pausedFor : {std::chrono::milliseconds(0), std::chrono::milliseconds(200)}) {
        SCOPED_TRACE(pausedFor.count());
        Recorder events;
        auto worker = PubMedDownloadThread::Start(events, options, false, "x");
        worker->Pause();
        std::this_thread::sleep_for(pausedFor);
        worker->RequestStop();
        // A limit, so that a worker that missed the stop fails the test instead of hanging it.
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!worker->IsFinished() && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        // Read before Resume and Join, after which the worker would be finished in any case and
        // the check would prove nothing.
        const bool finished = worker->IsFinished();
        worker->Resume(); // ends a worker that missed the stop, so the test can end
        worker->Join();
        EXPECT_TRUE(finished);
        EXPECT_EQ(events.WaitForEnd().back(), "terminate");
    }
}

} // namespace
} // namespace qx
