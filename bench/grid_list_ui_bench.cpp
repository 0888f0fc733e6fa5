// A cursor-backed grid list over a term index of 1,000,000 keys (author-like texts of the
// reference generator, in a text-key tree of an uncompressed key file with its leaf counts):
// the first paint of a 40-row screen, a scroll by one page, a jump to the last row and a
// two-letter type-ahead jump. Every case reads only the rows it shows: the counters give the
// objects read and the cursor moves per iteration.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench/refgen/reference_generator.h"
#include "bench/refgen/reference_words.h"
#include "database/lists/index_key_rows.h"
#include "database/record_set.h"
#include "database/storage/text_key_tree.h"
#include "foundation/grid/grid_state.h"
#include "foundation/text/char_tables.h"
#include "tests/database/btree_test_support.h"

namespace {

using namespace qx;

constexpr int kKeys = 1000000;
constexpr int kRowHeight = 16;
constexpr int kScreenRows = 40;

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
        grid.SetViewSize(400, kRowHeight * kScreenRows);
        grid.SetRowHeight(kRowHeight);
        rows.SetGrid(&grid);
        rows.Bind(&file.tree, true);
    }
    ~TermIndex()
    {
        file.tree.SetLeafCountIndex(nullptr);
        file.Abort();
        std::error_code ignored;
        std::filesystem::remove(path, ignored);
    }
    // Reads the rows on screen, as a paint does.
    void Paint()
    {
        const int32_t end = std::min(grid.GetRowCount(), grid.GetTopRow() + kScreenRows);
        for (int32_t r = grid.GetTopRow(); r < end; ++r)
            benchmark::DoNotOptimize(rows.GetRow(r).texts[0].GetLength());
    }
    void ResetCounts()
    {
        rows.ResetObjectReads();
        rows.Source().ResetCounts();
    }
    // Untimed: the list shown afresh at row 0 and painted, counts reset.
    void ShowAfresh(benchmark::State& state)
    {
        state.PauseTiming();
        grid.SetCurrentRow(0);
        rows.Refresh();
        Paint();
        ResetCounts();
        state.ResumeTiming();
    }
    // Counts per iteration since the last reset, or of the last iteration alone.
    void Report(benchmark::State& state, double iterations)
    {
        state.counters["reads"] = static_cast<double>(rows.ObjectReads()) / iterations;
        state.counters["moves"] = static_cast<double>(rows.Source().Counts().Total()) / iterations;
        state.counters["seeks"] = static_cast<double>(rows.Source().Counts().seeks) / iterations;
    }
    void Report(benchmark::State& state) { Report(state, static_cast<double>(state.iterations())); }
    void ReportLast(benchmark::State& state) { Report(state, 1); }

    std::filesystem::path path;
    test::BasicTreeFile<TextKeyTree> file;
    LeafCountIndex counts;
    GridState grid;
    IndexKeyRows rows;
};

TermIndex& Index()
{
    static TermIndex index;
    return index;
}

// A list shown afresh at row 0 (Refresh empties the cache) and painted.
void BM_FirstPaint(benchmark::State& state)
{
    TermIndex& index = Index();
    index.grid.SetCurrentRow(0);
    index.ResetCounts();
    for (auto _ : state) {
        index.rows.Refresh();
        index.Paint();
    }
    index.Report(state);
}

// Page Down through the list: each page's rows step on from the page before.
void BM_ScrollByAPage(benchmark::State& state)
{
    TermIndex& index = Index();
    index.grid.SetCurrentRow(0);
    index.rows.Refresh();
    index.Paint();
    index.ResetCounts();
    int32_t top = 0;
    for (auto _ : state) {
        top += kScreenRows - 1;
        if (top > kKeys - kScreenRows) {
            state.PauseTiming();
            top = 0;
            index.grid.SetTopRow(0);
            index.rows.Refresh();
            index.Paint(); // counted too: the figures err high, never low
            state.ResumeTiming();
        }
        index.grid.SetTopRow(top);
        index.Paint();
    }
    index.Report(state);
}

// End from row 0 of a freshly shown list (counts: the jump and its paint).
void BM_JumpToEnd(benchmark::State& state)
{
    TermIndex& index = Index();
    for (auto _ : state) {
        index.ShowAfresh(state);
        index.rows.OnGridChar(-VK_END);
        index.Paint();
    }
    index.ReportLast(state);
}

// Two typed letters, then the jump and the paint of the rows found (counts: the last one).
void BM_TypeAhead(benchmark::State& state)
{
    TermIndex& index = Index();
    const char* typed[] = {"sm", "mu", "br", "wa", "ka", "le", "ch", "ro"};
    size_t i = 0;
    for (auto _ : state) {
        index.ShowAfresh(state);
        const char* text = typed[i++ % std::size(typed)];
        index.rows.OnGridChar(text[0]);
        index.rows.OnGridChar(text[1]);
        index.rows.FinishTypeAhead();
        index.Paint();
    }
    index.ReportLast(state);
}

BENCHMARK(BM_FirstPaint)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ScrollByAPage)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_JumpToEnd)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TypeAhead)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
