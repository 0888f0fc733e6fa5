// The record preview pane and Copy Formatted Records over 1,000 generated references in the
// shipped APA-7 style.
//
//   PreviewRecord   one record formatted into a styled-text control and painted, as the pane
//                   does 350 ms after the list stops (each run the next record), with the
//                   style open in the program. Target: under 10 ms.
//   PreviewRecordReadingStyle  the same with the style read from its file first, as the pane
//                   does when no window has the style open.
//   CopyFormatted   the RTF and text blocks of all 1,000 records in author order, and the
//                   clipboard's data object made of them. Target: under 100 ms. The author
//                   order's index is built before (the first copy of a database whose index
//                   is not maintained builds it once).
//
//   xvfb-run -a build/bench/record_preview_ui_bench
//
// The database is built anew on each run (a second or so) in "qx-preview-bench" under the
// system's temporary folder.
#include <benchmark/benchmark.h>
#include <wx/app.h>
#include <wx/frame.h>

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

#include "bench/refgen/reference_generator.h"
#include "database/db_database.h"
#include "database/db_document.h"
#include "database/record.h"
#include "foundation/styled_text/paige_edit_ui.h"
#include "foundation/tasks/progress.h"
#include "foundation/text/text_edge.h"
#include "output/formatted_copy/copy_formatted.h"
#include "output/paige_output_sink_ui.h"
#include "output/record_preview.h"
#include "output/rtf_clipboard_ui.h"
#include "styles/output_style_doc.h"

namespace {

using namespace qx;
namespace fs = std::filesystem;

constexpr int kRecords = 1000;

struct Fixture {
    Fixture()
    {
        folder = fs::temp_directory_path() / "qx-preview-bench";
        fs::remove_all(folder);
        fs::create_directories(folder);
        doc.m_bAutoDelete = false;
        if (!doc.OpenFile(folder / "refs.qdt", kOpenCreateIfMissing))
            throw std::runtime_error("cannot create the bench database");
        DBDatabase& db = doc.GetDatabase();
        bench::ReferenceGenerator generator(20261215);
        for (int i = 0; i < kRecords; ++i) {
            const bench::GeneratedReference ref = generator.Next();
            DBRecord record;
            record.SetRecordIdText(std::to_string(ref.id));
            record.SetField(1, CStyledString(bench::Join(ref.authors, "//")));
            record.SetField(4, CStyledString(ref.title));
            record.SetField(10, CStyledString(ref.container));
            record.SetField(20, CStyledString(ref.year));
            record.SetField(22, CStyledString(ref.volume));
            record.SetField(25, CStyledString(ref.pages));
            db.AddRecord(record, db.NextFreeRecordNumber());
        }
        db.FlushHeader();
        style.m_bAutoDelete = false;
        if (!style.OpenFile(fs::path(QX_SHIPPED_STYLES_DIR) / "APA-7.qos", kOpenReadOnly))
            throw std::runtime_error("cannot read the APA-7 style");
        layout.outputStylePath = (fs::path(QX_SHIPPED_STYLES_DIR) / "APA-7.qos").string();
        layout.referenceList = style.Style().referenceListSettings;
        layout.referenceList.order = 1; // author/title/date
        preview = MakePreviewLayout(layout, style, "Sans", 10);
        if (!doc.Sorts().PrepareSortIndex(1, db.GetAllRecords()))
            throw std::runtime_error("cannot build the author order");
        frame = new wxFrame(nullptr, wxID_ANY, wxS("preview"), wxDefaultPosition, wxSize(700, 300));
        pane = new CPaigeEdit(frame, wxID_ANY);
        frame->Show();
    }
    fs::path folder;
    DBDocument doc;
    COutputStyleDoc style;
    BibliographyLayout layout;
    BibliographyLayout preview;
    wxFrame* frame = nullptr;
    CPaigeEdit* pane = nullptr;
};

// Made once and never destroyed: the toolkit is gone before static objects would be.
Fixture& Shared()
{
    static Fixture* fixture = new Fixture;
    return *fixture;
}

void PreviewRecord(benchmark::State& state)
{
    Fixture& f = Shared();
    int32_t record = 0;
    for (auto _ : state) {
        PaigeOutputSink sink(f.pane);
        if (!FormatPreviewRecord(f.doc, record, f.preview, f.style, sink))
            state.SkipWithError("record not formatted");
        f.pane->Update(); // painted now, as the pane shows it
        record = (record + 1) % kRecords;
    }
}
BENCHMARK(PreviewRecord)->Unit(benchmark::kMillisecond);

void PreviewRecordReadingStyle(benchmark::State& state)
{
    Fixture& f = Shared();
    int32_t record = 0;
    for (auto _ : state) {
        auto* style = new COutputStyleDoc;
        DocumentRef held(style);
        if (!style->OpenFile(f.layout.outputStylePath, kOpenReadOnly))
            state.SkipWithError("style not read");
        const BibliographyLayout layout = MakePreviewLayout(f.layout, *style, "Sans", 10);
        PaigeOutputSink sink(f.pane);
        if (!FormatPreviewRecord(f.doc, record, layout, *style, sink))
            state.SkipWithError("record not formatted");
        f.pane->Update();
        record = (record + 1) % kRecords;
    }
}
BENCHMARK(PreviewRecordReadingStyle)->Unit(benchmark::kMillisecond);

void CopyFormatted(benchmark::State& state)
{
    Fixture& f = Shared();
    const RecordSet& all = f.doc.GetAllRecords();
    for (auto _ : state) {
        SilentProgress progress(0, kRecords);
        ClipboardBlocks blocks;
        if (BuildFormattedRecordBlocks(f.doc, all, f.layout, f.style, progress, blocks) !=
            CopyOutcome::copied)
            state.SkipWithError("not copied");
        std::unique_ptr<wxDataObject> data(
            NewStyledOutputDataObject(blocks.rtf, wxString::FromUTF8(ValidUtf8(blocks.text))));
        benchmark::DoNotOptimize(data);
    }
}
BENCHMARK(CopyFormatted)->Unit(benchmark::kMillisecond);

} // namespace
