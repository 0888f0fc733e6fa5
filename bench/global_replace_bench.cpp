// Global Find/Replace over a generated database. N references (default 100,000; the first
// argument changes it) are added into a new database with every index kept; one in a thousand
// carries the keyword "Quokkaology". The database is opened as a document and the replace of
// "Quokkaology" by "Marsupialogy" runs over every field of every record through the global
// find and replace pass (timed). Prints the records per second (target: at least 50,000 when
// the text is rarely found) and checks the indexes afterwards: a keyword search finds the new
// word in exactly the changed records and the old one nowhere.

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/bench_fixture.h"
#include "bench/generated_database.h"
#include "bench/refgen/reference_generator.h"
#include "database/db_document.h"
#include "database/global_edit/global_edit_operations.h"
#include "database/search/run_search.h"
#include "database/search/search_parser.h"
#include "database/search/search_source.h"

namespace {

using namespace qx;
using bench::Clock;
using bench::Seconds;
namespace fs = std::filesystem;

constexpr int kPlantEvery = 1000;

void Fill(DBRecord& record, const bench::GeneratedReference& ref)
{
    std::vector<std::string> keywords = ref.keywords;
    if (ref.id % kPlantEvery == 0)
        keywords.push_back("Quokkaology");
    record.SetRecordIdText(std::to_string(ref.id));
    record.SetWorkform(static_cast<int16_t>(ref.type));
    record.SetField(1, CStyledString(bench::Join(ref.authors, "//")));
    record.SetField(4, CStyledString(ref.title));
    record.SetField(10, CStyledString(ref.container));
    record.SetField(20, CStyledString(ref.year));
    record.SetField(25, CStyledString(ref.abstract));
    record.SetField(45, CStyledString(bench::Join(keywords, "/")));
}

int32_t CountFound(DBDatabase& db, const std::string& expression)
{
    SearchExpressionError error(0);
    const SearchNodePtr root = ParseSearchExpressionText(
        expression, [&](const std::string& name) { return db.GroupExists(name); }, &error);
    if (!root)
        return -1;
    SearchSource source(db);
    RecordSet found;
    RunSearchExpression(*root, source, found);
    return found.Count();
}

} // namespace

int main(int argc, char** argv)
{
    const size_t n = argc > 1 ? std::strtoul(argv[1], nullptr, 10) : 100000;
    const bench::HeadlessProgram program("replace");
    const fs::path& folder = program.Folder();
    const fs::path path = folder / "refs.qdt";

    bench::ReferenceGenerator generator(20240611);
    const std::vector<bench::GeneratedReference> refs = generator.Generate(n);
    if (!bench::BuildGeneratedDatabase(path, refs, Fill))
        return 1;

    int status = 0;
    {
        DBDocument doc;
        if (!bench::OpenBenchDocument(doc, path))
            return 1;
        FindReplaceSettings settings;
        for (int f = 1; f <= kRecordFieldCount; ++f)
            settings.fields.Set(f);
        settings.options = {"Quokkaology", "Marsupialogy", false, true};
        const RecordSet all(doc.GetAllRecords());
        const auto start = Clock::now();
        GlobalFindReplaceOperation pass(&doc, &all, settings);
        pass.Run(false, 0);
        const double took = Seconds(start);
        const int32_t newWord = CountFound(doc.GetDatabase(), "key = marsupialogy");
        const int32_t oldWord = CountFound(doc.GetDatabase(), "key = quokkaology");
        std::printf("%zu records, %d changed, %d not changed\n", n, pass.GetChangedCount(),
                    pass.GetNotChangedCount());
        std::printf("find and replace: %8.2f s, %9.0f records/s (target 50,000 or more)\n", took,
                    static_cast<double>(n) / took);
        std::printf("keyword search afterwards: new word in %d records, old word in %d\n", newWord,
                    oldWord);
        if (newWord != pass.GetChangedCount() || oldWord != 0 ||
            pass.GetChangedCount() != static_cast<int32_t>(n / kPlantEvery))
            status = 1;
        doc.OnCloseDocument();
    }
    return status;
}
