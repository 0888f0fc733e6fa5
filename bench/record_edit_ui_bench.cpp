// The record edit window: opening a record whose workform uses 30 fields, all filled,
// stepping to the next record of the list with F4, and Page Down through the record's fields.
// Targets: open under 100 ms, F4 under 30 ms. Each run checks that the window shows the
// record's editors, so a window left without its record view fails instead of timing nothing.
// Needs a display: xvfb-run -a build/bench/record_edit_ui_bench
//
// Noted figures (Xvfb, Release, shared 8-core machine at load average about 10, paired runs):
// open 80-127 ms CPU / 95-152 ms wall, F4 13-17 ms CPU / 17-21 ms wall. Before rows out of use
// were drawn instead of holding an editor each (30 text controls, each with its own scrolled
// window, menu and drop target) open took 155-256 ms CPU and F4 16-25 ms CPU in the same runs.
// The benchmark had lost its record views (its windows held a plain view: open timed an empty
// window, F4 found no record view); with them back (load 18-20, four runs): open 75-137 ms CPU
// / 93-164 ms wall, F4 11-24 ms CPU / 14-30 ms wall, Page Down 5-17 ms CPU / 8-24 ms wall.
#include <benchmark/benchmark.h>

#include <wx/app.h>
#include <wx/aui/tabmdi.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "database/db_database.h"
#include "database/db_document.h"
#include "database/db_record_template.h"
#include "database/fields/workform_list.h"
#include "database/record.h"
#include "editing/record_edit_frame_ui.h"
#include "editing/record_edit_view_ui.h"
#include "foundation/doc_view_host.h"
#include "foundation/settings_table.h"
#include "platform/prompt.h"
#include "resources/command_ids.h"

namespace {

using namespace qx;

constexpr int kFilledFields = 30;
constexpr int kRecords = 40;
constexpr int16_t kBenchWorkform = 400;

// Every question answered Yes, every message dismissed.
class QuietPrompt : public PromptService {
public:
    int Show(const std::string&, unsigned, unsigned) override { return IDYES; }
};

struct Bench {
    Bench()
    {
        folder = std::filesystem::temp_directory_path() /
                 ("qx-record-bench-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder);
        ::setenv("QUILLEX_CONFIG_DIR", folder.c_str(), 1);
        SetPromptService(&prompt);
        SetDocViewHost(&host);
        settings::ShowEmptyFields.Set(0);

        WorkformLabels labels;
        FieldSet fields;
        for (int f = 1; f <= kFilledFields; ++f) {
            labels[f - 1] = "Field " + std::to_string(f);
            fields.Set(f);
        }
        TheWorkformList().Add(
            std::make_unique<WorkformDefinition>("Bench", kBenchWorkform, fields, labels, ""));
        parent = new wxAuiMDIParentFrame(nullptr, wxID_ANY, wxS("bench"), wxDefaultPosition,
                                         wxSize(1000, 760));
        parent->Show();
        frames = std::make_unique<WxFrameFactory>(parent);
        SetFrameFactory(frames.get());
        InstallRecordEditWindows(*frames);
        RecordWindowsSlot().Install({&RecordEditView::Create, nullptr});

        doc = new DBDocument;
        doc->m_bAutoDelete = false;
        if (!doc->OpenFile(folder / "bench.qdt", kOpenCreateIfMissing))
            std::abort();
        for (int i = 0; i < kRecords; ++i) {
            DBRecord record;
            record.SetWorkform(kBenchWorkform);
            record.SetRecordIdText(std::to_string(i + 1));
            for (int f = 1; f <= kFilledFields; ++f)
                record.SetField(f, CStyledString("Text of field " + std::to_string(f) +
                                                 " in record " + std::to_string(i) +
                                                 ", long enough to wrap once or twice in a "
                                                 "window of ordinary width."));
            const int32_t number = doc->NextFreeRecordNumber();
            doc->AddRecord(record, number);
            list.Add(number);
        }
        doc->FlushHeader();
        Pump();
    }
    ~Bench()
    {
        doc->OnCloseDocument();
        delete doc;
        RecordWindowsSlot().Install(RecordWindowClasses{});
        SetFrameFactory(nullptr);
        parent->Destroy();
        Pump();
        std::filesystem::remove_all(folder);
    }
    static void Pump() { wxTheApp->Yield(true); }

    std::filesystem::path folder;
    QuietPrompt prompt;
    StandardDocViewHost host;
    wxAuiMDIParentFrame* parent = nullptr;
    std::unique_ptr<WxFrameFactory> frames;
    DBDocument* doc = nullptr;
    RecordSet list;
};

// The record window of `record` with its record view and the filled fields' editors, or null.
RecordEditFrame* FrameOf(DBRecord* record)
{
    if (!record || record->GetViews().empty())
        return nullptr;
    auto* frame = dynamic_cast<RecordEditFrame*>(record->GetViews().front()->GetParentFrame());
    RecordEditView* view = frame ? frame->GetRecordView() : nullptr;
    return view && view->GetRecord() == record ? frame : nullptr;
}

// The window shows `number`: its record view holds that record.
bool Shows(RecordEditFrame& frame, int32_t number)
{
    RecordEditView* view = frame.GetRecordView();
    return view && view->GetRecord() && view->GetRecord()->GetRecordNumber() == number;
}

// The timed steps apart, so that a profiler can count them alone
// (valgrind --tool=callgrind --toggle-collect='*OpenAndShow*').
[[gnu::noinline]] DBRecord* OpenAndShow(Bench& bench, int32_t number)
{
    DBRecord* record = OpenRecordEditWindow(*bench.doc, number, &bench.list, 0);
    Bench::Pump();
    return record;
}

void BM_OpenRecordWindow(benchmark::State& state)
{
    Bench bench;
    const int32_t first = bench.list.NextMember(-1);
    for (auto _ : state) {
        DBRecord* record = OpenAndShow(bench, first);
        state.PauseTiming();
        RecordEditFrame* frame = FrameOf(record);
        if (!frame || !Shows(*frame, first)) {
            state.SkipWithError("the record window has no record view");
            break;
        }
        record->OnCloseDocument();
        Bench::Pump();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OpenRecordWindow)->Unit(benchmark::kMillisecond);

// The window of the list's first record, shown; nullptr (the run skipped) when the window
// holds no record view.
RecordEditFrame* OpenFirstRecord(Bench& bench, benchmark::State& state)
{
    RecordEditFrame* frame =
        FrameOf(OpenRecordEditWindow(*bench.doc, bench.list.NextMember(-1), &bench.list, 0));
    if (!frame) {
        state.SkipWithError("the record window has no record view");
        return nullptr;
    }
    Bench::Pump();
    return frame;
}

void BM_StepWithF4(benchmark::State& state)
{
    Bench bench;
    RecordEditFrame* frame = OpenFirstRecord(bench, state);
    if (!frame)
        return;
    int32_t expected = bench.list.NextMember(-1);
    for (auto _ : state) {
        expected = bench.list.NextMember(expected);
        if (expected < 0 || !frame->RunCommand(ID_NEXT_RECORD)) {
            state.PauseTiming();
            frame->RunCommand(ID_FIRST_RECORD);
            expected = bench.list.NextMember(-1);
            state.ResumeTiming();
            continue;
        }
        Bench::Pump();
        state.PauseTiming();
        const bool shown = Shows(*frame, expected);
        state.ResumeTiming();
        if (!shown) {
            state.SkipWithError("F4 did not show the next record");
            break;
        }
    }
    frame->GetRecordView()->GetRecord()->OnCloseDocument();
    Bench::Pump();
}
BENCHMARK(BM_StepWithF4)->Unit(benchmark::kMillisecond);

// Page Down as the user presses it (the window's key hook) through the 30 filled fields, back
// to the top outside the timing once the last page shows; "pages" is the record's height in
// window heights.
void BM_PageDown(benchmark::State& state)
{
    Bench bench;
    RecordEditFrame* frame = OpenFirstRecord(bench, state);
    if (!frame)
        return;
    RecordEditView& view = *frame->GetRecordView();
    auto top = [&] {
        int x = 0, y = 0;
        view.GetViewStart(&x, &y);
        return y;
    };
    // The last page shows the end of the record: a further Page Down would scroll nothing.
    auto atEnd = [&] {
        int unitX = 0, unitY = 0;
        view.GetScrollPixelsPerUnit(&unitX, &unitY);
        return top() * std::max(1, unitY) + view.GetClientSize().GetHeight() >=
               view.GetVirtualSize().GetHeight();
    };
    if (atEnd()) {
        state.SkipWithError("the record fits on one page");
        return;
    }
    for (auto _ : state) {
        const int before = top();
        wxKeyEvent key(wxEVT_CHAR_HOOK);
        key.m_keyCode = WXK_PAGEDOWN;
        key.SetEventObject(frame);
        frame->ProcessWindowEvent(key);
        view.Update();
        Bench::Pump();
        state.PauseTiming();
        if (top() == before) {
            state.SkipWithError("Page Down did not scroll the record");
            break;
        }
        if (atEnd()) {
            view.Scroll(0, 0);
            Bench::Pump();
        }
        state.ResumeTiming();
    }
    state.counters["pages"] = static_cast<double>(view.GetVirtualSize().GetHeight()) /
                              std::max(1, view.GetClientSize().GetHeight());
    frame->GetRecordView()->GetRecord()->OnCloseDocument();
    Bench::Pump();
}
BENCHMARK(BM_PageDown)->Unit(benchmark::kMillisecond);

} // namespace
