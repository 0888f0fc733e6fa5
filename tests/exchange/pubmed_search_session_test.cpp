// The PubMed search without its window: a search against a server on the loopback interface
// stores the records in the result database and keeps the session logs.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "exchange/pubmed/pubmed_search_session.h"
#include "tests/exchange/import_test_support.h"
#include "tests/exchange/local_http_server.h"
#include "tests/exchange/search_log_text.h"
#include "tests/support/shipped_config.h"

namespace qx {
namespace {

using test::kConfigDir;

// Answers searches with `count` matches and fetches with MEDLINE records numbered from 1.
test::HttpAnswer PubMedServer(const std::string& target, int count, int status = 200)
{
    if (status != 200)
        return {status, "<html>failure</html>"};
    // A client stopped mid-request leaves the server a target it could not read.
    if (target.find("retmax=") == std::string::npos &&
        target.find("esearch.fcgi") == std::string::npos)
        return {400, ""};
    if (target.find("esearch.fcgi") != std::string::npos)
        return {200, "<eSearchResult><Count>" + std::to_string(count) +
                         "</Count><QueryKey>1</QueryKey><WebEnv>W1</WebEnv></eSearchResult>"};
    const auto number = [&](const char* key) {
        return std::stoi(target.substr(target.find(key) + std::strlen(key)));
    };
    std::string body;
    for (int i = number("retstart="); i < number("retstart=") + number("retmax="); ++i)
        body += "PMID- " + std::to_string(i + 1) + "\nTI  - Title " + std::to_string(i + 1) +
                "\nAU  - Smith J\n\n";
    return {200, body};
}

struct Host : PubMedSearchHost {
    void SetStatusText(const std::string& text) override { status = text; }
    void SearchStateChanged(SearchState state) override { states.push_back(state); }
    bool ChooseRetrieveRange(int32_t total, int32_t& choice, int32_t& first, int32_t& last) override
    {
        dialogTotals.push_back(total);
        if (!rangeAnswer)
            return false;
        choice = 1;
        first = rangeAnswer->first;
        last = rangeAnswer->second;
        return true;
    }
    bool ConfirmClearBeforeSearch() override { return true; }
    void RecordsArrived() override
    {
        ++arrived;
        if (onRecord)
            onRecord();
    }
    void WakeMainThread() override { ++wakes; }

    std::string status;
    std::vector<SearchState> states;
    std::vector<int32_t> dialogTotals;
    std::optional<std::pair<int32_t, int32_t>> rangeAnswer;
    std::function<void()> onRecord;
    int arrived = 0;
    std::atomic<int> wakes{0};
};

struct PubMedSearchTest : test::ImportFixture {
    PubMedSearchTest()
    {
        ProfileItem::ForgetAll();
        PromptForRangeSetting().Set(2);
        session.CreateLogs();
    }

    void Serve(std::function<test::HttpAnswer(const std::string&)> handler, int batchSize = 4)
    {
        server = std::make_unique<test::LocalHttpServer>(std::move(handler));
        PubMedServiceOptions options;
        options.server = server->Address();
        options.batchSize = batchSize;
        session.SetServiceOptions(options);
    }

    // The main thread's side of a search: answers the worker until the search ends.
    void RunUntilIdle()
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (session.GetState() != SearchState::kIdle &&
               std::chrono::steady_clock::now() < deadline) {
            session.PumpWorkerEvents();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        ASSERT_EQ(session.GetState(), SearchState::kIdle);
    }

    std::string LogText(SearchLogFile& log) { return test::LogText(log); }

    // The titles of the stored records, in record-number order.
    std::vector<std::string> Titles()
    {
        std::vector<std::string> titles;
        for (const auto& record : StoredRecords())
            titles.push_back(record->GetField(4).GetText());
        return titles;
    }
    static std::vector<std::string> TitlesUpTo(int count)
    {
        std::vector<std::string> titles;
        for (int i = 1; i <= count; ++i)
            titles.push_back("Title " + std::to_string(i));
        return titles;
    }
    // Answers the worker's events one at a time until `records` have been stored, then gives
    // it time to queue as many as the bridge holds.
    void StoreThenLetTheWorkerQueue(int records)
    {
        while (host.arrived < records)
            session.PumpWorkerEvents(std::chrono::milliseconds(0));
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
    }

    void SetTerm(int field, const std::string& term)
    {
        session.Rows().SetRowCount(1);
        session.Rows().Row(0) = {-1, field, term};
    }

    Host host;
    PubMedSearchSession session{host, *doc, kConfigDir / "Pubmed.cfg"};
    std::unique_ptr<test::LocalHttpServer> server;
};

TEST_F(PubMedSearchTest, ASearchStoresEveryRecordAndLogsIt)
{
    Serve([](const std::string& t) { return PubMedServer(t, 6); });
    SetTerm(kPubMedFieldTitle, "heart");
    ASSERT_TRUE(session.Search());
    EXPECT_EQ(session.GetState(), SearchState::kSearching);
    RunUntilIdle();

    EXPECT_EQ(RecordCount(), 6);
    EXPECT_EQ(host.arrived, 6);
    EXPECT_EQ(host.status, "Ready");
    EXPECT_EQ(host.states, (std::vector<SearchState>{SearchState::kSearching,
                                                     SearchState::kStopping, SearchState::kIdle}));
    const std::string statusLog = LogText(session.StatusLog());
    EXPECT_NE(statusLog.find("Retrieving record 6 of 6\n"), std::string::npos) << statusLog;
    EXPECT_EQ(statusLog.substr(statusLog.size() - 6), "\nReady");
    const std::string recordLog = LogText(session.RecordLog());
    EXPECT_EQ(recordLog.rfind("PMID- 1\nTI  - Title 1\n", 0), 0u);
    EXPECT_NE(recordLog.find("PMID- 6\n"), std::string::npos);
    EXPECT_TRUE(prompt.Shown().empty());

    // The rows of the search started are the next window's default query.
    PubMedSearchSession next{host, *doc, kConfigDir / "Pubmed.cfg"};
    ASSERT_TRUE(next.LoadDefaultQuery());
    EXPECT_EQ(next.Rows().Row(0).term, "heart");

    // A new search empties the logs first.
    ASSERT_TRUE(session.Search());
    RunUntilIdle();
    EXPECT_EQ(LogText(session.RecordLog()).rfind("PMID- 1\n", 0), 0u);
    EXPECT_EQ(RecordCount(), 12);
}

TEST_F(PubMedSearchTest, TheRangeIsAskedAboveTheCountOfTheSettings)
{
    PromptForRangeSetting().Set(1);
    PromptForRangeCountSetting().Set(100);
    int matches = 100;
    Serve([&matches](const std::string& t) { return PubMedServer(t, matches); });
    SetTerm(kPubMedFieldAuthor, "Smith");
    host.rangeAnswer = std::pair{11, 20};
    // 100 matches: no question, all records.
    matches = 100;
    ASSERT_TRUE(session.Search());
    RunUntilIdle();
    EXPECT_TRUE(host.dialogTotals.empty());
    EXPECT_EQ(RecordCount(), 100);

    // 101: the Retrieve Records dialog; the range 11 to 20 is fetched.
    matches = 101;
    host.arrived = 0;
    host.onRecord = [this] {
        if (host.arrived == 1) {
            EXPECT_EQ(host.status, "Retrieving record 1 of 10");
        }
    };
    ASSERT_TRUE(session.Search());
    RunUntilIdle();
    EXPECT_EQ(host.dialogTotals, (std::vector<int32_t>{101}));
    EXPECT_EQ(RecordCount(), 110);
    EXPECT_EQ(RangeTypeSetting().Get(), 1);
    const auto targets = server->Targets();
    ASSERT_GE(targets.size(), 3u);
    EXPECT_NE(targets[targets.size() - 3].find("retstart=10&retmax=4"), std::string::npos);
    EXPECT_NE(targets.back().find("retstart=18&retmax=2"), std::string::npos) << targets.back();

    // Cancel: nothing is fetched.
    host.rangeAnswer.reset();
    ASSERT_TRUE(session.Search());
    RunUntilIdle();
    EXPECT_EQ(RecordCount(), 110);
}

TEST_F(PubMedSearchTest, NothingFoundErrorsAndBadQueriesEndInIdle)
{
    struct Case {
        const char* name;
        int count;
        int status;
        int field;
        bool starts;
        const char* message;
    };
    const Case cases[] = {
        {"no matches", 0, 200, kPubMedFieldTitle, true, "No matching records were found."},
        {"server failure", 3, 503, kPubMedFieldTitle, true,
         "The PubMed server answered with HTTP status 503."},
        {"ids with another field", 3, 200, -1, false,
         "Searches for MEDLINE UIDs or Pubmed IDs cannot include any other fields."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        prompt.Clear();
        Serve([&c](const std::string& t) { return PubMedServer(t, c.count, c.status); });
        if (c.field >= 0) {
            SetTerm(c.field, "x");
        } else {
            session.Rows().SetRowCount(2);
            session.Rows().Row(0) = {-1, 23, "123"};
            session.Rows().Row(1) = {0, kPubMedFieldAuthor, "Smith"};
        }
        EXPECT_EQ(session.Search(), c.starts);
        RunUntilIdle();
        EXPECT_EQ(RecordCount(), 0);
        ASSERT_EQ(ShownTexts().size(), 1u);
        EXPECT_EQ(ShownTexts()[0], c.message);
        // A failure of the server is in the search's log too, once.
        if (c.status != 200) {
            const std::string log = LogText(session.StatusLog());
            const auto at = log.find(c.message);
            EXPECT_NE(at, std::string::npos) << log;
            EXPECT_EQ(log.find(c.message, at + 1), std::string::npos) << log;
        }
    }
}

// The worker queues records without waiting for each; the main thread stores them a slice at a
// time and asks to be called again while some are left. A search stopped or a window closed
// with records queued stores all of them at once. Either way every record is kept, in order.
TEST_F(PubMedSearchTest, QueuedRecordsAreStoredInSlicesAndInOrder)
{
    Serve([](const std::string& t) { return PubMedServer(t, 300); }, 100);
    SetTerm(kPubMedFieldTitle, "heart");
    ASSERT_TRUE(session.Search());
    StoreThenLetTheWorkerQueue(1);
    // A slice with no time left stores one record and asks for the next slice.
    const int wakes = host.wakes;
    session.PumpWorkerEvents(std::chrono::milliseconds(0));
    EXPECT_EQ(host.arrived, 2);
    EXPECT_GT(host.wakes, wakes);
    EXPECT_EQ(session.GetState(), SearchState::kSearching);
    RunUntilIdle();
    EXPECT_EQ(Titles(), TitlesUpTo(300));
    EXPECT_EQ(host.states, (std::vector<SearchState>{SearchState::kSearching,
                                                     SearchState::kStopping, SearchState::kIdle}));
    EXPECT_EQ(LogText(session.StatusLog()).substr(LogText(session.StatusLog()).size() - 6),
              "\nReady");

    // Stopped with records queued: those are stored at once, after the ones before them.
    host.arrived = 0;
    ASSERT_TRUE(session.Search());
    StoreThenLetTheWorkerQueue(3);
    session.StopSearch();
    EXPECT_EQ(session.GetState(), SearchState::kIdle);
    EXPECT_GT(host.arrived, 3 + 32); // the queue's records as well
    EXPECT_LT(host.arrived, 300);
    std::vector<std::string> titles = Titles();
    titles.erase(titles.begin(), titles.begin() + 300);
    EXPECT_EQ(titles, TitlesUpTo(host.arrived));
}

TEST_F(PubMedSearchTest, PauseThenStopEndsTheSearch)
{
    // More records than the worker may queue, so that the pause holds some back.
    Serve([](const std::string& t) { return PubMedServer(t, 400); });
    SetTerm(kPubMedFieldTitle, "heart");
    host.onRecord = [this] {
        if (host.arrived == 2)
            session.Pause();
    };
    ASSERT_TRUE(session.Search());
    while (session.GetState() != SearchState::kPaused)
        session.PumpWorkerEvents();
    session.StopSearch();
    EXPECT_EQ(session.GetState(), SearchState::kIdle);
    EXPECT_EQ(host.status, "Ready"); // not "Paused." any more
    EXPECT_LT(RecordCount(), 400);
    EXPECT_GE(RecordCount(), 2);
    // The stopped search is over: a new one starts and runs to its end.
    host.onRecord = nullptr;
    ASSERT_TRUE(session.Search());
    RunUntilIdle();
    EXPECT_GE(RecordCount(), 402);
}

TEST_F(PubMedSearchTest, ClosingDuringASearchAnswersTheWorker)
{
    Serve([](const std::string& t) { return PubMedServer(t, 40); });
    SetTerm(kPubMedFieldTitle, "heart");
    auto closing = std::make_unique<PubMedSearchSession>(host, *doc, kConfigDir / "Pubmed.cfg");
    closing->Rows().SetRowCount(1);
    closing->Rows().Row(0) = {-1, kPubMedFieldTitle, "heart"};
    PubMedServiceOptions options;
    options.server = server->Address();
    closing->SetServiceOptions(options);
    ASSERT_TRUE(closing->Search());
    closing->PumpWorkerEvents();
    closing.reset(); // must not hang with the worker waiting for an answer
    SUCCEED();
}

} // namespace
} // namespace qx
