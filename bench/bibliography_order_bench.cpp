// The first page of a database's bibliography in the shipped APA style, whose order (author,
// date, title) files entries by the names as printed and is sorted for each output run. N
// generated references (default 100,000; the first argument changes it) are added into a new
// database, which is then opened as a document. Timed from the stream's Begin until the first
// 50 paragraphs (about one printed page) are out: for every record (the sort reads each once),
// and for a marked set of 1,000; beside it, the same page in the record-ID order, which walks
// the database's kept index and sorts nothing.
// Measured (release build, 100,000 records, shared 8-core machine under load): every record
// 3.8 s in APA order (the sort about 1.5 s of it; the rest, as in record-ID order, is the
// pass that gives works of one author and year their letters), 1,000 records 0.06 s, every
// record by record ID 2.3 s.

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "bench/bench_fixture.h"
#include "bench/generated_database.h"
#include "bench/refgen/reference_generator.h"
#include "database/db_document.h"
#include "output/bibliography/record_list_output.h"
#include "output/styled_output_sink.h"
#include "styles/output_style_doc.h"

namespace {

using namespace qx;
using bench::Clock;
using bench::Seconds;
namespace fs = std::filesystem;

// Counts paragraph ends and stops caring after that.
struct ParagraphCounter : StyledOutputSink {
    void WriteRun(const char* text, int length) override
    {
        for (int i = 0; i < length; ++i)
            paragraphs += text[i] == kParagraphEndByte;
    }
    long paragraphs = 0;
};

// Seconds from Begin to the 50th paragraph; negative when the stream did not start.
double FirstPage(DBDocument& doc, COutputStyleDoc& style, const RecordSet& records, int order)
{
    BibliographyOutput output;
    output.document = &doc;
    output.records = records;
    output.style = &style;
    output.layout.referenceList = style.Style().referenceListSettings;
    output.layout.referenceList.order = order;
    ParagraphCounter sink;
    BibliographyEntryStream stream(output, sink);
    const auto start = Clock::now();
    if (!stream.Begin())
        return -1;
    while (sink.paragraphs < 50 && stream.WriteNext()) {
    }
    const double seconds = Seconds(start);
    stream.EndOutputRun();
    return seconds;
}

} // namespace

int main(int argc, char** argv)
{
    const size_t n = argc > 1 ? std::strtoul(argv[1], nullptr, 10) : 100000;
    const bench::HeadlessProgram program("bibliography-order");
    const fs::path path = program.Folder() / "refs.qdt";
    bench::ReferenceGenerator generator(20261218);
    if (!bench::BuildGeneratedDatabase(path, generator.Generate(n)))
        return 1;

    COutputStyleDoc style;
    style.m_bAutoDelete = false;
    if (!style.OpenFile(fs::path(QX_SHIPPED_STYLES_DIR) / "APA-7.qos", kOpenReadOnly)) {
        std::fprintf(stderr, "the shipped style cannot be read\n");
        return 1;
    }
    DBDocument doc;
    if (!bench::OpenBenchDocument(doc, path))
        return 1;
    const RecordSet& all = doc.GetAllRecords();
    RecordSet marked;
    for (int32_t number = all.NextMember(-1); number >= 0 && marked.Count() < 1000;
         number = all.NextMember(number + 97))
        marked.Add(number);
    const int styleOrder = style.Style().referenceListSettings.order;
    const double whole = FirstPage(doc, style, all, styleOrder);
    const double part = FirstPage(doc, style, marked, styleOrder);
    const double byId = FirstPage(doc, style, all, 0);
    doc.OnCloseDocument();
    if (whole < 0 || part < 0 || byId < 0) {
        std::fprintf(stderr, "a stream did not start\n");
        return 1;
    }
    std::printf("%zu records, APA-7\n", n);
    std::printf("first page, every record, APA order:   %8.3f s\n", whole);
    std::printf("first page, %d records, APA order:   %8.3f s\n", marked.Count(), part);
    std::printf("first page, every record, record ID:   %8.3f s\n", byId);
    return 0;
}
