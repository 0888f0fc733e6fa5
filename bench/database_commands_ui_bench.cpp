// The database window's commands that open a window, in the running program (the shell with
// its own services, the main window, the database window of a generated database of 25
// records; QX_BENCH_RECORDS sets another count): each timed from the key to the new window
// shown and painted, then closed outside the timing. Each runs once untimed first, as the
// first window of a kind made in a run costs more (its classes' first use, the output style
// read): that run's wall and processor milliseconds are the counters first_ms, first_cpu_ms.
//
//   NewRecordWithF9         F9: a window for a new record. Target: under 150 ms.
//   EditRecordWithEnter     Enter on the list: the highlighted record's window. Target: under
//                           150 ms.
//   PrintPreview            File > Print Preview of every record of the list (all selected):
//                           the bibliography's pages. Target: under 200 ms for 25 records.
//
// Needs a display and the build's shipped styles:
//   xvfb-run -a -s "-screen 0 1280x1024x24" build/bench/database_commands_ui_bench
// Instructions of one benchmark's timed steps alone (repeatable on a loaded machine):
//   ... valgrind --tool=callgrind --toggle-collect='*PressF9*'
//   build/bench/database_commands_ui_bench
//       --benchmark_filter=NewRecordWithF9 --benchmark_min_time=0.01
// (PressEnter for EditRecordWithEnter, ChoosePrintPreview for PrintPreview); divide by the
// iterations printed.
#include <benchmark/benchmark.h>

#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/print.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <memory>
#include <string>

#include "app/database_window/database_frame_ui.h"
#include "app/database_window/db_tab_page_ui.h"
#include "app/database_window/record_list_view_ui.h"
#include "app/main_frame_ui.h"
#include "app/program_services.h"
#include "app/quillex_shell_ui.h"
#include "app/startup_sequence.h"
#include "bench/generated_database.h"
#include "database/lists/record_list_box_ui.h"
#include "editing/record_edit_view_ui.h"
#include "foundation/files/paths.h"
#include "foundation/grid/grid_body_ui.h"
#include "platform/docview/mdi_frame_ui.h"
#include "platform/profile.h"
#include "platform/prompt.h"
#include "platform/settings.h"
#include "resources/command_ids.h"
#include "tests/app/test_shell.h"
#include "tests/support/temp_dir.h"

namespace {

using namespace qx;

size_t RecordCount()
{
    const char* text = std::getenv("QX_BENCH_RECORDS");
    return text ? std::strtoul(text, nullptr, 10) : 25;
}

// Every question answered No, every message dismissed: nothing asks to be saved.
class QuietPrompt : public PromptService {
public:
    int Show(const std::string&, unsigned, unsigned) override { return IDNO; }
};

// Runs `step` once, the untimed first run, and notes its wall and processor time.
template <class Step> [[gnu::noinline]] void FirstRun(benchmark::State& state, Step&& step)
{
    const auto cpuMs = [] {
        timespec t{};
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
        return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
    };
    const auto start = std::chrono::steady_clock::now();
    const double cpu = cpuMs();
    step();
    state.counters["first_cpu_ms"] = cpuMs() - cpu;
    state.counters["first_ms"] =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// Events handled and every window painted.
void Settle()
{
    for (int i = 0; i < 3; ++i) {
        wxTheApp->Yield(true);
        for (wxWindow* top : wxTopLevelWindows)
            if (top->IsShown())
                top->Update();
    }
}

// The running program with the database window of a generated database in front.
struct Program {
    Program()
    {
        WriteProfileInt("Application Options", "Show Splash Screen", 0);
        WriteProfileInt("Application Options", "Reload Last File", 0);
        SetProgramFolder(QX_PROGRAM_DATA_DIR);
        const auto path = files.File("refs.qdt");
        bench::ReferenceGenerator generator(11);
        if (!bench::BuildGeneratedDatabase(path, generator.Generate(RecordCount())))
            std::abort();
        shell = std::make_unique<test::TestShell>(files.File("q.sock"), prompt);
        if (RunStartup(*shell, ParseCommandLine({path.string()})) != StartupResult::Running)
            std::abort();
        Settle();
        window = dynamic_cast<DBDatabaseFrame*>(shell->GetMainFrame()->GetActiveChild());
        auto* tab = window ? dynamic_cast<DBRecordSetTab*>(window->GetPage(0)) : nullptr;
        if (!tab)
            std::abort();
        list = &tab->GetListView()->GetListBox();
        list->GridWindow()->SetFocus();
        Settle();
    }
    ~Program()
    {
        if (CMainFrame* frame = shell->GetMainFrame())
            frame->Close(true);
        Settle();
        // The shell takes its services with it: the next benchmark builds its database with
        // the quiet ones again.
        shell.reset();
        InstallHeadlessServices();
        Settle();
        SetProgramFolder({});
    }

    // The record window in front of the main window, if any.
    RecordEditView* RecordWindow() const
    {
        CFrame* child = ActiveDocFrame(shell->GetMainFrame());
        return child ? dynamic_cast<RecordEditView*>(child->GetActiveView()) : nullptr;
    }
    void CloseRecordWindow()
    {
        if (RecordEditView* view = RecordWindow())
            if (auto* frame = dynamic_cast<wxWindow*>(view->GetParentFrame()))
                frame->Close(true);
        Settle();
    }
    // The database window's command, as its accelerator or menu gives it.
    void Command(unsigned id)
    {
        wxCommandEvent event(wxEVT_MENU, WxIdOfCommand(id));
        event.SetEventObject(window);
        window->ProcessWindowEvent(event);
    }

    test::ScopedHome home;
    test::ScopedConfigDir config;
    test::TempDir files;
    QuietPrompt prompt;
    std::unique_ptr<test::TestShell> shell;
    DBDatabaseFrame* window = nullptr;
    CRecordListBox* list = nullptr;
};

// What each benchmark times, apart, so that a profiler can count the timed runs alone
// (valgrind --tool=callgrind --toggle-collect='*PressF9*'); the untimed first run goes through
// the same steps by another name.
template <int> void F9(Program& program)
{
    program.Command(ID_NEW_RECORD);
    Settle();
}
template <int> void Enter(Program& program)
{
    wxKeyEvent key(wxEVT_KEY_DOWN);
    key.m_keyCode = WXK_RETURN;
    key.SetEventObject(program.list->GridWindow());
    program.list->GridWindow()->ProcessWindowEvent(key);
    Settle();
}
template <int> void Preview(Program& program)
{
    program.Command(ID_FILE_PRINT_PREVIEW);
    Settle();
}
[[gnu::noinline]] void PressF9(Program& program)
{
    F9<1>(program);
}
[[gnu::noinline]] void PressEnter(Program& program)
{
    Enter<1>(program);
}
[[gnu::noinline]] void ChoosePrintPreview(Program& program)
{
    Preview<1>(program);
}

void NewRecordWithF9(benchmark::State& state)
{
    Program program;
    FirstRun(state, [&] { F9<0>(program); });
    program.CloseRecordWindow();
    for (auto _ : state) {
        PressF9(program);
        state.PauseTiming();
        RecordEditView* view = program.RecordWindow();
        if (!view || !view->GetRecord() || view->GetRecord()->GetRecordNumber() >= 0) {
            state.SkipWithError("F9 showed no new record's window");
            break;
        }
        program.CloseRecordWindow();
        state.ResumeTiming();
    }
}
BENCHMARK(NewRecordWithF9)->Unit(benchmark::kMillisecond);

void EditRecordWithEnter(benchmark::State& state)
{
    Program program;
    FirstRun(state, [&] { Enter<0>(program); });
    program.CloseRecordWindow();
    program.list->GridWindow()->SetFocus();
    Settle();
    for (auto _ : state) {
        PressEnter(program);
        state.PauseTiming();
        RecordEditView* view = program.RecordWindow();
        if (!view || !view->GetRecord() || view->GetRecord()->GetRecordNumber() < 0) {
            state.SkipWithError("Enter showed no record's window");
            break;
        }
        program.CloseRecordWindow();
        program.list->GridWindow()->SetFocus();
        Settle();
        state.ResumeTiming();
    }
}
BENCHMARK(EditRecordWithEnter)->Unit(benchmark::kMillisecond);

wxPreviewFrame* ShownPreview()
{
    for (wxWindow* top : wxTopLevelWindows)
        if (auto* found = dynamic_cast<wxPreviewFrame*>(top); found && found->IsShown())
            return found;
    return nullptr;
}

void ClosePreview()
{
    if (wxPreviewFrame* pages = ShownPreview())
        pages->Close(true);
    Settle();
}

void PrintPreview(benchmark::State& state)
{
    Program program;
    program.list->SelectAll();
    Settle();
    FirstRun(state, [&] { Preview<0>(program); });
    ClosePreview();
    for (auto _ : state) {
        ChoosePrintPreview(program);
        state.PauseTiming();
        wxPreviewFrame* pages = ShownPreview();
        if (!pages || !pages->GetControlBar() ||
            pages->GetControlBar()->GetPrintPreview()->GetMaxPage() < 1) {
            state.SkipWithError("Print Preview showed no pages");
            break;
        }
        ClosePreview();
        state.ResumeTiming();
    }
}
BENCHMARK(PrintPreview)->Unit(benchmark::kMillisecond);

} // namespace
