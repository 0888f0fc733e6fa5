// The word-processor link's whole citation run: 2,000 in-text citations (one to three cited
// records each, 1,000 records cited in all) formatted together with their 1,000-entry
// reference list, written as plain text into a temporary file. Author/date: sorted by author,
// date and title in the temporary sort tree, alike citations lettered; numbered: numbers in
// order of first citation, grouped numbers sorted and joined into ranges. Records are read
// from a real database of generated references. Target: under 0.2 s per run on one core.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/refgen/reference_generator.h"
#include "database/db_database.h"
#include "database/db_open_command.h"
#include "foundation/files/file_services.h"
#include "output/citations/reference_list_writer.h"
#include "styles/output_style_doc.h"
#include "tests/styles/stored_template.h"

namespace {

using namespace qx;

// Times the formatting of a whole document's citations together with its reference list, in an
// author/date and a numbered style. A database of generated references is built once, on first
// use, and shared by the runs. RunOnce makes the citation list from it, hands list, layout and
// style to GenerateCitationsAndReferenceList, and removes the text file that call leaves behind.
// After the benchmarks main does one more run per style, keeping a sample of the output to print.
constexpr int kRecords = 1000;
constexpr int kCitations = 2000;
constexpr uint64_t kSeed = 20261214;

struct BenchDatabase {
    BenchDatabase() : folder(MakeTempFileName())
    {
        // The temporary name is cleared first, so that a directory can be created under it.
        std::filesystem::remove(folder);
        std::filesystem::create_directory(folder);
        database.SetPath(folder / "refs.qdt");
        CFileException error;
        if (!OpenDatabase(database,
                          CFile::modeCreate | CFile::modeReadWrite | CFile::shareExclusive, &error))
            throw std::runtime_error(error.GetErrorMessage());
        bench::ReferenceGenerator generator(kSeed, 3.0);
        for (int n = 0; n < kRecords; ++n) {
            const bench::GeneratedReference ref = generator.Next();
            // Joins the authors with a carriage return between them and none at the ends: "A" and
            // "B" become "A\rB".
            std::string authors;
            for (const std::string& author : ref.authors)
                authors += (authors.empty() ? "" : "\r") + author;
            DBRecord record;
            record.SetRecordIdText(std::to_string(ref.id));
            record.SetField(1, CStyledString(authors));
            record.SetField(4, CStyledString(ref.title));
            record.SetField(10, CStyledString(ref.container));
            record.SetField(20, CStyledString(ref.year));
            record.SetField(22, CStyledString(ref.volume));
            record.SetField(25, CStyledString(ref.pages));
            // Numbers are kept in the order the records are added, so numbers[k] belongs to the
            // k-th generated reference; MakeCitations relies on this to walk the records in order.
            const int32_t number = database.NextFreeRecordNumber();
            database.AddRecord(record, number);
            numbers.push_back(number);
        }
        database.FlushHeader();
    }
    ~BenchDatabase()
    {
        database.Abort(); // nothing to keep; the page writers may be gone at exit
        // The error_code overload reports failure without throwing, which matters because an
        // exception leaving a destructor ends the program.
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }

    // Declared first because members are initialized in this order, and the constructor body
    // builds the database path from it.
    std::filesystem::path folder;
    DBDatabase database;
    std::vector<int32_t> numbers;
};

BenchDatabase& Database()
{
    static BenchDatabase database;
    return database;
}

// 2,000 citations of one to three entries: every record once in record order, then the rest
// drawn at random.
CitationList MakeCitations()
{
    BenchDatabase& db = Database();
    // Restarting from the same seed gives the same citations on each call, so repetitions time
    // equal work.
    bench::SplitMixXoshiro rng(kSeed);
    CitationList list;
    size_t next = 0;
    for (int c = 0; c < kCitations; ++c) {
        const int size = rng.Between(1, 3);
        for (int e = 0; e < size; ++e) {
            // Takes the records in order until all 1,000 are used, then draws at random. A
            // citation has at least one entry, so 2,000 citations always reach every record; at
            // about two entries each, the ordered part ends after some 500 citations.
            const int32_t number = next < db.numbers.size()
                                       ? db.numbers[next++]
                                       : db.numbers[rng.Below(db.numbers.size())];
            // The list is flat, and the last argument shows where a citation starts: three entries
            // cited together pass false, true, true.
            list.emplace_back(&db.database, number, 0, e > 0);
        }
    }
    return list;
}

void MakeStyle(COutputStyleDoc& style, bool numbered)
{
    // The callers keep the style as a local variable, so it must not be deleted automatically.
    style.m_bAutoDelete = false;
    style.OnNewDocument();
    CitationFormat format;
    // A reference into the style, so changes to inText take effect at once, while format is a
    // local copy that counts only once it is stored at the end.
    InTextCitationSettings& inText = style.Style().inTextSettings;
    if (numbered) {
        format.templateText = CStyledString(test::StoredTemplate("{N}"));
        inText.leftDelimiter = CStyledString("[");
        inText.rightDelimiter = CStyledString("]");
        inText.citationSeparator = CStyledString(",");
    } else {
        format.templateText = CStyledString(test::StoredTemplate("{A}, {253}"));
        inText.citationSeparator = CStyledString("; ");
        // The same name order, separator and abbreviation go into each author sheet, so it makes
        // no difference which sheet a citation uses.
        for (auto& sheet : format.authors) {
            sheet.names.firstNameOrder = 3;
            sheet.names.otherNameOrder = 3;
            sheet.separators.twoAuthorSeparator = CStyledString(" & ");
            sheet.authorList.abbreviation.abbreviate = 1;
            sheet.authorList.abbreviation.threshold = 3;
            sheet.authorList.abbreviation.text = CStyledString(" et al.");
        }
        for (auto& date : format.dates)
            date.yearFormat = 0;
    }
    style.StoreFirstCitationFormat(kDefaultReferenceType, format);
}

struct RunResult {
    std::vector<std::string> citations;
    std::string list;
};

RunResult RunOnce(COutputStyleDoc& style, int32_t order, bool keep)
{
    CitationRunServices services;
    // Answers any style name with the one style under test, so no style file is looked up or read
    // during the run.
    services.openOutputStyle = [&](const std::string&) { return DocumentRef(&style); };
    CitationLayout layout;
    layout.bibliography.referenceList.order = order;
    // The list is built anew on each call, so making it is part of the measured time.
    CitationList list = MakeCitations();
    CStyledStringArray citations;
    std::string path;
    GenerateCitationsAndReferenceList(list, layout, kReferenceListText, citations, path, services);
    RunResult result;
    if (keep) {
        // Stops at four non-empty citations; empty ones are passed over without counting.
        for (int i = 0; i < citations.GetSize() && result.citations.size() < 4; ++i)
            if (!citations[i].IsEmpty())
                result.citations.push_back(citations[i].GetText());
        std::FILE* file = std::fopen(path.c_str(), "rb");
        // The buffer starts zeroed and at most 399 of its 400 bytes are read, so it stays
        // terminated whatever the file's length. If the file can't be opened, the sample is an
        // empty string.
        char buffer[400] = {};
        if (file) {
            std::fread(buffer, 1, sizeof buffer - 1, file);
            std::fclose(file);
        }
        result.list = buffer;
    }
    std::filesystem::remove(path);
    return result;
}

void BM_Citations(benchmark::State& state, bool numbered, int32_t order)
{
    // Builds the database before the loop, so adding its records isn't timed.
    Database();
    COutputStyleDoc style;
    MakeStyle(style, numbered);
    for (auto _ : state)
        RunOnce(style, order, false);
    state.counters["citations"] = kCitations;
    state.counters["records"] = kRecords;
}

// The fastest repetition is the one least disturbed by other work on the machine. The values must
// not be empty, since the result of min_element is dereferenced.
double Least(const std::vector<double>& values)
{
    return *std::min_element(values.begin(), values.end());
}

BENCHMARK_CAPTURE(BM_Citations, AuthorDateSorted, false, 2)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ComputeStatistics("min", Least);
BENCHMARK_CAPTURE(BM_Citations, NumberedFirstCited, true, 0)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ComputeStatistics("min", Least);

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    // A mistyped option ends the program here, before the database is built.
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // What is being formatted: the first citations and the start of the list.
    for (const bool numbered : {false, true}) {
        COutputStyleDoc style;
        MakeStyle(style, numbered);
        // The orders 0 and 2 repeat those in the benchmark registrations above, so the printed
        // sample shows what was timed; change them together.
        const RunResult result = RunOnce(style, numbered ? 0 : 2, true);
        for (const std::string& citation : result.citations)
            std::printf("%s\n", citation.c_str());
        std::printf("%s\n", result.list.c_str());
    }
    return 0;
}
