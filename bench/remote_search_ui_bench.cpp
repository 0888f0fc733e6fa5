// The search windows while a server on this computer answers, run on a real event loop: how
// long a search takes, and the longest time the loop went without handling an event meanwhile
// (the longest gap between the ticks of a 5 ms timer, counter "longest_gap_ms").
//
//   PubMedDownload     a PubMed window retrieves 2,000 MEDLINE records, 200 a request, from a
//                      loopback E-utilities server. Target: longest gap under 100 ms.
//   PubMedSilentStop   a PubMed search of a server that takes the request and never answers,
//                      stopped after half a second ("stop_ms": from Stop to the window being
//                      ready again). Targets: longest gap under 100 ms, Stop under 1 s.
//   CatalogueDownload  a catalogue window retrieves 2,000 records from YAZ's test server
//                      (yaz-ztest). Target: longest gap under 100 ms.
//   CatalogueSilentStop  a catalogue search of a host that never answers, stopped after half
//                      a second. Targets as for PubMedSilentStop.
//
//   xvfb-run -a build/bench/remote_search_ui_bench
//
// The settings are a fresh folder of their own; the search windows' databases are temporary.
#include <benchmark/benchmark.h>
#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/textctrl.h>
#include <wx/timer.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "app/database_window/database_window_ui.h"
#include "app/doc_templates.h"
#include "app/internet_search/bkwr_search_frame_ui.h"
#include "app/internet_search/bkwr_search_view_ui.h"
#include "app/internet_search/inet_search_doc.h"
#include "app/internet_search/inet_search_ids.h"
#include "app/internet_search/pmed_search_frame_ui.h"
#include "app/internet_search/pmed_search_view_ui.h"
#include "database/record_set.h"
#include "exchange/internet_search/internet_options.h"
#include "exchange/z3950/z3950_hosts.h"
#include "foundation/doc_view_host.h"
#include "foundation/file_doc_manager.h"
#include "foundation/files/paths.h"
#include "foundation/text/text_edge_ui.h"
#include "platform/docview/mdi_frame_ui.h"
#include "platform/profile.h"
#include "platform/prompt.h"
#include "tests/app/search_windows_fixture.h"
#include "tests/exchange/local_http_server.h"
#include "tests/exchange/raw_tcp_server.h"
#include "tests/exchange/z3950_test_server.h"
#include "tests/support/temp_dir.h"

namespace {

using namespace qx;
using Clock = std::chrono::steady_clock;

constexpr int kRecords = 2000;

// Answers a search with kRecords matches and each fetch with its MEDLINE records.
test::HttpAnswer EUtilities(const std::string& target)
{
    if (target.find("esearch.fcgi") != std::string::npos)
        return {200, "<eSearchResult><Count>" + std::to_string(kRecords) +
                         "</Count><QueryKey>1</QueryKey><WebEnv>W1</WebEnv></eSearchResult>"};
    const auto number = [&](const char* key) {
        return std::stoi(target.substr(target.find(key) + std::strlen(key)));
    };
    std::string body;
    const int start = number("retstart=");
    for (int i = start; i < start + number("retmax="); ++i)
        body += "PMID- " + std::to_string(i + 1) + "\nTI  - Heart failure study " +
                std::to_string(i + 1) +
                "\nFAU - Smith, Anna\nAU  - Smith A\nTA  - J Card\nDP  - 2001 Mar\n"
                "AB  - A study of outcomes in patients with chronic heart failure over five "
                "years, with the measures taken at each visit.\n\n";
    return {200, body};
}

// The windows of the program over a private settings folder, never asking for a range.
struct Windows : test::SearchWindows {
    Windows() { PromptForRangeSetting().Set(2); }
};

// Runs the event loop until `done` holds, calling `step` at each tick; the longest gap
// between ticks goes to `longestGap`.
void RunLoop(const std::function<bool()>& done, const std::function<void()>& step,
             Clock::duration& longestGap)
{
    wxGUIEventLoop loop;
    wxEventLoopActivator active(&loop);
    wxTimer ticker;
    Clock::time_point last = Clock::now();
    const Clock::time_point giveUp = last + std::chrono::seconds(120);
    ticker.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        const Clock::time_point now = Clock::now();
        longestGap = std::max(longestGap, now - last);
        last = now;
        step();
        if (done() || now > giveUp)
            loop.Exit();
    });
    ticker.Start(5);
    loop.Run();
    ticker.Stop();
}

double Ms(Clock::duration d)
{
    return std::chrono::duration<double, std::milli>(d).count();
}

// One search in the window of `view`, started by `search`; stopped after half a second when
// `stopEarly`. Reports the counters on `state`.
template <typename View>
void MeasureSearch(benchmark::State& state, View& view, const std::function<void()>& search,
                   bool stopEarly, const std::function<void()>& stop)
{
    Clock::duration longestGap{};
    Clock::duration stopTime{};
    search();
    const Clock::time_point started = Clock::now();
    Clock::time_point stopped{};
    RunLoop([&] { return view.GetSession().GetState() == SearchState::kIdle; },
            [&] {
                if (stopEarly && stopped == Clock::time_point{} &&
                    Clock::now() - started > std::chrono::milliseconds(500)) {
                    stopped = Clock::now();
                    stop();
                }
            },
            longestGap);
    if (stopped != Clock::time_point{})
        stopTime = Clock::now() - stopped;
    state.counters["longest_gap_ms"] =
        std::max(state.counters["longest_gap_ms"].value, Ms(longestGap));
    if (stopEarly)
        state.counters["stop_ms"] = std::max(state.counters["stop_ms"].value, Ms(stopTime));
}

void PubMed(benchmark::State& state, bool silent)
{
    test::LocalHttpServer server(silent ? test::LocalHttpServer::Handler([](const std::string&) {
        return test::HttpAnswer{200, "", 600000};
    })
                                        : test::LocalHttpServer::Handler(&EUtilities));
    for (auto _ : state) {
        state.PauseTiming();
        auto windows = std::make_unique<Windows>();
        WriteProfileString("Pubmed Search", "Server Address", server.Address());
        ProfileItem::ForgetAll();
        CInetSearchDoc* doc = OpenPubMedSearchWindow(windows->manager);
        wxTheApp->Yield(true);
        auto* frame = dynamic_cast<CPmedSearchFrame*>(windows->parent->GetActiveChild());
        auto* tab = frame ? dynamic_cast<CPmedSearchTab*>(frame->GetPage(0)) : nullptr;
        if (!doc || !tab) {
            state.SkipWithError("no PubMed window");
            return;
        }
        CPmedSearchView& view = *tab->GetSearchView();
        view.GetTermBox(1)->ChangeValue(wxS("heart failure"));
        state.ResumeTiming();
        MeasureSearch(
            state, view, [&] { frame->OnCmdMsg(ID_INET_SEARCH, nullptr); }, silent,
            [&] { frame->OnCmdMsg(ID_INET_STOP, nullptr); });
        state.PauseTiming();
        if (!silent && doc->GetAllRecords().Count() != kRecords)
            state.SkipWithError("not every record arrived");
        windows.reset();
        state.ResumeTiming();
    }
}

void Catalogue(benchmark::State& state, bool silent)
{
    if (!silent && !std::filesystem::exists(test::kZ3950TestServerProgram)) {
        state.SkipWithError("yaz-ztest is not installed");
        return;
    }
    test::TempDir logs;
    std::unique_ptr<test::Z3950TestServer> ztest;
    std::unique_ptr<test::RawTcpServer> hang;
    if (silent)
        hang = std::make_unique<test::RawTcpServer>(test::RawTcpServer::Mode::kHang);
    else
        ztest = std::make_unique<test::Z3950TestServer>(logs.File("ztest.log"));
    const int port = silent ? hang->Port() : ztest->Port();
    for (auto _ : state) {
        state.PauseTiming();
        auto windows = std::make_unique<Windows>();
        CInetSearchDoc* doc = OpenInternetSearchWindow(windows->manager);
        wxTheApp->Yield(true);
        auto* frame = dynamic_cast<CBkwrSearchFrame*>(windows->parent->GetActiveChild());
        auto* tab = frame ? dynamic_cast<CBkwrSearchTab*>(frame->GetPage(0)) : nullptr;
        if (!doc || !tab) {
            state.SkipWithError("no catalogue window");
            return;
        }
        CBkwrSearchView& view = *tab->GetSearchView();
        BkwrSearchSession& session = view.GetSession();
        BkwrHost& host = session.Hosts().FindHost(nullptr, "127.0.0.1", port);
        host.name = "Loopback";
        const BkwrDatabase& database = session.Hosts().AddDatabase(host, {"Default", {}, {}, {}});
        session.SetSelection({MakeTarget(host, database)});
        view.GetTermBox(1)->ChangeValue(Utf8ToWx(std::to_string(kRecords)));
        state.ResumeTiming();
        MeasureSearch(
            state, view, [&] { frame->OnCmdMsg(ID_INET_SEARCH, nullptr); }, silent,
            [&] { frame->OnCmdMsg(ID_INET_STOP, nullptr); });
        state.PauseTiming();
        if (!silent && doc->GetAllRecords().Count() != kRecords)
            state.SkipWithError("not every record arrived");
        windows.reset();
        state.ResumeTiming();
    }
}

void PubMedDownload(benchmark::State& state)
{
    PubMed(state, false);
}
void PubMedSilentStop(benchmark::State& state)
{
    PubMed(state, true);
}
void CatalogueDownload(benchmark::State& state)
{
    Catalogue(state, false);
}
void CatalogueSilentStop(benchmark::State& state)
{
    Catalogue(state, true);
}

BENCHMARK(PubMedDownload)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(PubMedSilentStop)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(CatalogueDownload)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(CatalogueSilentStop)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
