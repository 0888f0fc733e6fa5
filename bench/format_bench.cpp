// Formatting 10,000 generated references as bibliography entries through the default output
// style (a new style: the "<Default>" template with its default field formats, the default
// layout) with the BibliographyFormatter into a plain text file and into an RTF file, both in
// memory. Target: under 0.2 s per 10,000 entries on one core.
//
// Field mapping of a generated reference: authors 1 (joined by "//"), editors 16, title 4,
// journal or book title 9 (the default template has no journal token), place 18, publisher
// 19, month and year 20, volume 22, issue 24, pages 25, keywords 45.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "bench/refgen/reference_generator.h"
#include "database/record.h"
#include "output/composer_sink_adapter.h"
#include "output/rtf_output_writer.h"
#include "output/text_output_writer.h"
#include "platform/file.h"
#include "styles/format/bibliography_formatter.h"
#include "styles/output_style_doc.h"

namespace {

using namespace qx;

constexpr size_t kRecordCount = 10000;
constexpr uint64_t kSeed = 20261214;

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
    set(16, bench::Join(ref.editors, "//"));
    set(4, ref.title);
    set(9, ref.container);
    set(18, ref.place);
    set(19, ref.publisher);
    set(20, ref.month.empty() ? ref.year : ref.month + " " + ref.year);
    set(22, ref.volume);
    set(24, ref.issue);
    set(25, ref.pages);
    set(45, bench::Join(ref.keywords, "//"));
    return record;
}

const std::vector<std::unique_ptr<DBRecord>>& Records()
{
    static const auto records = [] {
        std::vector<std::unique_ptr<DBRecord>> out;
        bench::ReferenceGenerator generator(kSeed);
        for (const bench::GeneratedReference& ref : generator.Generate(kRecordCount))
            out.push_back(RecordOf(ref));
        return out;
    }();
    return records;
}

// Formats every record into the writer with a new style's "<Default>" definition and the
// default layout; answers the bytes written (and, when asked, the text).
size_t FormatAll(FileOutputWriter& writer, std::string* output = nullptr)
{
    COutputStyleDoc style;
    style.m_bAutoDelete = false;
    style.OnNewDocument();
    CMemFile file;
    writer.AttachFile(&file);
    ComposerSinkAdapter adapter(writer);
    {
        BibliographyFormatter formatter(&style);
        ApplyLayoutToFormatter(formatter, BibliographyLayout());
        formatter.SetOutputSink(&adapter);
        formatter.BeginOutput();
        for (const auto& record : Records())
            formatter.FormatRecord(*record);
        formatter.EndOutput();
    }
    if (output)
        output->assign(file.Bytes().begin(), file.Bytes().end());
    return file.Bytes().size();
}

template <class Writer> void BM_Format(benchmark::State& state)
{
    Records();
    size_t bytes = 0;
    for (auto _ : state) {
        Writer writer;
        bytes = FormatAll(writer);
    }
    state.counters["entries"] = static_cast<double>(kRecordCount);
    state.counters["bytes"] = static_cast<double>(bytes);
}

// On a shared machine the least of the repetitions is the figure closest to one free core.
double Least(const std::vector<double>& values)
{
    return *std::min_element(values.begin(), values.end());
}

BENCHMARK(BM_Format<TextOutputWriter>)
    ->Name("FormatText")
    ->Unit(benchmark::kMillisecond)
    ->MinTime(1.0)
    ->Repetitions(5)
    ->ComputeStatistics("min", Least);
BENCHMARK(BM_Format<RtfOutputWriter>)
    ->Name("FormatRtf")
    ->Unit(benchmark::kMillisecond)
    ->MinTime(1.0)
    ->Repetitions(5)
    ->ComputeStatistics("min", Least);

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // What is being formatted: the first entries of the text output.
    TextOutputWriter writer;
    std::string text;
    FormatAll(writer, &text);
    size_t end = 0;
    for (int line = 0; line < 4 && end != std::string::npos; ++line)
        end = text.find('\n', end + 1);
    std::printf("First entries:\n%s\n", text.substr(0, end).c_str());
    return 0;
}
