// Pagination of formatted bibliographies into printed pages (the styled page sink), on a
// measuring context with a width table per font, as the program's own measures text.
//
//   Paginate10000     10,000 generated references formatted through the default output style
//                     and laid out into pages, all of them (the formatter's share is the format
//                     bench's figure). Target: under 0.5 s.
//   LayOutOnly10000   the same output recorded once and replayed into the page sink: the
//                     layout's own share.
//   FirstPage100000   the first page of a 100,000-entry list as the preview shows it: the
//                     sink and the entry stream prepared, then entries formatted until one
//                     page exists. Target: under 100 ms. (Records come from memory here; the
//                     list's cursor reads only the few records of one page.)
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "bench/refgen/reference_generator.h"
#include "database/record.h"
#include "output/citations/numbering_layout.h"
#include "output/composer_sink_adapter.h"
#include "output/print/styled_page_sink.h"
#include "styles/format/bibliography_formatter.h"
#include "styles/output_style_doc.h"

namespace {

using namespace qx;

constexpr uint64_t kSeed = 20261214;

// Widths from a table per font (Times-like proportions), as WxMeasureContext measures.
class TableContext : public DrawContext {
public:
    FontMetrics GetMetrics(const FontSpec& font) override
    {
        return {font.height * 115 / 100, font.height * 89 / 100, 0, font.height * 45 / 100};
    }
    std::int32_t GetTextWidth(const FontSpec& font, std::string_view text) override
    {
        const auto& widths = Table(font);
        std::int32_t width = 0;
        for (char c : text)
            width += widths[static_cast<unsigned char>(c)];
        return width;
    }
    void DrawText(const FontSpec&, std::int32_t, std::int32_t, std::string_view) override {}

private:
    const std::array<std::int32_t, 256>& Table(const FontSpec& font)
    {
        for (const auto& [spec, table] : m_tables) {
            if (spec == font)
                return table;
        }
        std::array<std::int32_t, 256> table{};
        for (int c = 0; c < 256; ++c)
            table[static_cast<size_t>(c)] = font.height * (35 + (c * 7) % 30) / 100;
        m_tables.emplace_back(font, table);
        return m_tables.back().second;
    }
    std::vector<std::pair<FontSpec, std::array<std::int32_t, 256>>> m_tables;
};

std::unique_ptr<DBRecord> RecordOf(const bench::GeneratedReference& ref)
{
    auto record = std::make_unique<DBRecord>();
    record->SetWorkform(static_cast<int16_t>(ref.type));
    record->SetRecordIdText(std::to_string(ref.id));
    const auto set = [&](int field, const std::string& text) {
        if (!text.empty())
            record->SetField(field, CStyledString(text));
    };
    set(1, bench::Join(ref.authors, "//"));
    set(4, ref.title);
    set(9, ref.container);
    set(19, ref.publisher);
    set(20, ref.year);
    set(22, ref.volume);
    set(25, ref.pages);
    return record;
}

const std::vector<std::unique_ptr<DBRecord>>& Records()
{
    static const auto records = [] {
        std::vector<std::unique_ptr<DBRecord>> out;
        bench::ReferenceGenerator generator(kSeed);
        for (const bench::GeneratedReference& ref : generator.Generate(10000))
            out.push_back(RecordOf(ref));
        return out;
    }();
    return records;
}

COutputStyleDoc& Style()
{
    static COutputStyleDoc* style = [] {
        auto* doc = new COutputStyleDoc;
        doc->m_bAutoDelete = false;
        doc->OnNewDocument();
        return doc;
    }();
    return *style;
}

// Formats `count` entries (the generated records over and over) into the page sink until it
// holds `pages` pages (0: all of them); answers the pages.
int Paginate(int count, int pages)
{
    TableContext context;
    StyledPageSink sink;
    BibliographyLayout layout;
    ApplyLayoutToOutput(sink, layout, count);
    sink.BeginPrinting(context, LetterPaper());
    ComposerSinkAdapter adapter(sink);
    BibliographyFormatter formatter(&Style());
    ApplyLayoutToFormatter(formatter, layout);
    formatter.SetOutputSink(&adapter);
    formatter.BeginOutput();
    const auto& records = Records();
    for (int i = 0; i < count && (pages == 0 || sink.GetPageCount() < pages); ++i)
        formatter.FormatRecord(*records[static_cast<size_t>(i) % records.size()]);
    if (pages == 0)
        formatter.EndOutput();
    const int laidOut = sink.GetPageCount();
    sink.EndPrinting();
    return laidOut;
}

// What the formatter wrote, piece by piece, for replaying into the page sink.
struct Recorder : StyledOutputSink {
    struct Piece {
        FontDescriptor font;
        ParagraphFormat paragraph;
        std::string text; // empty: EndBody
    };
    void WriteRun(const char* text, int length) override
    {
        pieces.push_back(
            {m_currentFont, m_currentParagraph, std::string(text, static_cast<size_t>(length))});
    }
    void EndBody() override { pieces.push_back({m_currentFont, m_currentParagraph, {}}); }
    std::vector<Piece> pieces;
};

const Recorder& Recorded()
{
    static const Recorder* recorded = [] {
        auto* recorder = new Recorder;
        ApplyLayoutToOutput(*recorder, BibliographyLayout(), 10000);
        ComposerSinkAdapter adapter(*recorder);
        BibliographyFormatter formatter(&Style());
        ApplyLayoutToFormatter(formatter, BibliographyLayout());
        formatter.SetOutputSink(&adapter);
        formatter.BeginOutput();
        for (const auto& record : Records())
            formatter.FormatRecord(*record);
        formatter.EndOutput();
        return recorder;
    }();
    return *recorded;
}

int Replay()
{
    TableContext context;
    StyledPageSink sink;
    sink.m_pageFormat = Recorded().m_pageFormat;
    sink.BeginPrinting(context, LetterPaper());
    sink.BeginOutput();
    for (const Recorder::Piece& piece : Recorded().pieces) {
        sink.m_currentFont = piece.font;
        sink.m_currentParagraph = piece.paragraph;
        if (piece.text.empty())
            sink.EndBody();
        else
            sink.WriteRun(piece.text.data(), static_cast<int>(piece.text.size()));
    }
    sink.EndOutput();
    const int pages = sink.GetPageCount();
    sink.EndPrinting();
    return pages;
}

double Least(const std::vector<double>& values)
{
    return *std::min_element(values.begin(), values.end());
}

template <int (*Run)()> void BM_Pages(benchmark::State& state)
{
    Records();
    Recorded();
    int pages = 0;
    for (auto _ : state)
        pages = Run();
    state.counters["pages"] = pages;
}

int PaginateAll()
{
    return Paginate(10000, 0);
}
int FirstPage()
{
    return Paginate(100000, 1);
}

BENCHMARK(BM_Pages<PaginateAll>)
    ->Name("Paginate10000")
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ComputeStatistics("min", Least);
BENCHMARK(BM_Pages<Replay>)
    ->Name("LayOutOnly10000")
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ComputeStatistics("min", Least);
BENCHMARK(BM_Pages<FirstPage>)
    ->Name("FirstPage100000")
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ComputeStatistics("min", Least);

} // namespace

BENCHMARK_MAIN();
