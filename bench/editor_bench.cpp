// The script editor's core over a generated VBScript text: tokenizing it whole, opening it
// (markers and colours of the whole text), typing a line into the middle of it (each key
// recolours its line and takes or joins an undo step) and Replace All of a common word.
#include <benchmark/benchmark.h>

#include <string>

#include "foundation/editor/edit_gateway.h"
#include "foundation/editor/find_replace.h"
#include "foundation/editor/script_formaters.h"
#include "tests/foundation/memory_text_model.h"

namespace {

using namespace qx;

// A script of `lines` lines: procedures with comments, strings, numbers and calls.
std::string MakeScript(int lines)
{
    std::string text;
    // Lines repeat in groups of eight, from Sub to End Sub: 5,000 lines make 625 whole procedures,
    // while 500 make 62 and a last one cut off after its fourth line.
    for (int i = 0; i < lines; ++i) {
        switch (i % 8) {
        case 0:
            text += "Sub Handler" + std::to_string(i) + "(a, b)\n";
            break;
        case 1:
            text += "    ' handles the record " + std::to_string(i) + "\n";
            break;
        case 2:
            text += "    Dim total, name\n";
            break;
        case 3:
            text += "    total = a * &H1F& + b - 12.5e3\n";
            break;
        case 4:
            text += "    name = \"Record \" & CStr(total) & \" of \\\"\"\n";
            break;
        case 5:
            text += "    If total > 0 Then MsgBox Left(name, 10), vbOKOnly\n";
            break;
        case 6:
            text += "    REM done\n";
            break;
        default:
            text += "End Sub\n";
            break;
        }
    }
    return text;
}

// Arg supplies the line count as range(0). The script is built and widened before the loop, so the
// time is Tokenize's alone.
void BM_Tokenize(benchmark::State& state)
{
    const std::u16string text = KxWiden(MakeScript(static_cast<int>(state.range(0))));
    // One flag for each UTF-16 unit: Tokenize is told only the length of the text, so the buffer
    // has to match it.
    std::vector<std::uint16_t> flags(text.size());
    CKxVBScriptFormater vb;
    for (auto _ : state)
        vb.Tokenize(text.data(), static_cast<int>(text.size()), flags.data());
    // size() counts UTF-16 units, so the rate is in characters of this ASCII script, not in the
    // two bytes each takes in memory.
    state.SetBytesProcessed(state.iterations() * text.size());
}
BENCHMARK(BM_Tokenize)->Arg(5000)->Unit(benchmark::kMillisecond);

void BM_OpenText(benchmark::State& state)
{
    const std::string text = MakeScript(static_cast<int>(state.range(0)));
    CKxVBScriptFormater vb;
    KxMemoryTextModel model;
    KxEditGateway editor(model);
    // Set before the first SetText, so that the colouring is part of what the loop times.
    editor.SetFormater(&vb);
    for (auto _ : state)
        editor.SetText(text);
    state.SetBytesProcessed(state.iterations() * text.size());
}
BENCHMARK(BM_OpenText)->Arg(5000)->Unit(benchmark::kMillisecond);

void BM_TypeALine(benchmark::State& state)
{
    const std::string text = MakeScript(static_cast<int>(state.range(0)));
    const std::string line = "    total = total + Abs(b) ' typed\n";
    CKxVBScriptFormater vb;
    KxMemoryTextModel model;
    KxEditGateway editor(model);
    editor.SetFormater(&vb);
    for (auto _ : state) {
        // Each pass starts from the untouched script; otherwise the typed lines would pile up and
        // later passes would work on a longer text.
        state.PauseTiming();
        editor.SetText(text);
        const KxPos middle = model.LineStart(model.GetLineCount() / 2);
        model.SetSelection(middle, middle);
        state.ResumeTiming();
        for (char c : line)
            c == '\n' ? editor.Enter() : editor.TypeChar(c);
    }
    // Items are keys: the line has 35 characters with its line end, so each pass counts 35.
    state.SetItemsProcessed(state.iterations() * line.size());
}
BENCHMARK(BM_TypeALine)->Arg(5000)->Unit(benchmark::kMillisecond);

void BM_ReplaceAll(benchmark::State& state)
{
    const std::string text = MakeScript(static_cast<int>(state.range(0)));
    CKxVBScriptFormater vb;
    KxMemoryTextModel model;
    KxEditGateway editor(model);
    editor.SetFormater(&vb);
    KxFindCycle find(editor);
    for (auto _ : state) {
        // A second pass would find no "total" left, so the text is put back, untimed, each time. A
        // full group of eight lines holds four: 500 lines have 62 * 4 + 2 = 250.
        state.PauseTiming();
        editor.SetText(text);
        state.ResumeTiming();
        CKxFindState words;
        words.findText = "total";
        words.replaceText = "sum";
        find.ReplaceAll(words, false);
    }
}
BENCHMARK(BM_ReplaceAll)->Arg(500)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
