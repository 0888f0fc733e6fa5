// The record list control over a generated database: opening the database to the first
// painted screen of its list, Page Down, End, and a re-sort by the other maintained order to
// its first painted screen. A paint draws every cell on screen into a bitmap of the grid's
// size, the way the window's paint does. Targets: open to first screen under 50 ms; Page Down
// and End under 5 ms; re-sort under 20 ms.
//
//   QX_BENCH_RECORDS=N xvfb-run -a build/bench/record_list_ui_bench
//
// N generated references (default 100,000) are stored once in a database under the system's
// temporary folder, "qx-record-list-bench-N", which later runs reuse (QX_BENCH_CLEAN=1 removes
// it first). A database of 1,000,000 records cannot be built: its index file reaches the
// format's 4.2 GB limit near 900,000; 800,000 is the largest run.
//
// Noted figures: see the report of the change that last touched this file.
#include <benchmark/benchmark.h>
#include <wx/app.h>
#include <wx/frame.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

#include "bench/grid_input.h"
#include "bench/refgen/reference_generator.h"
#include "database/db_database.h"
#include "database/db_document.h"
#include "database/lists/record_list_box_ui.h"
#include "database/record.h"

namespace {

using namespace qx;
namespace fs = std::filesystem;

int RecordCount()
{
    const char* text = std::getenv("QX_BENCH_RECORDS");
    const int count = text ? std::atoi(text) : 0;
    return count > 0 ? count : 100000;
}

fs::path DatabasePath()
{
    static const fs::path path = [] {
        const int count = RecordCount();
        const fs::path folder =
            fs::temp_directory_path() / ("qx-record-list-bench-" + std::to_string(count));
        const fs::path data = folder / "refs.qdt";
        if (std::getenv("QX_BENCH_CLEAN"))
            fs::remove_all(folder);
        if (fs::exists(data))
            return data;
        std::printf("Building %d references in %s ...\n", count, folder.string().c_str());
        fs::create_directories(folder);
        DBDatabase db;
        db.SetPath(data);
        CFileException error;
        if (!db.OpenFile(CFile::modeCreate | CFile::modeReadWrite | CFile::shareExclusive, &error))
            throw std::runtime_error("cannot create the bench database");
        bench::ReferenceGenerator generator(20261215);
        for (int i = 0; i < count; ++i) {
            const bench::GeneratedReference ref = generator.Next();
            DBRecord record;
            record.SetRecordIdText(std::to_string(ref.id));
            record.SetWorkform(static_cast<int16_t>(ref.type));
            record.SetField(1, CStyledString(bench::Join(ref.authors, "\r\n")));
            record.SetField(4, CStyledString(ref.title));
            record.SetField(20, CStyledString(ref.year));
            db.AddRecord(record, db.NextFreeRecordNumber());
            if ((i + 1) % 100000 == 0) {
                db.FlushHeader();
                std::printf("  %d\n", i + 1);
            }
        }
        db.Close();
        return data;
    }();
    return path;
}

// A frame with the database's record list, about 40 rows on screen.
struct RecordList {
    RecordList()
    {
        frame = new wxFrame(nullptr, wxID_ANY, wxS("Records"), wxDefaultPosition, wxSize(800, 760));
        window = list.Create(frame, Document());
        window->SetSize(0, 0, 780, 720);
        frame->Show();
        for (int i = 0; i < 5; ++i)
            wxTheApp->Yield(true);
        bitmap.Create(list.GridWindow()->GetClientSize());
    }
    ~RecordList()
    {
        delete frame;
        CloseDocument();
    }
    DBDocument& Document()
    {
        if (!doc) {
            doc = std::make_unique<DBDocument>();
            doc->m_bAutoDelete = false;
            if (!doc->OpenFile(DatabasePath(), kOpenReadOnly))
                throw std::runtime_error("cannot open the bench database");
        }
        return *doc;
    }
    void CloseDocument()
    {
        if (doc)
            doc->OnCloseDocument();
        doc.reset();
    }
    // Layout, order 1 (author, title, date) and the whole database, as a view opens.
    void Show()
    {
        list.ApplyLayout(GetRecordListLayout(Document()));
        list.Model().SetOrder(1, true);
        list.ShowSet(Document().GetAllRecords());
    }
    GridBody& Grid() { return *list.GridWindow(); }
    void Paint() { bench::PaintGridRows(Grid(), bitmap); }
    void Key(int code) { bench::SendGridKey(Grid(), code); }

    std::unique_ptr<DBDocument> doc;
    wxFrame* frame = nullptr;
    GridListWindow* window = nullptr;
    CRecordListBox list;
    wxBitmap bitmap;
};

void Rows(benchmark::State& state, RecordList& records)
{
    state.counters["records"] = static_cast<double>(records.Document().GetAllRecords().Count());
    state.counters["rows on screen"] = records.Grid().GetVisibleRowCount();
}

// The database opened (warm disk), the list shown in the author order and painted; the
// database is closed again outside the timing.
void BM_OpenToFirstScreen(benchmark::State& state)
{
    RecordList records;
    for (auto _ : state) {
        records.Document();
        records.Show();
        records.Paint();
        state.PauseTiming();
        records.list.Model().SetDocument(nullptr);
        records.list.Model().ShowSet(RecordSet());
        records.CloseDocument();
        records.list.Bind(records.window, records.Document());
        state.ResumeTiming();
    }
    Rows(state, records);
}

void BM_PageDown(benchmark::State& state)
{
    RecordList records;
    records.Show();
    records.Paint();
    const int32_t count = records.list.Model().RowCount();
    for (auto _ : state) {
        if (records.Grid().GetCurrentRow() >= count - records.Grid().GetVisibleRowCount()) {
            state.PauseTiming();
            records.list.MoveToRow(0);
            records.Paint();
            state.ResumeTiming();
        }
        records.Key(WXK_PAGEDOWN);
        records.Paint();
    }
    Rows(state, records);
}

// End from the first screen of a freshly shown list: the last rows are read from the other
// end of the order.
void BM_JumpToEnd(benchmark::State& state)
{
    RecordList records;
    records.Show();
    for (auto _ : state) {
        state.PauseTiming();
        records.list.MoveToRow(0);
        records.list.Model().ClearCache();
        records.Paint();
        state.ResumeTiming();
        records.Key(WXK_END);
        records.Paint();
    }
    if (records.list.GetCurrentRow() != records.list.Model().RowCount() - 1)
        state.SkipWithError("End did not reach the last row");
    Rows(state, records);
}

// The other maintained order (record ID, then author again), to its first painted screen.
void BM_Resort(benchmark::State& state)
{
    RecordList records;
    records.Show();
    records.Paint();
    unsigned order = 1;
    for (auto _ : state) {
        order = order == 1 ? 0 : 1;
        records.list.SetOrder(order, true);
        records.Paint();
    }
    Rows(state, records);
}

// The first re-sort by the record-ID order after the database opened: the kept record's row
// is found through leaf counts that this first use builds from every leaf of the order.
void BM_FirstResort(benchmark::State& state)
{
    RecordList records;
    for (auto _ : state) {
        state.PauseTiming();
        records.list.Model().SetDocument(nullptr);
        records.list.Model().ShowSet(RecordSet());
        records.CloseDocument();
        records.list.Bind(records.window, records.Document());
        records.Show();
        records.Paint();
        state.ResumeTiming();
        records.list.SetOrder(0, true);
        records.Paint();
    }
    Rows(state, records);
}

// The paint alone, of rows already read: the share of the figures above that is drawing text.
void BM_PaintReadRows(benchmark::State& state)
{
    RecordList records;
    records.Show();
    records.Paint();
    for (auto _ : state)
        records.Paint();
    Rows(state, records);
}

BENCHMARK(BM_OpenToFirstScreen)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PageDown)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_JumpToEnd)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Resort)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FirstResort)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PaintReadRows)->Unit(benchmark::kMillisecond);

} // namespace
