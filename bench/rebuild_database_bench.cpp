// Rebuild Database against adding the same records. N generated references (default 100,000;
// the first argument changes it) are added into a new database with every index kept, which is
// then closed (timed: the baseline). The database is then rebuilt into a new file through the
// rebuild's copy: read record by record from the data file alone, each record stored under its
// own number with every index built as it arrives, the groups copied, the new database closed
// (timed). Prints both times and their ratio (target: 1.5 or less).

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "bench/bench_fixture.h"
#include "bench/generated_database.h"
#include "bench/refgen/reference_generator.h"
#include "database/db_document.h"
#include "exchange/convert/database_rebuild.h"
#include "resources/strings_conversion.h"

namespace {

using namespace qx;
using bench::Clock;
using bench::Seconds;
namespace fs = std::filesystem;

// Names the target and counts the records of the shown copy.
struct BenchSteps : RebuildSteps {
    explicit BenchSteps(fs::path to) : target(std::move(to)) {}
    std::optional<fs::path> ChooseTarget(const fs::path&, const std::string&) override
    {
        return target;
    }
    bool ChooseWorkformRemap(WorkformRemapMap&) override { return true; }
    bool ShowDocument(DBDocument& document) override
    {
        copied = document.GetAllRecords().Count();
        return true;
    }
    fs::path target;
    int32_t copied = -1;
};

} // namespace

int main(int argc, char** argv)
{
    const size_t n = argc > 1 ? std::strtoul(argv[1], nullptr, 10) : 100000;
    const bench::HeadlessProgram program("rebuild");
    const fs::path& folder = program.Folder();
    const fs::path source = folder / "source.qdt";
    const fs::path target = folder / "rebuilt.qdt";

    bench::ReferenceGenerator generator(20240611);
    const std::vector<bench::GeneratedReference> refs = generator.Generate(n);

    auto start = Clock::now();
    if (!bench::BuildGeneratedDatabase(source, refs))
        return 1;
    const double add = Seconds(start);

    BenchSteps steps(target);
    start = Clock::now();
    // The document closes when the rebuild lets it go (no window holds it here).
    RebuildDatabase(source, IDS_REBUILDING_DATABASE, false, steps);
    const double rebuild = Seconds(start);

    std::error_code ec;
    const auto sourceBytes = fs::file_size(source, ec);
    const auto targetBytes = fs::file_size(target, ec);
    const bool complete =
        steps.copied == static_cast<int32_t>(n) && program.Prompts().Shown().empty();
    std::printf("%zu records\n", n);
    std::printf("add into a new database and close: %8.2f s\n", add);
    std::printf("rebuild into a new database:       %8.2f s  (%d records, %s)\n", rebuild,
                steps.copied, complete ? "complete" : "FAILED");
    std::printf("ratio rebuild / add:               %8.2f  (target 1.5 or less)\n", rebuild / add);
    std::printf("data files: source %.1f MB, rebuilt %.1f MB\n", sourceBytes / 1e6,
                targetBytes / 1e6);
    return complete ? 0 : 1;
}
