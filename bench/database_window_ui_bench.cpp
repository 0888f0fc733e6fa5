// The database window over a database of generated references (300,000 by default;
// QX_WINDOW_BENCH_RECORDS sets another count): open to the first painted screen of the All Records
// list (the document opened through the document manager, the window made with its tabs, bars and
// status panes, the list shown and painted; warm disk), and a re-sort through the sort command
// between the two orders a new database maintains (Record ID and Author/Title/Date) to the next
// painted screen. Page Down and the jump to the end belong to the list control's own benchmark.
// The Terms tab of a window opened on that database: its first screen (the tab brought up,
// the author index chosen in "Show:", its first terms with their counts and the first term's
// records painted), and a switch between the author and journal indexes to the next screen.
// Targets: open under 50 ms, re-sort under 20 ms, the Terms tab's first screen under 20 ms.
//
// The database is built once (about a minute for 300,000 records) and kept as
// $TMPDIR/qx_window_bench_<N>.qdt for later runs; delete it to build again.
// Needs a display: xvfb-run -a build/bench/database_window_ui_bench
//
// Noted figures (Xvfb, one core of a loaded 8-core machine, Release):
//   see the report of the change that last touched this file.
#include <benchmark/benchmark.h>
#include <wx/app.h>
#include <wx/aui/tabmdi.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "app/database_window/database_frame_ui.h"
#include "app/database_window/database_window_ids.h"
#include "app/database_window/database_window_ui.h"
#include "app/database_window/db_tab_page_ui.h"
#include "app/database_window/db_terms_tab_ui.h"
#include "app/database_window/record_list_view_ui.h"
#include "app/database_window/term_index_choice.h"
#include "app/doc_templates.h"
#include "bench/refgen/reference_generator.h"
#include "database/db_database.h"
#include "database/record.h"
#include "foundation/doc_view_host.h"
#include "foundation/file_doc_manager.h"
#include "platform/docview/mdi_frame_ui.h"
#include "platform/prompt.h"

namespace {

using namespace qx;
namespace fs = std::filesystem;

constexpr int32_t kScreenRows = 45;

size_t RecordCount()
{
    const char* text = std::getenv("QX_WINDOW_BENCH_RECORDS");
    return text ? std::strtoul(text, nullptr, 10) : 300000;
}

// The generated database, built on first use and kept for later runs.
fs::path GeneratedDatabase()
{
    const size_t count = RecordCount();
    const fs::path path =
        fs::temp_directory_path() / ("qx_window_bench_" + std::to_string(count) + ".qdt");
    if (fs::exists(path))
        return path;
    std::printf("Building %zu references in %s ...\n", count, path.string().c_str());
    std::fflush(stdout);
    // Built under another name and renamed when complete: a stopped build is never reused.
    fs::path building = path;
    building.replace_extension(".building.qdt");
    DBDatabase db;
    db.SetPath(building);
    CFileException error;
    if (!db.OpenFile(CFile::modeCreate | CFile::modeReadWrite | CFile::shareExclusive, &error))
        std::exit(1);
    bench::ReferenceGenerator generator(20261215);
    for (size_t i = 0; i < count; ++i) {
        const bench::GeneratedReference ref = generator.Next();
        DBRecord record;
        record.SetRecordIdText(std::to_string(ref.id));
        record.SetWorkform(static_cast<int16_t>(ref.type));
        record.SetField(1, CStyledString(bench::Join(ref.authors, "\r\n")));
        record.SetField(4, CStyledString(ref.title));
        record.SetField(10, CStyledString(ref.container));
        record.SetField(20, CStyledString(ref.year));
        db.AddRecord(record, db.NextFreeRecordNumber());
        // Frequent flushes keep the rollback journal small.
        if ((i + 1) % 10000 == 0)
            db.FlushHeader();
        if ((i + 1) % 100000 == 0) {
            std::printf("  %zu\n", i + 1);
            std::fflush(stdout);
        }
    }
    db.Close();
    fs::path key = path, buildingKey = building;
    fs::rename(buildingKey.replace_extension(".qdx"), key.replace_extension(".qdx"));
    fs::rename(building, path);
    return path;
}

// Paints what the window shows; the rows of the list's first screen are read whether or not
// the display painted them yet.
void PaintFirstScreen(DBDatabaseFrame& frame)
{
    frame.Layout();
    frame.Update();
    auto* tab = dynamic_cast<DBRecordSetTab*>(frame.GetPage(frame.GetActivePage()));
    if (!tab)
        return;
    RecordListModel& model = tab->GetListView()->GetListBox().Model();
    const int32_t top = tab->GetListView()->GetListBox().GetCurrentRow();
    for (int32_t row = top; row < top + kScreenRows && row < model.RowCount(); ++row)
        benchmark::DoNotOptimize(model.GetRow(row).record);
}

struct Window {
    Window()
        : parent(new wxAuiMDIParentFrame(nullptr, wxID_ANY, wxS("bench"), wxDefaultPosition,
                                         wxSize(1000, 700))),
          factory(parent)
    {
        SetDocViewHost(&host);
        parent->Show();
        InstallDatabaseWindow(factory);
        SetFrameFactory(&factory);
        RegisterDocTemplates(manager);
    }
    ~Window()
    {
        manager.CloseAllDocuments(true);
        SetFrameFactory(nullptr);
        parent->Destroy();
        wxTheApp->Yield(true);
        SetDocViewHost(nullptr);
    }
    // Opens the database into its window and paints the first screen.
    DBDatabaseFrame* Open(const fs::path& path)
    {
        if (!manager.OpenDocumentFile(path))
            return nullptr;
        auto* frame = dynamic_cast<DBDatabaseFrame*>(parent->GetActiveChild());
        if (frame)
            PaintFirstScreen(*frame);
        return frame;
    }
    void Close()
    {
        manager.CloseAllDocuments(true);
        wxTheApp->Yield(true);
    }

    ScriptedPrompt prompt;
    StandardDocViewHost host;
    wxAuiMDIParentFrame* parent;
    WxFrameFactory factory;
    CFileDocManager manager;
};

void BM_OpenToFirstScreen(benchmark::State& state)
{
    const fs::path path = GeneratedDatabase();
    Window window;
    window.Close();
    {
        // One untimed open: the disk is warm for the timed ones.
        if (!window.Open(path))
            state.SkipWithError("cannot open the database");
        window.Close();
    }
    for (auto _ : state) {
        DBDatabaseFrame* frame = window.Open(path);
        benchmark::DoNotOptimize(frame);
        state.PauseTiming();
        if (!frame)
            state.SkipWithError("no database window");
        window.Close();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OpenToFirstScreen)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_ResortToFirstScreen(benchmark::State& state)
{
    const fs::path path = GeneratedDatabase();
    Window window;
    DBDatabaseFrame* frame = window.Open(path);
    if (!frame) {
        state.SkipWithError("no database window");
        return;
    }
    unsigned order = 0;
    for (auto _ : state) {
        order = order == 0 ? 1 : 0;
        frame->OnCmdMsg(ID_SORT_FIRST + order, nullptr);
        PaintFirstScreen(*frame);
    }
}
BENCHMARK(BM_ResortToFirstScreen)->Unit(benchmark::kMillisecond)->Iterations(20);

// Found without making any tab's views: the Terms tab makes its own as it comes to the front,
// in the timing.
DBTermsTab* TermsTab(DBDatabaseFrame& frame, int& page)
{
    for (int i = 0; i < frame.GetPageCount(); ++i)
        if (auto* tab =
                dynamic_cast<DBTermsTab*>(frame.GetTabs()->GetPage(static_cast<size_t>(i)))) {
            page = i;
            return tab;
        }
    return nullptr;
}

// Paints the Terms tab: the terms of its first screen and the current term's records.
void PaintTermsScreen(DBDatabaseFrame& frame, DBTermsTab& tab)
{
    frame.Layout();
    frame.Update();
    CIndexKeyListBox& terms = tab.GetTermsView()->GetList();
    const int32_t top = terms.Grid().GetTopRow();
    const int32_t count = terms.Grid().GetRowCount();
    for (int32_t row = top; row < top + kScreenRows && row < count; ++row)
        benchmark::DoNotOptimize(terms.KeyRows().GetRow(row).texts[1].GetLength());
    RecordListModel& records = tab.GetListView()->GetListBox().Model();
    for (int32_t row = 0; row < kScreenRows && row < records.RowCount(); ++row)
        benchmark::DoNotOptimize(records.GetRow(row).record);
}

// From a window just opened on the All Records list: the Terms tab brought up, Authors shown.
void BM_TermsTabFirstScreen(benchmark::State& state)
{
    const fs::path path = GeneratedDatabase();
    Window window;
    int32_t terms = 0;
    for (auto _ : state) {
        state.PauseTiming();
        DBDatabaseFrame* frame = window.Open(path);
        int page = -1;
        DBTermsTab* tab = frame ? TermsTab(*frame, page) : nullptr;
        if (!tab) {
            state.SkipWithError("no Terms tab");
            break;
        }
        state.ResumeTiming();
        frame->SetActivePage(page);
        tab->GetTermsView()->ShowTermIndex(ID_VIEW_AUTHORS);
        PaintTermsScreen(*frame, *tab);
        state.PauseTiming();
        terms = tab->GetTermsView()->GetList().Grid().GetRowCount();
        window.Close();
        state.ResumeTiming();
    }
    state.counters["terms"] = terms;
}
BENCHMARK(BM_TermsTabFirstScreen)->Unit(benchmark::kMillisecond)->Iterations(10);

// The Terms tab showing, "Show:" switched between Authors and Journals.
void BM_TermsIndexSwitch(benchmark::State& state)
{
    const fs::path path = GeneratedDatabase();
    Window window;
    DBDatabaseFrame* frame = window.Open(path);
    int page = -1;
    DBTermsTab* tab = frame ? TermsTab(*frame, page) : nullptr;
    if (!tab) {
        state.SkipWithError("no Terms tab");
        return;
    }
    frame->SetActivePage(page);
    bool authors = false;
    for (auto _ : state) {
        authors = !authors;
        tab->GetTermsView()->ShowTermIndex(authors ? ID_VIEW_AUTHORS : ID_VIEW_JOURNALS);
        PaintTermsScreen(*frame, *tab);
    }
}
BENCHMARK(BM_TermsIndexSwitch)->Unit(benchmark::kMillisecond)->Iterations(20);

} // namespace
