// Copy Marked Records against adding the same records. N generated references (default 100,000;
// the first argument changes it) are added into a new database with every index kept, which is
// then closed (timed: the baseline). The database is opened as a document, every record is
// marked, and the marked records are copied into a new database through the document's copy
// (each record opened through the record-window template, given to the target and saved as a
// new record there), the target closed at the end (timed). Prints both times and their ratio;
// the target is 1.5 or less. Measured (release build, 100,000 records, shared 8-core machine
// under load): add and close 13.6-14.2 s, copy 11.8-13.5 s, ratio 0.83-0.99; 10,000 records:
// 1.28 s against 0.91 s.

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/bench_fixture.h"
#include "bench/generated_database.h"
#include "bench/refgen/reference_generator.h"
#include "database/db_document.h"

namespace {

using namespace qx;
using bench::Clock;
using bench::Seconds;
namespace fs = std::filesystem;

} // namespace

int main(int argc, char** argv)
{
    const size_t n = argc > 1 ? std::strtoul(argv[1], nullptr, 10) : 100000;
    const bench::HeadlessProgram program("copy");
    const fs::path& folder = program.Folder();
    const fs::path source = folder / "source.qdt";
    const fs::path target = folder / "copy.qdt";

    bench::ReferenceGenerator generator(20240611);
    const std::vector<bench::GeneratedReference> refs = generator.Generate(n);

    auto start = Clock::now();
    if (!bench::BuildGeneratedDatabase(source, refs))
        return 1;
    const double add = Seconds(start);

    bool copied = false;
    double copy = 0;
    {
        DBDocument doc;
        if (!bench::OpenBenchDocument(doc, source))
            return 1;
        doc.Records().ClearMarkedSet();
        doc.Records().ExchangeMarkedSet(); // every record marked
        start = Clock::now();
        copied =
            doc.Records().CopyMarkedRecordsTo(target); // the target closes when the copy lets it go
        copy = Seconds(start);
        doc.OnCloseDocument();
    }
    std::error_code ec;
    const auto sourceBytes = fs::file_size(source, ec);
    const auto targetBytes = fs::file_size(target, ec);
    std::printf("%zu records\n", n);
    std::printf("add into a new database and close: %8.2f s\n", add);
    std::printf("copy marked into a new database:   %8.2f s  (%s)\n", copy,
                copied ? "complete" : "FAILED");
    std::printf("ratio copy / add:                  %8.2f  (target 1.5 or less)\n", copy / add);
    std::printf("data files: source %.1f MB, copy %.1f MB\n", sourceBytes / 1e6, targetBytes / 1e6);
    return copied ? 0 : 1;
}
