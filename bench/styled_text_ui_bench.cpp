// The styled-text control with a field-sized text: writing a 200-run, 20 KB styled string into
// the control and reading it back, and typing 1,000 characters at its end. Target: load and
// read back under 20 ms. Needs a display: xvfb-run -a build/bench/styled_text_ui_bench
//
// Noted figures (Xvfb, one core of a loaded 8-core machine, Release):
//   see the report of the change that last touched this file.
#include <benchmark/benchmark.h>

#include <wx/frame.h>

#include <random>
#include <string>

#include "foundation/styled_text/paige_edit_ui.h"
#include "foundation/styled_text/styled_exchange_ui.h"

namespace {

using namespace qx;

// 200 runs of about 100 bytes: mixed styles, faces, sizes and sets, a paragraph end every
// tenth run.
CStyledString MakeFieldText()
{
    std::mt19937 random(20261214);
    const char* const faces[] = {"", "Times New Roman", "Arial", "Georgia"};
    const uint8_t sets[] = {0, 0, 0, 238, 161, 2};
    CStyledString text;
    for (int i = 0; i < 200; ++i) {
        std::string bytes;
        for (int j = 0; j < 100; ++j)
            bytes += static_cast<char>(j % 11 == 10 ? ' ' : 'a' + random() % 26);
        bytes[50] = static_cast<char>(0xE1 + random() % 20);
        if (i % 10 == 9)
            bytes.back() = '\r';
        const uint16_t bits =
            static_cast<uint16_t>(random() % 8) | (i % 17 == 0 ? FormatRun::kSuperscript : 0);
        const FormatRun run(bits, static_cast<uint16_t>(i % 5 == 0 ? 12 : 0), faces[i % 4], 0,
                            sets[i % 6]);
        text.AppendRun(bytes.data(), static_cast<int>(bytes.size()), run);
    }
    return text;
}

struct Window {
    Window()
    {
        frame = new wxFrame(nullptr, wxID_ANY, wxS("bench"), wxDefaultPosition, wxSize(600, 400));
        edit = new CPaigeEdit(frame, wxID_ANY);
        frame->Show();
    }
    ~Window() { frame->Destroy(); }
    wxFrame* frame;
    CPaigeEdit* edit;
};

void BM_LoadAndReadBack(benchmark::State& state)
{
    Window window;
    const CStyledString text = MakeFieldText();
    CStyledString back;
    for (auto _ : state) {
        SetControlStyledText(*window.edit, text);
        ReadControlStyledText(*window.edit, back);
        benchmark::DoNotOptimize(back);
    }
    if (back.GetText() != text.GetText())
        state.SkipWithError("the text did not come back");
    state.counters["bytes"] = text.GetLength();
    state.counters["runs"] = text.GetRuns().GetSize();
}
BENCHMARK(BM_LoadAndReadBack)->Unit(benchmark::kMillisecond);

// The two halves apart, to tell layout from the walk over the buffer.
void BM_Load(benchmark::State& state)
{
    Window window;
    const CStyledString text = MakeFieldText();
    for (auto _ : state)
        SetControlStyledText(*window.edit, text);
}
BENCHMARK(BM_Load)->Unit(benchmark::kMillisecond);

void BM_ReadBack(benchmark::State& state)
{
    Window window;
    const CStyledString text = MakeFieldText();
    SetControlStyledText(*window.edit, text);
    CStyledString back;
    for (auto _ : state) {
        ReadControlStyledText(*window.edit, back);
        benchmark::DoNotOptimize(back);
    }
}
BENCHMARK(BM_ReadBack)->Unit(benchmark::kMillisecond);

void BM_Type1000Characters(benchmark::State& state)
{
    Window window;
    const CStyledString text = MakeFieldText();
    for (auto _ : state) {
        state.PauseTiming();
        SetControlStyledText(*window.edit, text);
        window.edit->SetSel(text.GetLength(), text.GetLength());
        state.ResumeTiming();
        for (int i = 0; i < 1000; ++i) {
            wxKeyEvent key(wxEVT_CHAR);
            key.m_keyCode = key.m_uniChar = static_cast<wxChar>(i % 13 == 12 ? ' ' : 'a' + i % 26);
            key.SetEventObject(window.edit);
            window.edit->ProcessWindowEvent(key);
        }
    }
}
BENCHMARK(BM_Type1000Characters)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
