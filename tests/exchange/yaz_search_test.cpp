// The catalogue search against YAZ's test server on the loopback interface: records arrive in
// batches and are stored, a search without matches ends with the notice, a host that does not
// answer is reported, and Stop ends a search at once. Skipped when yaz-ztest is not installed.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <optional>
#include <thread>

#include "exchange/z3950/bkwr_search_session.h"
#include "foundation/profile_items.h"
#include "tests/exchange/import_test_support.h"
#include "tests/exchange/raw_tcp_server.h"
#include "tests/exchange/search_log_text.h"
#include "tests/exchange/z3950_test_server.h"
#include "tests/support/shipped_config.h"
#include "tests/support/temp_dir.h"

namespace qx {
namespace {

using test::kConfigDir;
struct Host : BkwrSearchHost {
    void SetStatusText(const std::string& text) override { status = text; }
    bool SelectHosts(BkwrHostList&, BkwrSelection&) override { return false; }
    bool ConfirmClearBeforeSearch() override { return true; }
    void RecordsArrived() override
    {
        ++arrived;
        if (onRecord)
            onRecord();
    }
    void ShowError(const std::string& text) override { errors.push_back(text); }
    bool ShowNoMatches() override
    {
        ++noMatchNotices;
        return false;
    }
    std::string status;
    std::vector<std::string> errors;
    std::function<void()> onRecord;
    int arrived = 0;
    int noMatchNotices = 0;
};

// Starts a search of the database "Default" of a host on this computer.
void SearchLoopbackHost(BkwrSearchSession& session, int port, const std::string& name,
                        const std::string& term)
{
    BkwrHost& target = session.Hosts().FindHost(nullptr, "127.0.0.1", port);
    target.name = name;
    const BkwrDatabase& database = session.Hosts().AddDatabase(target, {"Default", {}, {}, {}});
    session.SetSelection({MakeTarget(target, database)});
    session.Rows().SetRowCount(1);
    session.Rows().Row(0).term = term;
    ASSERT_TRUE(session.Search());
}

struct YazSearchTest : test::ImportFixture {
    YazSearchTest()
    {
        ProfileItem::ForgetAll();
        if (!std::filesystem::exists(test::kZ3950TestServerProgram))
            return;
        server = std::make_unique<test::Z3950TestServer>(dir.File("ztest.log"));
        session = std::make_unique<BkwrSearchSession>(host, *doc, MakeYazSearch({3, 5}), dir.Path(),
                                                      kConfigDir / "MARC.cfg");
        session->CreateLogs();
        session->ResetSearch();
    }

    void SearchHost(int port, const std::string& term)
    {
        SearchLoopbackHost(*session, port, "Test server", term);
    }

    void RunUntilIdle()
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (session->GetState() != SearchState::kIdle &&
               std::chrono::steady_clock::now() < deadline) {
            session->Pump();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        ASSERT_EQ(session->GetState(), SearchState::kIdle);
    }

    test::ScopedConfigDir config;
    test::TempDir dir;
    Host host;
    std::unique_ptr<test::Z3950TestServer> server;
    std::unique_ptr<BkwrSearchSession> session;
};

#define SKIP_WITHOUT_SERVER()                                                                      \
    if (!server || !server->Running())                                                             \
    GTEST_SKIP() << "yaz-ztest is not available"

TEST_F(YazSearchTest, RecordsArriveInBatchesAndAreStored)
{
    SKIP_WITHOUT_SERVER();
    // The test server finds as many records as a numeric term says.
    SearchHost(server->Port(), "7");
    // Paused after the first record: the rest of the batch still arrives, then nothing
    // until Resume.
    host.onRecord = [this] {
        if (host.arrived == 1)
            session->Pause();
    };
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(400);
    while (std::chrono::steady_clock::now() < until) {
        session->Pump();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_EQ(session->GetState(), SearchState::kPaused);
    EXPECT_EQ(host.arrived, 3);
    session->Resume();
    RunUntilIdle();
    EXPECT_EQ(host.arrived, 7);
    EXPECT_EQ(RecordCount(), 7);
    EXPECT_TRUE(host.errors.empty());
    EXPECT_EQ(host.noMatchNotices, 0);
    const auto first = Stored(db().GetAllRecords().NextMember(-1));
    EXPECT_FALSE(first->GetField(9).GetText().empty());

    // Nothing found: the notice, nothing stored.
    SearchHost(server->Port(), "0");
    RunUntilIdle();
    EXPECT_EQ(host.noMatchNotices, 1);
    EXPECT_EQ(RecordCount(), 7);
}

// Records that are slow to store are delivered over several pumps, so that the window
// handles its events between them; none is lost.
TEST_F(YazSearchTest, ASlowStoreSpreadsABatchOverPumps)
{
    SKIP_WITHOUT_SERVER();
    SearchHost(server->Port(), "7");
    int inThisPump = 0;
    int most = 0;
    host.onRecord = [&] {
        most = std::max(most, ++inThisPump);
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    };
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (session->GetState() != SearchState::kIdle &&
           std::chrono::steady_clock::now() < deadline) {
        inThisPump = 0;
        session->Pump();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_EQ(host.arrived, 7);
    EXPECT_EQ(RecordCount(), 7);
    EXPECT_EQ(most, 1);
}

TEST_F(YazSearchTest, StopEndsTheSearchAndAHostThatIsDownIsReported)
{
    SKIP_WITHOUT_SERVER();
    SearchHost(server->Port(), "40");
    host.onRecord = [this] {
        if (host.arrived == 2)
            session->Stop();
    };
    RunUntilIdle();
    EXPECT_EQ(host.arrived, 2); // the rest of the batch is dropped
    EXPECT_EQ(RecordCount(), 2);
    EXPECT_EQ(host.noMatchNotices, 0);

    SearchHost(test::FreeLoopbackPort(), "7");
    RunUntilIdle();
    ASSERT_EQ(host.errors.size(), 1u);
    EXPECT_NE(host.errors[0].find("Host: Test server"), std::string::npos) << host.errors[0];
    EXPECT_EQ(RecordCount(), 2);
}

// Hosts that refuse, never answer, answer nonsense or hang up: each is told once, with what
// went wrong, the host is never said to be connected, no "no matches" notice follows, and Stop
// ends a search that waits on a silent host.
struct FailingHostTest : test::ImportFixture {
    FailingHostTest()
    {
        ProfileItem::ForgetAll();
        session = std::make_unique<BkwrSearchSession>(host, *doc, MakeYazSearch({3, 1}), dir.Path(),
                                                      kConfigDir / "MARC.cfg");
        session->CreateLogs();
        session->ResetSearch();
    }
    void Search(int port) { SearchLoopbackHost(*session, port, "Failing host", "7"); }
    void PumpUntil(const std::function<bool()>& done)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!done() && std::chrono::steady_clock::now() < deadline) {
            session->Pump();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    std::string StatusLog() { return test::LogText(session->StatusLog()); }

    test::ScopedConfigDir config;
    test::TempDir dir;
    Host host;
    std::unique_ptr<BkwrSearchSession> session;
};

TEST_F(FailingHostTest, EachFailureIsToldOnceWithItsCause)
{
    using Mode = test::RawTcpServer::Mode;
    struct Case {
        const char* name;
        std::optional<Mode> mode; // none: nobody listens
        const char* cause;
    };
    const Case cases[] = {
        {"refused", std::nullopt, "Connect failed"},
        {"silent", Mode::kHang, "Timeout"},
        {"nonsense", Mode::kGarbage, "Connection lost"},
        {"hangs up", Mode::kCloseAfterRead, "Connection lost"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        host.errors.clear();
        host.noMatchNotices = 0;
        std::unique_ptr<test::RawTcpServer> server;
        if (c.mode)
            server = std::make_unique<test::RawTcpServer>(*c.mode);
        Search(server ? server->Port() : test::FreeLoopbackPort());
        PumpUntil([&] { return session->GetState() == SearchState::kIdle; });
        ASSERT_EQ(session->GetState(), SearchState::kIdle);
        ASSERT_EQ(host.errors.size(), 1u);
        EXPECT_NE(host.errors[0].find(c.cause), std::string::npos) << host.errors[0];
        EXPECT_EQ(host.noMatchNotices, 0);
        const std::string log = StatusLog();
        EXPECT_EQ(log.find("Connected to"), std::string::npos) << log;
        EXPECT_NE(log.find("Failing host: " + std::string(c.cause)), std::string::npos) << log;
    }
}

TEST_F(FailingHostTest, StopEndsASearchThatWaitsOnASilentHost)
{
    test::RawTcpServer server(test::RawTcpServer::Mode::kHang);
    Search(server.Port());
    PumpUntil([&] { return server.Connections() > 0; });
    ASSERT_EQ(server.Connections(), 1);
    session->Stop();
    PumpUntil([&] { return session->GetState() == SearchState::kIdle; });
    EXPECT_EQ(session->GetState(), SearchState::kIdle);
    EXPECT_TRUE(host.errors.empty());
    EXPECT_EQ(host.noMatchNotices, 0);
}

} // namespace
} // namespace qx
