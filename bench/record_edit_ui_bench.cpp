// The record edit window: opening a record whose workform uses 30 fields, all filled, and
// stepping to the next record of the list with F4. Targets: open under 100 ms, F4 under 30 ms.
// Needs a display: xvfb-run -a build/bench/record_edit_ui_bench
//
// Noted figures (Xvfb, Release, shared 8-core machine at load average about 10, paired runs):
// open 80-127 ms CPU / 95-152 ms wall, F4 13-17 ms CPU / 17-21 ms wall. Before rows out of use
// were drawn instead of holding an editor each (30 text controls, each with its own scrolled
// window, menu and drop target) open took 155-256 ms CPU and F4 16-25 ms CPU in the same runs.
#include <benchmark/benchmark.h>

#include <wx/app.h>
#include <wx/aui/tabmdi.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "database/db_database.h"
#include "database/db_document.h"
#include "database/fields/workform_list.h"
#include "database/record.h"
#include "editing/record_edit_frame_ui.h"
#include "editing/record_edit_view_ui.h"
#include "foundation/doc_view_host.h"
#include "foundation/settings_table.h"
#include "platform/prompt.h"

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
        parent = new wxAuiMDIParentFrame(nullptr, wxID_ANY, "bench", wxDefaultPosition,
                                         wxSize(1000, 760));
        parent->Show();
        frames = std::make_unique<WxFrameFactory>(parent);
        SetFrameFactory(frames.get());
        InstallRecordEditWindows(*frames);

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
            const int32_t number = doc->GetDatabase().NextFreeRecordNumber();
            doc->GetDatabase().AddRecord(record, number);
            list.Add(number);
        }
        doc->GetDatabase().FlushHeader();
        Pump();
    }
    ~Bench()
    {
        doc->OnCloseDocument();
        delete doc;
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

void BM_OpenRecordWindow(benchmark::State& state)
{
    Bench bench;
    const int32_t first = bench.list.NextMember(-1);
    for (auto _ : state) {
        DBRecord* record = OpenRecordEditWindow(*bench.doc, first, &bench.list, 0);
        Bench::Pump();
        state.PauseTiming();
        if (!record)
            std::abort();
        record->OnCloseDocument();
        Bench::Pump();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OpenRecordWindow)->Unit(benchmark::kMillisecond);

void BM_StepWithF4(benchmark::State& state)
{
    Bench bench;
    DBRecord* record = OpenRecordEditWindow(*bench.doc, bench.list.NextMember(-1), &bench.list, 0);
    if (!record)
        std::abort();
    Bench::Pump();
    auto* frame = dynamic_cast<RecordEditFrame*>(record->GetViews().front()->GetParentFrame());
    for (auto _ : state) {
        if (!frame->RunCommand(RecordCommand::kNext)) {
            state.PauseTiming();
            frame->RunCommand(RecordCommand::kFirst);
            state.ResumeTiming();
            continue;
        }
        Bench::Pump();
    }
    frame->GetRecordView()->GetRecord()->OnCloseDocument();
    Bench::Pump();
}
BENCHMARK(BM_StepWithF4)->Unit(benchmark::kMillisecond);

} // namespace
