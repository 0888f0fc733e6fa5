// A subject bibliography by keyword. N generated references (default 100,000; the first
// argument changes it), each with its keywords in field 45, are added into a new database,
// which is then opened as a document. Timed: the subject term index over all records (one term
// per keyword, in a temporary paged file), and the first preview page: the stream with every
// term chosen, written until the first 50 paragraphs (about one printed page of headings,
// counts, record IDs and entries) are out, from the stream's preparation on.
// Measured (release build, 100,000 records, 240 keyword terms, shared 8-core machine under
// load): index 11.4 s (290 s before terms were held in memory between writes), first page
// 0.23 s.

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/bench_fixture.h"
#include "bench/generated_database.h"
#include "bench/refgen/reference_generator.h"
#include "database/db_document.h"
#include "output/styled_output_sink.h"
#include "output/subject/subject_bibliography_stream.h"
#include "output/subject/subject_index.h"
#include "styles/output_style_doc.h"
#include "styles/templates/template_token_table.h"

namespace {

using namespace qx;
using bench::Clock;
using bench::Seconds;
namespace fs = std::filesystem;

void Fill(DBRecord& record, const bench::GeneratedReference& ref)
{
    record.SetRecordIdText(std::to_string(ref.id));
    record.SetWorkform(static_cast<int16_t>(ref.type));
    record.SetField(1, CStyledString(bench::Join(ref.authors, "//")));
    record.SetField(4, CStyledString(ref.title));
    record.SetField(10, CStyledString(ref.container));
    record.SetField(20, CStyledString(ref.year));
    record.SetField(45, CStyledString(bench::Join(ref.keywords, "\r\n")));
}

// Counts paragraph ends and stops caring after that.
struct ParagraphCounter : StyledOutputSink {
    void WriteRun(const char* text, int length) override
    {
        for (int i = 0; i < length; ++i)
            paragraphs += text[i] == kParagraphEndByte;
    }
    long paragraphs = 0;
};

} // namespace

int main(int argc, char** argv)
{
    const size_t n = argc > 1 ? std::strtoul(argv[1], nullptr, 10) : 100000;
    const bench::HeadlessProgram program("subject");
    const fs::path& folder = program.Folder();
    const fs::path path = folder / "refs.qdt";

    bench::ReferenceGenerator generator(20261215);
    if (!bench::BuildGeneratedDatabase(path, generator.Generate(n), Fill))
        return 1;

    COutputStyleDoc style;
    style.m_bAutoDelete = false;
    BibliographyEntryFormat entry;
    entry.templateText =
        CStyledString(TemplateTokenTable::StoredToken(TemplateCode::Author) + ". " +
                      TemplateTokenTable::StoredToken(TemplateCode::Title) + ".");
    style.StoreEntryFormat(kDefaultReferenceType, entry);

    double build = 0, firstPage = 0;
    int32_t terms = 0;
    long paragraphs = 0;
    {
        DBDocument doc;
        if (!bench::OpenBenchDocument(doc, path))
            return 1;
        SubjectFieldOptions options;
        options.fields.Set(46); // keywords
        auto start = Clock::now();
        std::unique_ptr<SubjectIndex> index = BuildSubjectIndex(doc, doc.GetAllRecords(), options);
        build = Seconds(start);
        if (!index) {
            std::fprintf(stderr, "the index was not built\n");
            return 1;
        }
        terms = index->GetTermCount();

        SubjectBibliographyOutput output;
        output.document = &doc;
        output.index = index.get();
        for (int32_t row = 0; row < terms; ++row)
            output.selectedTerms.Add(row);
        output.style = &style;
        output.layout.subject.termCounts = 1;
        output.layout.subject.recordIds = 1;
        // Timed from the stream's preparation (the reference-list order's sort index).
        start = Clock::now();
        ParagraphCounter sink;
        SubjectBibliographyStream stream(sink);
        if (!stream.Prepare(output) || !stream.Begin()) {
            std::fprintf(stderr, "the stream did not start\n");
            return 1;
        }
        while (sink.paragraphs < 50 && stream.WriteNext()) {
        }
        firstPage = Seconds(start);
        paragraphs = sink.paragraphs;
        stream.EndOutputRun();
        doc.OnCloseDocument();
    }
    std::printf("%zu records, %d keyword terms\n", n, terms);
    std::printf("subject index by keyword:          %8.3f s\n", build);
    std::printf("first page (%ld paragraphs):        %8.3f s\n", paragraphs, firstPage);
    return 0;
}
