// A cursor-backed grid list window (CIndexKeyListBox with its count column) over a term index
// of 1,000,000 keys (author-like texts of the reference generator, in a text-key tree of an
// uncompressed key file with its leaf counts): the first paint, Page Down, End and a two-letter
// type-ahead, each with the paint of the rows it shows. A paint draws every cell on screen the
// way the window's paint does, into a bitmap of the grid's size. Every case reads only the
// rows it shows: the counters give the objects read, the cursor moves and the rows on screen
// per iteration. Target: each case under 5 ms. Needs a display: xvfb-run -a
// build/bench/grid_list_ui_bench
//
// Noted figures (Xvfb, one core of a loaded 8-core machine, Release):
//   see the report of the change that last touched this file.
#include <benchmark/benchmark.h>
#include <unistd.h>
#include <wx/app.h>
#include <wx/frame.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench/grid_input.h"
#include "bench/refgen/reference_generator.h"
#include "bench/refgen/reference_words.h"
#include "database/lists/index_key_list_box_ui.h"
#include "database/record_set.h"
#include "database/storage/leaf_count_index.h"
#include "database/storage/text_key_tree.h"
#include "foundation/text/char_tables.h"
#include "tests/database/btree_test_support.h"

namespace {

using namespace qx;

constexpr int kKeys = 1000000;

struct TermIndex {
    TermIndex()
        : path(std::filesystem::temp_directory_path() /
               ("qx_grid_bench_" + std::to_string(getpid()) + ".qdx"))
    {
        bench::SplitMixXoshiro random(20261214);
        const auto surnames = bench::words::Surnames();
        const auto given = bench::words::GivenNames();
        std::vector<std::string> keys;
        keys.reserve(kKeys);
        for (int i = 0; i < kKeys; ++i) {
            std::string key(surnames[random.Below(surnames.size())]);
            key += ", ";
            key += given[random.Below(given.size())].substr(0, 1);
            char number[16];
            std::snprintf(number, sizeof number, " %06d", i);
            key += number;
            UpperCaseString(key);
            keys.push_back(std::move(key));
        }
        std::sort(keys.begin(), keys.end());
        file.SetPath(path);
        file.Create();
        if (!file.Open(path, false))
            throw std::runtime_error("cannot open the bench key file");
        file.tree.SetLeafCountIndex(&counts);
        RecordSet set;
        for (int i = 0; i < kKeys; ++i) {
            set.Clear();
            set.Add(i % 5000);
            set.SetName(CStyledString(keys[static_cast<size_t>(i)]));
            file.tree.AddObject(set, keys[static_cast<size_t>(i)]);
        }
    }
    ~TermIndex()
    {
        file.tree.SetLeafCountIndex(nullptr);
        file.Abort();
        std::error_code ignored;
        std::filesystem::remove(path, ignored);
    }

    std::filesystem::path path;
    test::BasicTreeFile<TextKeyTree> file;
    LeafCountIndex counts;
};

TermIndex& Index()
{
    static TermIndex index;
    return index;
}

// A frame with the list of the index's terms and their counts, 40 rows on screen.
struct TermList {
    TermList()
    {
        frame = new wxFrame(nullptr, wxID_ANY, wxS("Terms"), wxDefaultPosition, wxSize(500, 760));
        GridListWindow* window = list.CreateListWindow(wxVSCROLL, frame, 0, 0, 480, 720);
        list.Bind(window, &Index().file.tree, true);
        frame->Show();
        for (int i = 0; i < 5; ++i)
            wxTheApp->Yield(true);
        bitmap.Create(Grid().GetClientSize());
    }
    ~TermList() { delete frame; }
    GridBody& Grid() { return *list.GridWindow(); }
    IndexKeyRows& Rows() { return list.KeyRows(); }
    // Draws the rows on screen as the grid's paint does.
    void Paint() { bench::PaintGridRows(Grid(), bitmap); }
    void Key(int code) { bench::SendGridKey(Grid(), code); }
    void Char(char c) { bench::SendGridChar(Grid(), c); }
    void ResetCounts()
    {
        Rows().ResetObjectReads();
        Rows().Source().ResetCounts();
    }
    // Untimed: the list shown afresh at row 0 and painted, counts reset.
    void ShowAfresh(benchmark::State& state)
    {
        state.PauseTiming();
        Grid().SetCurrentRow(0);
        list.Refresh();
        Paint();
        ResetCounts();
        state.ResumeTiming();
    }
    // Counts per iteration since the last reset, or of the last iteration alone.
    void Report(benchmark::State& state, double iterations)
    {
        state.counters["reads"] = static_cast<double>(Rows().ObjectReads()) / iterations;
        state.counters["moves"] =
            static_cast<double>(Rows().Source().Counts().Total()) / iterations;
        state.counters["seeks"] = static_cast<double>(Rows().Source().Counts().seeks) / iterations;
        state.counters["rows"] = Grid().GetVisibleRowCount();
    }
    void Report(benchmark::State& state) { Report(state, static_cast<double>(state.iterations())); }
    void ReportLast(benchmark::State& state) { Report(state, 1); }

    wxFrame* frame = nullptr;
    CIndexKeyListBox list;
    wxBitmap bitmap;
};

// A list shown afresh at row 0 (Refresh empties the cache) and painted.
void BM_FirstPaint(benchmark::State& state)
{
    TermList terms;
    terms.Grid().SetCurrentRow(0);
    terms.ResetCounts();
    for (auto _ : state) {
        terms.list.Refresh();
        terms.Paint();
    }
    terms.Report(state);
}

// Page Down through the list: each page's rows step on from the page before.
void BM_PageDown(benchmark::State& state)
{
    TermList terms;
    terms.Grid().SetCurrentRow(0);
    terms.list.Refresh();
    terms.Paint();
    terms.ResetCounts();
    for (auto _ : state) {
        if (terms.Grid().GetCurrentRow() >= kKeys - terms.Grid().GetVisibleRowCount()) {
            state.PauseTiming();
            terms.Grid().SetCurrentRow(0);
            terms.list.Refresh();
            terms.Paint(); // counted too: the figures err high, never low
            state.ResumeTiming();
        }
        terms.Key(WXK_PAGEDOWN);
        terms.Paint();
    }
    terms.Report(state);
}

// End from row 0 of a freshly shown list (counts: the jump and its paint).
void BM_JumpToEnd(benchmark::State& state)
{
    TermList terms;
    for (auto _ : state) {
        terms.ShowAfresh(state);
        terms.Key(WXK_END);
        terms.Paint();
    }
    if (terms.Grid().GetCurrentRow() != kKeys - 1)
        state.SkipWithError("End did not reach the last row");
    terms.ReportLast(state);
}

// Two typed letters, the end of the wait, the jump and the paint of the rows found (counts:
// the last one).
void BM_TypeAhead(benchmark::State& state)
{
    TermList terms;
    const char* typed[] = {"sm", "mu", "br", "wa", "ka", "le", "ch", "ro"};
    size_t i = 0;
    for (auto _ : state) {
        terms.ShowAfresh(state);
        const char* text = typed[i++ % std::size(typed)];
        terms.Char(text[0]);
        terms.Char(text[1]);
        terms.list.FinishTypeAhead();
        terms.Paint();
    }
    if (terms.Grid().GetCurrentRow() <= 0)
        state.SkipWithError("the typed text did not move the list");
    terms.ReportLast(state);
}

BENCHMARK(BM_FirstPaint)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PageDown)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_JumpToEnd)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TypeAhead)->Unit(benchmark::kMicrosecond);

} // namespace
