// Delimited export and import: N generated references (default 100,000; the first argument
// changes it) are stored in a new database and marked; the marked records are exported with
// the Comma and the Tab preset (timed), and each file is imported into a new database as the
// Import File window does (timed, commit included). Target: under 5 s each. Prints seconds and
// records per second. With QX_BENCH_KEEP_INPUT=<folder> the exported files are kept there as
// comma.txt and tab.txt for bench/peers/import_peer.py.

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/bench_fixture.h"
#include "bench/refgen/reference_generator.h"
#include "database/db_document.h"
#include "database/fields/workform_list.h"
#include "database/record.h"
#include "exchange/delimited/delimited_export.h"
#include "exchange/delimited/delimited_import.h"
#include "exchange/import/application_services.h"
#include "exchange/import/record_importer.h"

namespace {

using namespace qx;
using bench::Clock;
using bench::CpuSeconds;
using bench::Seconds;
namespace fs = std::filesystem;

std::unique_ptr<DBDocument> OpenNew(const fs::path& path)
{
    auto doc = std::make_unique<DBDocument>();
    // The unique_ptr owns the document. With auto-delete on, as MFC documents have it by default,
    // OnCloseDocument would delete the object and the pointer would then delete it a second time.
    doc->m_bAutoDelete = false;
    if (!doc->OpenFile(path, kOpenCreateIfMissing))
        return nullptr;
    doc->SetPathName(path, false);
    return doc;
}

// Stores the references through the importer: it is attached to the document before the first Add,
// each Add fills one record in the callback, and Finish ends the run.
void Fill(DBDocument& doc, const std::vector<bench::GeneratedReference>& refs)
{
    DefaultApplicationServices services;
    RecordImporter importer(services);
    importer.Attach(&doc);
    importer.SetOptions(false, true);
    for (const auto& ref : refs)
        importer.Add([&](DBRecord& record) {
            record.SetWorkform(0);
            std::string authors;
            // A separator goes in only once some text is there: authors A, B and C become A\rB\rC,
            // and a reference without authors gives an empty text.
            for (const auto& author : ref.authors)
                authors += (authors.empty() ? "" : "\r") + author;
            record.SetField(1, CStyledString(authors));
            record.SetField(4, CStyledString(ref.title));
            record.SetField(9, CStyledString(ref.container));
            record.SetField(20, CStyledString(ref.year));
            record.SetField(22, CStyledString(ref.volume));
            record.SetField(25, CStyledString(ref.pages));
            record.SetField(38, CStyledString(ref.abstract));
        });
    importer.Finish();
}

} // namespace

int main(int argc, char** argv)
{
    // An argument that is no number is read as 0 by strtoul; it does not fall back to 100,000.
    const size_t n = argc > 1 ? std::strtoul(argv[1], nullptr, 10) : 100000;
    const bench::HeadlessProgram program("delimited");
    const fs::path& folder = program.Folder();

    bool ok = true;
    // The position here ties the two loops together: 0 is Comma with export0.txt, target0.qdt and
    // exportSeconds[0], 1 is Tab with the same names ending in 1.
    const DelimitedFormatType types[] = {DelimitedFormatType::Comma, DelimitedFormatType::Tab};
    double exportSeconds[2] = {};
    {
        // The fixed seed gives the same references on each run, so figures of two runs can be
        // compared.
        bench::ReferenceGenerator generator(20240611);
        const auto source = OpenNew(folder / "source.qdt");
        if (!source)
            return 1;
        Fill(*source, generator.Generate(n));
        for (int i = 0; i < 2; ++i) {
            const auto start = Clock::now();
            // The call stands left of "&& ok" so that the second export runs, and gets its time,
            // even when the first failed.
            ok = ExportMarkedRecords(*source, folder / ("export" + std::to_string(i) + ".txt"),
                                     DelimitedPreset(types[i]), {}, TheWorkformList()) &&
                 ok;
            exportSeconds[i] = Seconds(start);
        }
        source->OnCloseDocument();
    }
    if (const char* keep = std::getenv("QX_BENCH_KEEP_INPUT"); keep && *keep) {
        fs::create_directories(keep);
        fs::copy_file(folder / "export0.txt", fs::path(keep) / "comma.txt",
                      fs::copy_options::overwrite_existing);
        fs::copy_file(folder / "export1.txt", fs::path(keep) / "tab.txt",
                      fs::copy_options::overwrite_existing);
    }
    std::printf("%zu records\n", n);
    for (int i = 0; i < 2; ++i) {
        const fs::path file = folder / ("export" + std::to_string(i) + ".txt");
        const fs::path database = folder / ("target" + std::to_string(i) + ".qdt");
        const auto target = OpenNew(database);
        // The new database is already open here, so making it is not counted; the readings below
        // are taken before OnCloseDocument, so closing is left out too.
        const auto start = Clock::now();
        const double cpuStart = CpuSeconds();
        const double mainStart = bench::ThreadCpuSeconds();
        const DelimitedImportResult result =
            ImportDelimitedFile(*target, file, DelimitedPreset(types[i]), {}, file);
        const double importSeconds = Seconds(start);
        const double importCpuSeconds = CpuSeconds() - cpuStart;
        const double importMainSeconds = bench::ThreadCpuSeconds() - mainStart;
        target->OnCloseDocument();
        // A short import fails the run too: 99,999 of 100,000 records makes ok false.
        ok = ok && result.ranToEnd && static_cast<size_t>(result.counts.imported) == n;
        // The export rate divides n, the import rate the number really imported: 100,000 records
        // in 4 s print as 25,000 records/s. A megabyte is 1,000,000 bytes here.
        std::printf("%-16s file %6.1f MB  export %6.2f s (%8.0f records/s)  import %6.2f s "
                    "(%8.0f records/s, %d imported, %.2f s processor, %.2f s main thread)  target "
                    "under 5 s each\n",
                    kDelimitedFormatTypeNames[static_cast<int>(types[i])],
                    fs::file_size(file) / 1e6, exportSeconds[i], n / exportSeconds[i],
                    importSeconds, result.counts.imported / importSeconds, result.counts.imported,
                    importCpuSeconds, importMainSeconds);
    }
    // The exit code tells of failed or incomplete runs; missing the 5 s target does not change it.
    return ok ? 0 : 1;
}
