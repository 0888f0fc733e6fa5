// The catalogue search without its window, over a scripted search object: the state table
// (what Search, Pause, Resume and Stop do and how each event is answered in each state), the
// converters that store the records, and the notices a user sees.
#include <gtest/gtest.h>

#include <fstream>

#include "database/storage/journal_format.h"
#include "exchange/z3950/bkwr_search_session.h"
#include "foundation/profile_items.h"
#include "foundation/settings_table.h"
#include "tests/exchange/import_test_support.h"
#include "tests/exchange/search_log_text.h"
#include "tests/support/shipped_config.h"
#include "tests/support/temp_dir.h"

namespace qx {
namespace {

using test::kConfigDir;
// The $a text of tag 245 ends up in field 9 without its final full stop, as the first test below
// checks.
const char* const kRecord = "001 1\n245 10 $a Escape from Venice.\n100 1  $a Sullivan, Michael.\n";

// Records what the session asks of the library; the test sends the events.
struct FakeSearch : BkwrSearch {
    void SetEventSink(BkwrSearchEvents* s) override { sink = s; }
    // Connects at once and sends no event, so the session stays in kSearching until a test calls
    // the sink.
    bool Start(const BkwrQuery& q, const BkwrSelection& selection) override
    {
        calls.push_back("Start");
        query = q;
        started = selection;
        connected = true;
        return true;
    }
    // The close is only noted here; OnClosed follows from a later step of Pump, so the session
    // sees disconnecting as something it has to wait for.
    void Disconnect() override
    {
        calls.push_back("Disconnect");
        connected = false;
        closedPending = true;
    }
    // Without a connection there is no search to end, so no completion is queued.
    void Abort() override
    {
        calls.push_back("Abort");
        if (connected)
            completePending = true;
    }
    // With a library that does not keep its connection, the tests expect "Disconnect" as the last
    // call of a finished search.
    bool KeepsConnection() const override { return false; }
    bool IsConnected() const override { return connected; }
    void Continue() override { calls.push_back("Continue"); }
    // Delivers the end of an aborted search and the close, as the real library does.
    void Pump() override
    {
        // Completion goes before the close. Each flag is cleared before its callback, so a request
        // made inside the callback is not wiped out afterwards; a Disconnect made during
        // OnSearchComplete is even answered within this same Pump.
        if (completePending && !holdComplete) {
            completePending = false;
            sink->OnSearchComplete();
        }
        if (closedPending) {
            closedPending = false;
            sink->OnClosed();
        }
    }

    BkwrSearchEvents* sink = nullptr;
    std::vector<std::string> calls;
    BkwrQuery query;
    BkwrSelection started;
    bool connected = false;
    bool closedPending = false;
    bool completePending = false;
    // Keeps back the completion of an aborted search, which lets a test look at the session while
    // it is still in kStopping.
    bool holdComplete = false;
};

// Plays the window: questions are answered from the fields ending in "Answer", and what the
// session reports is kept or counted for the tests.
struct Host : BkwrSearchHost {
    void SetStatusText(const std::string& text) override { status = text; }
    void SearchStateChanged(SearchState state) override { states.push_back(state); }
    bool SelectHosts(BkwrHostList& hosts, BkwrSelection& selection) override
    {
        // Counted before the answer is looked at, so a cancelled dialog counts too.
        ++selectDialogs;
        // Cancelling leaves the caller's selection as it was.
        if (!selectAnswer)
            return false;
        selection = {hosts.DefaultTarget()};
        return true;
    }
    bool ConfirmClearBeforeSearch() override { return clearAnswer; }
    void RecordsArrived() override { ++arrived; }
    void ShowError(const std::string& text) override { errors.push_back(text); }
    bool ShowNoMatches() override
    {
        ++noMatchNotices;
        // True asks for the log, which the session then opens through ViewLog.
        return viewLogAnswer;
    }
    void ViewLog() override { ++logViews; }
    void ShowClosingConnection(bool shown) override { closingShown.push_back(shown); }

    std::string status;
    std::vector<SearchState> states;
    std::vector<std::string> errors;
    std::vector<bool> closingShown;
    bool selectAnswer = true;
    bool clearAnswer = true;
    bool viewLogAnswer = false;
    int selectDialogs = 0;
    int arrived = 0;
    int noMatchNotices = 0;
    int logViews = 0;
};

// Sets up a session over a FakeSearch with one term entered, ready for Search. The session owns
// the fake; the fixture's raw pointer to it is good only as long as the session lives.
struct BkwrSessionTest : test::ImportFixture {
    BkwrSessionTest()
    {
        ProfileItem::ForgetAll();
        auto owned = std::make_unique<FakeSearch>();
        // Taken before the move, which leaves `owned` null.
        search = owned.get();
        session = std::make_unique<BkwrSearchSession>(host, *doc, std::move(owned), formats.Path(),
                                                      kConfigDir / "MARC.cfg");
        session->CreateLogs();
        session->ResetSearch();
        // Entered after ResetSearch, because that call fills the rows with the default query and
        // would replace the term.
        session->Rows().Row(1).term = "venice";
    }
    // The session works with the host and the document, so it is ended while both still exist.
    ~BkwrSessionTest() override { session.reset(); }

    // Needs a selection with at least one database, since it reads the first entry.
    const std::string& DatabaseId() { return session->Selection().at(0).database.id; }
    std::string LogText(SearchLogFile& log) { return test::LogText(log); }
    // A call through this sink stands for an event of the library and is handled before it
    // returns.
    BkwrSearchEvents& Events() { return *search->sink; }
    // The window's timer while a completed search commits.
    void PumpUntilIdle()
    {
        // The bound turns a commit that never ends into a failed expectation instead of a hanging
        // test.
        for (int i = 0; i < 1000 && session->GetState() != SearchState::kIdle; ++i)
            session->Pump();
        EXPECT_EQ(session->GetState(), SearchState::kIdle);
    }

    test::ScopedConfigDir config;
    test::TempDir formats;
    Host host;
    FakeSearch* search = nullptr;
    std::unique_ptr<BkwrSearchSession> session;
};

TEST_F(BkwrSessionTest, ASearchStoresRecordsAndEndsIdle)
{
    ASSERT_EQ(session->Selection().size(), 1u); // the built-in default target
    EXPECT_EQ(session->HostsText(), "localhost: Default");
    ASSERT_TRUE(session->Search());
    EXPECT_EQ(session->GetState(), SearchState::kSearching);
    EXPECT_EQ(search->query.clauses, (std::vector<BkwrClause>{{0, "Title", "venice"}}));

    Events().OnStatus("Connected.");
    Events().OnRecord(DatabaseId(), kRecord);
    Events().OnBatchDone();
    // This database is not in the selection: the record is logged and reported to the host but not
    // stored, hence one record and two arrivals below.
    Events().OnRecord("other_database", "245 10 $a Not stored.\n");
    Events().OnSearchComplete();
    // The commit is written ahead from the next pumps; then the search is over.
    EXPECT_EQ(session->GetState(), SearchState::kSearching);
    PumpUntilIdle();
    // No journal beside the database means that the commit has been finished, not merely begun.
    EXPECT_FALSE(std::filesystem::exists(JournalPathFor(db().GetPath())));
    // "Continue" answers OnBatchDone; "Disconnect" belongs to the end of the search.
    EXPECT_EQ(search->calls, (std::vector<std::string>{"Start", "Continue", "Disconnect"}));
    EXPECT_EQ(RecordCount(), 1);
    EXPECT_EQ(Stored(db().GetAllRecords().NextMember(-1))->GetField(9).GetText(),
              "Escape from Venice");
    EXPECT_EQ(host.arrived, 2); // an unconverted record still counts as a change
    EXPECT_EQ(host.noMatchNotices, 0);
    EXPECT_EQ(LogText(session->StatusLog()), "Connected.\n");
    // The log adds a line break after each record. Both texts already end in one, so a blank line
    // follows each.
    EXPECT_EQ(LogText(session->RecordLog()), std::string(kRecord) + "\n245 10 $a Not stored.\n\n");

    // The rows of the search started are the next window's default query.
    BkwrSearchSession next{host, *doc, std::make_unique<FakeSearch>(), formats.Path(),
                           kConfigDir / "MARC.cfg"};
    next.ResetSearch();
    EXPECT_EQ(next.Rows().Row(1).term, "venice");
}

TEST_F(BkwrSessionTest, EventsAreAnsweredByState)
{
    struct Case {
        const char* name;
        SearchState state;
        bool continued; // OnBatchDone asks for the next batch
        bool converted; // OnRecord stores the record
    };
    // Pausing only holds back the request for the next batch; records that still arrive are
    // stored. Stopping does neither.
    const Case cases[] = {
        {"searching", SearchState::kSearching, true, true},
        {"paused", SearchState::kPaused, false, true},
        {"stopping", SearchState::kStopping, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(session->Search());
        if (c.state == SearchState::kPaused)
            session->Pause();
        if (c.state == SearchState::kStopping) {
            // Must be set before Stop, which waits for the end of the search and would otherwise
            // return with the session already idle.
            search->holdComplete = true;
            session->Stop();
        }
        ASSERT_EQ(session->GetState(), c.state);
        // Drops the calls made on the way into the state, so that the comparison below sees only
        // the answers to the two events.
        search->calls.clear();
        const int32_t before = RecordCount();
        const int arrived = host.arrived;
        Events().OnBatchDone();
        Events().OnRecord(DatabaseId(), kRecord);
        EXPECT_EQ(search->calls == std::vector<std::string>{"Continue"}, c.continued);
        EXPECT_EQ(RecordCount() - before, c.converted ? 1 : 0);
        // The host hears of the record in all three states, even when stopping keeps it from being
        // stored.
        EXPECT_EQ(host.arrived, arrived + 1);
        // The test sends the completion itself. The one queued by an abort has to go, or the fake
        // would deliver a second.
        search->holdComplete = search->completePending = false;
        Events().OnSearchComplete();
        // The next case starts a new search on the same session, so this one must be over.
        PumpUntilIdle();
        EXPECT_EQ(host.noMatchNotices, 0);
    }
}

// Stopped, or closed, while the commit is written ahead: it is made at once.
TEST_F(BkwrSessionTest, StoppingWhileTheCommitIsWrittenAheadCommitsAtOnce)
{
    ASSERT_TRUE(session->Search());
    Events().OnRecord(DatabaseId(), kRecord);
    Events().OnSearchComplete();
    ASSERT_EQ(session->GetState(), SearchState::kSearching);
    // No Pump follows: the idle state, the stored record and the missing journal are all reached
    // within this call.
    session->StopSearch();
    EXPECT_EQ(session->GetState(), SearchState::kIdle);
    EXPECT_EQ(host.status, "Ready");
    EXPECT_EQ(RecordCount(), 1);
    EXPECT_FALSE(std::filesystem::exists(JournalPathFor(db().GetPath())));
}

TEST_F(BkwrSessionTest, PauseSendsNothingAndResumeContinues)
{
    ASSERT_TRUE(session->Search());
    session->Pause();
    // The library is not told of the pause; the session just stops asking for more.
    EXPECT_EQ(search->calls, std::vector<std::string>{"Start"});
    session->Resume();
    EXPECT_EQ(session->GetState(), SearchState::kSearching);
    EXPECT_EQ(search->calls, (std::vector<std::string>{"Start", "Continue"}));
    // The list begins with kIdle, reported before the search is under way; Pause and Resume then
    // add one state each.
    EXPECT_EQ(host.states,
              (std::vector<SearchState>{SearchState::kIdle, SearchState::kSearching,
                                        SearchState::kPaused, SearchState::kSearching}));
}

TEST_F(BkwrSessionTest, NoMatchesIsToldOnlyWhenNothingArrivedAndStopWasNotPressed)
{
    struct Case {
        const char* name;
        bool stop;
        bool viewLog;
        int notices;
        int logViews;
    };
    const Case cases[] = {
        {"nothing found", false, false, 1, 0},
        {"nothing found, view log", false, true, 1, 1},
        {"stopped", true, true, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        host.noMatchNotices = host.logViews = 0;
        host.viewLogAnswer = c.viewLog;
        host.closingShown.clear();
        // Set anew for each case, because viewing the log from the notice leaves 0 here.
        LogFileViewSetting().Set(1);
        ASSERT_TRUE(session->Search());
        if (c.stop) {
            // The library reports the end of the aborted search and the close during the wait.
            session->Stop();
            // The closing notice is put up and taken down again within Stop.
            EXPECT_EQ(host.closingShown, (std::vector<bool>{true, false}));
            EXPECT_EQ(search->calls.back(), "Disconnect");
        } else {
            Events().OnSearchComplete();
        }
        // Reached without pumping: no record arrived, so there is no commit to wait for.
        EXPECT_EQ(session->GetState(), SearchState::kIdle);
        EXPECT_EQ(host.noMatchNotices, c.notices);
        EXPECT_EQ(host.logViews, c.logViews);
        // Only the second case gives 0. The third would also accept the log, but a stopped search
        // shows no notice, so the setting stays 1.
        EXPECT_EQ(LogFileViewSetting().Get(), c.viewLog && !c.stop ? 0 : 1);
    }
}

TEST_F(BkwrSessionTest, ASearchStartsOnlyWithDatabasesAConverterAndConsent)
{
    // No database selected: the selection dialog first; cancelling it starts nothing.
    session->SetSelection({});
    host.selectAnswer = false;
    EXPECT_FALSE(session->Search());
    EXPECT_EQ(host.selectDialogs, 1);
    EXPECT_TRUE(search->calls.empty());
    EXPECT_TRUE(session->Selection().empty());
    host.selectAnswer = true;
    ASSERT_TRUE(session->Search());
    EXPECT_EQ(search->started.size(), 1u);
    // Ends this search, so that the refusals below are not due to one still running.
    Events().OnSearchComplete();

    // "Discard Results" answered Cancel.
    search->calls.clear();
    host.clearAnswer = false;
    EXPECT_FALSE(session->Search());
    EXPECT_TRUE(search->calls.empty());
    host.clearAnswer = true;

    // The database's own import format is used, and one that cannot be read stops the start.
    {
        // The stream is closed at the end of this block, which puts the line on disk before Search
        // reads the file.
        std::ofstream bad(formats.File(DatabaseId() + ".cfg"));
        bad << "map 245\n";
    }
    EXPECT_FALSE(session->Search());
    EXPECT_EQ(session->GetState(), SearchState::kIdle);
    // The single error is that of the unreadable format; the cancelled dialog and the declined
    // clearing before it showed none.
    ASSERT_EQ(host.errors.size(), 1u);
    EXPECT_TRUE(search->calls.empty());

    // Every term empty: nothing to search.
    std::filesystem::remove(formats.File(DatabaseId() + ".cfg"));
    // The bad format file is removed first, so the empty term is the only reason left for the
    // refusal.
    session->Rows().Row(1).term.clear();
    EXPECT_FALSE(session->Search());
}

TEST_F(BkwrSessionTest, ErrorsAreLoggedShownAndStatused)
{
    ASSERT_TRUE(session->Search());
    Events().OnError("Example", "Connect failed");
    EXPECT_EQ(host.status, "Example: Connect failed");
    // The message box puts the message first and the host in a paragraph of its own, while the
    // status line and the log use "host: message".
    EXPECT_EQ(host.errors, std::vector<std::string>{"Connect failed\n\nHost: Example"});
    EXPECT_EQ(LogText(session->StatusLog()), "Example: Connect failed\n");
    // The search goes on after an error of one host.
    Events().OnRecord(DatabaseId(), kRecord);
    // The record counts as soon as it arrives, though the search has not completed.
    EXPECT_EQ(RecordCount(), 1);
}

} // namespace
} // namespace qx
