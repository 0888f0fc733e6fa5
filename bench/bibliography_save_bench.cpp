// Saving bibliographies as RTF in each shipped output style.
//
//   SaveRtf/<style>   10,000 generated references (articles, books, chapters, theses,
//                     reports, web pages) formatted by the shipped style and written by the RTF
//                     writer into a file that replaces its target at the end, as a save does.
//                     Target: under 0.2 s each.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "bench/refgen/reference_generator.h"
#include "database/record.h"
#include "output/citations/numbering_layout.h"
#include "output/composer_sink_adapter.h"
#include "output/rtf_output_writer.h"
#include "styles/format/bibliography_formatter.h"
#include "styles/output_style_doc.h"

namespace {

using namespace qx;

// Times the writing of a complete reference list as RTF, once for each style index it is given. A
// fixed seed yields one set of records, built on first request and shared by the style runs, so
// the runs differ only in the style. Within an iteration the formatter sends its text through the
// adapter into the writer; the layout goes to the writer and the formatter, and the sink is
// attached, before BeginOutput. The target file is measured and removed once the timed loop is
// over.
constexpr uint64_t kSeed = 20261215;
const char* const kStyles[] = {"APA-7", "Vancouver", "Chicago-Author-Date", "Harvard", "IEEE"};

// The workform and fields the shipped styles read (resources/styles/README.md).
std::unique_ptr<DBRecord> RecordOf(const bench::GeneratedReference& ref)
{
    auto record = std::make_unique<DBRecord>();
    using bench::RefType;
    // A type not named here ends up as 19, so a type added to the generator would be saved under
    // that workform without notice.
    const int16_t workform = ref.type == RefType::Article   ? 0
                             : ref.type == RefType::Book    ? 1
                             : ref.type == RefType::Chapter ? 6
                             : ref.type == RefType::Thesis  ? 9
                             : ref.type == RefType::Report  ? 12
                                                            : 19;
    record->SetWorkform(workform);
    record->SetRecordIdText(std::to_string(ref.id));
    // Empty text leaves the field unset instead of storing an empty string in it.
    const auto set = [&](int field, const std::string& text) {
        if (!text.empty())
            record->SetField(field, CStyledString(text));
    };
    set(1, bench::Join(ref.authors, "//"));
    set(7, bench::Join(ref.editors, "//"));
    set(4, ref.title);
    set(ref.type == RefType::Article ? 10 : 9, ref.container);
    set(18, ref.place);
    set(19, ref.publisher);
    set(20, ref.year);
    set(22, ref.volume);
    set(24, ref.issue);
    set(25, ref.pages);
    set(38, ref.doi.empty() ? ref.url : "https://doi.org/" + ref.doi);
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

void BM_SaveRtf(benchmark::State& state)
{
    const std::string name = kStyles[state.range(0)];
    COutputStyleDoc style;
    // The style is a local object, so automatic deletion is switched off; deleting it through the
    // document code would free stack memory.
    style.m_bAutoDelete = false;
    if (!style.OpenFile(std::filesystem::path(QX_SHIPPED_STYLES_DIR) / (name + ".qos"),
                        kOpenReadOnly)) {
        state.SkipWithError("the shipped style cannot be read");
        return;
    }
    state.SetLabel(name);
    const std::filesystem::path target =
        std::filesystem::temp_directory_path() / ("qx_bench_" + name + ".rtf");
    BibliographyLayout layout;
    layout.referenceList = style.Style().referenceListSettings;
    // Builds the shared records before the timed loop; otherwise the first style to run would also
    // pay for generating them.
    Records();
    for (auto _ : state) {
        // The adapter refers to the writer and the formatter to the adapter, so this order of
        // declaration destroys each user before the object it uses.
        RtfOutputWriter writer;
        writer.CreateOutputFile(target);
        ApplyLayoutToOutput(writer, layout, 10000);
        ComposerSinkAdapter adapter(writer);
        BibliographyFormatter formatter(&style);
        ApplyLayoutToFormatter(formatter, layout);
        formatter.SetOutputSink(&adapter);
        formatter.BeginOutput();
        for (const auto& record : Records())
            formatter.FormatRecord(*record);
        formatter.EndOutput();
    }
    // The last iteration's writer is already destroyed here, so this is the size of the finished
    // file.
    state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(target));
    std::filesystem::remove(target);
}
// DenseRange includes both ends: 0 to 4 are the five entries of kStyles, and a sixth style needs
// the upper bound raised to 5.
BENCHMARK(BM_SaveRtf)->DenseRange(0, 4)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

BENCHMARK_MAIN();
