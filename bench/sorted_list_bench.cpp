// Sorted record lists and duplicate detection over 100,000 generated references held by a fake
// database over a real (compressed) key file: building a list by author, by title (a temporary
// list in a file of its own, as the database makes for an ad hoc order) and by date, then
// rebuilding the duplicate index and marking duplicates by size.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include "bench/refgen/reference_generator.h"
#include "database/index/duplicate_index.h"
#include "database/index/sorted_record_list.h"
#include "database/index/temp_file_sorted_record_list.h"
#include "database/record.h"
#include "foundation/files/file_services.h"
#include "tests/database/fake_sorted_list_database.h"

namespace {

using namespace qx;

// Records are numbered from 1 to this value, and the timed loops take it as the record count for
// their rate counters.
constexpr int kRecords = 100000;

// One filled database serves every benchmark in the run. The constructor reuses a single DBRecord
// and stores each generated reference under its running number.
struct BenchDatabase {
    BenchDatabase() : path(MakeTempFileName()), db(path)
    {
        // The fixed seed gives the same references on every run, so figures from different runs
        // compare the same data.
        bench::ReferenceGenerator generator(20261214, 3.0);
        DBRecord record;
        for (int n = 1; n <= kRecords; ++n) {
            const bench::GeneratedReference ref = generator.Next();
            std::string authors;
            // The separator goes only between names: two authors A and B become "A\rB", and a
            // single author has no separator.
            for (const std::string& author : ref.authors)
                authors += (authors.empty() ? "" : "\r") + author;
            // Without this, a field set for the previous reference could carry over into the next
            // one.
            record.DeleteContents();
            record.SetRecordIdText(std::to_string(n));
            record.SetField(1, CStyledString(authors));
            record.SetField(4, CStyledString(ref.title));
            record.SetField(9, CStyledString(ref.container));
            record.SetField(20, CStyledString(ref.year));
            record.SetField(40, CStyledString(ref.abstract));
            db.Put(record, n, static_cast<uint32_t>(n));
            duplicatesMade += ref.duplicateOf >= 0;
        }
    }
    ~BenchDatabase()
    {
        std::error_code ignored;
        std::filesystem::remove(path, ignored);
    }

    // Members are initialized in declaration order, and db is constructed from path, so path has
    // to stay declared first.
    std::filesystem::path path;
    test::FakeSortedListDatabase db;
    int duplicatesMade = 0;
};

// The database is built on the first call and then shared. Each benchmark calls this before its
// timing loop, so the filling is not timed. Since the state is shared, a benchmark that builds an
// index in it removes that index again.
BenchDatabase& Database()
{
    static BenchDatabase database;
    return database;
}

SortSpec SpecOf(std::initializer_list<uint8_t> codes)
{
    SortSpec spec;
    // The order of the codes is the order of the sort keys: {254, 253} sorts by title first and by
    // date among equal titles.
    for (uint8_t code : codes)
        spec.AddKey({code, 1});
    return spec;
}

// A sort index in the key file, filled from every record.
void BuildIndex(benchmark::State& state, const SortSpec& spec)
{
    BenchDatabase& bench = Database();
    for (auto _ : state) {
        SortedRecordList list;
        list.Attach(&bench.db.GetKeyFile(), &bench.db);
        // The sort order is set after attaching and before the first AddRecord, so every record
        // goes in under the same keys.
        list.Spec() = spec;
        DBRecord record;
        const RecordSet& all = bench.db.GetAllRecords();
        // Starting from -1 finds the first member, and a negative result ends the walk, so an
        // empty set runs no pass.
        for (int32_t n = all.NextMember(-1); n >= 0; n = all.NextMember(n)) {
            bench.db.ReadRecord(record, n);
            list.AddRecord(record);
        }
        // The flush stays inside the timed part, so the cost of writing the index out is counted
        // with building it.
        bench.db.FlushDatabase();
        // Reporting and clean-up are not timed. The header is read before RemoveAll, and the
        // removal lets the next iteration start without this one's entries in the shared key file.
        state.PauseTiming();
        state.counters["items"] = list.Header().itemCount;
        state.counters["height"] = list.Header().height;
        list.RemoveAll();
        state.ResumeTiming();
    }
    state.counters["records_per_s"] = benchmark::Counter(kRecords, benchmark::Counter::kIsRate);
}

// The part of every build spent reading and decoding the records.
void BM_ReadRecordsOnly(benchmark::State& state)
{
    BenchDatabase& bench = Database();
    for (auto _ : state) {
        DBRecord record;
        const RecordSet& all = bench.db.GetAllRecords();
        for (int32_t n = all.NextMember(-1); n >= 0; n = all.NextMember(n))
            bench.db.ReadRecord(record, n);
        // This keeps the compiler from treating the decoded record as unused.
        benchmark::DoNotOptimize(record);
    }
}

void BM_IndexByAuthorTitleDate(benchmark::State& state)
{
    BuildIndex(state, SpecOf({255, 254, 253}));
}
void BM_IndexByDate(benchmark::State& state)
{
    BuildIndex(state, SpecOf({253, 255, 254}));
}

void BM_TempListByTitle(benchmark::State& state)
{
    BenchDatabase& bench = Database();
    for (auto _ : state) {
        auto* list =
            new TempFileSortedRecordList(&bench.db, bench.db.GetAllRecords(), SpecOf({254, 253}));
        list->SetDeleteAtZero(true);
        // The raw pointer stays in use below, so holder has to live until the end of the
        // iteration. Its release there falls inside the timed part.
        SortedRecordListRef holder(list);
        list->Build();
        state.counters["items"] = list->Header().itemCount;
    }
    state.counters["records_per_s"] = benchmark::Counter(kRecords, benchmark::Counter::kIsRate);
}

void BM_FindDuplicates(benchmark::State& state)
{
    BenchDatabase& bench = Database();
    for (auto _ : state) {
        DuplicateIndex index;
        index.Bind(&bench.db);
        index.Options() = DuplicateOptions::Default();
        DuplicateIndexRebuild(index);
        RecordSet marked;
        index.MarkBySize(marked);
        // The counters put three numbers side by side: records in duplicate groups, records marked
        // by size, and duplicates the generator made. They are read before RemoveAll clears the
        // index.
        state.counters["in_groups"] = bench.db.GetDuplicatesSet().Count();
        state.counters["marked"] = marked.Count();
        state.counters["generated_dupes"] = bench.duplicatesMade;
        state.PauseTiming();
        index.RemoveAll();
        index.Bind(nullptr);
        state.ResumeTiming();
    }
}

// The check on save: one key build and one seek per record, over the rebuilt index.
void BM_HasDuplicate(benchmark::State& state)
{
    BenchDatabase& bench = Database();
    // The index is built once, ahead of the loop, so only the lookups are timed.
    DuplicateIndex index;
    index.Bind(&bench.db);
    index.Options() = DuplicateOptions::Default();
    DuplicateIndexRebuild(index);
    DBRecord record;
    int64_t found = 0;
    for (auto _ : state) {
        const RecordSet& all = bench.db.GetAllRecords();
        for (int32_t n = all.NextMember(-1); n >= 0; n = all.NextMember(n)) {
            // Reading the record is left out of the time, so that the figure covers HasDuplicate
            // alone.
            state.PauseTiming();
            bench.db.ReadRecord(record, n);
            state.ResumeTiming();
            found += index.HasDuplicate(record);
        }
    }
    // found adds up over all iterations, so dividing by their number gives the count for one pass.
    state.counters["found"] = static_cast<double>(found) / static_cast<double>(state.iterations());
    state.counters["checks_per_s"] =
        benchmark::Counter(static_cast<double>(kRecords) * static_cast<double>(state.iterations()),
                           benchmark::Counter::kIsRate);
    index.RemoveAll();
    index.Bind(nullptr);
}

BENCHMARK(BM_ReadRecordsOnly)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_IndexByAuthorTitleDate)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_IndexByDate)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_TempListByTitle)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_FindDuplicates)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_HasDuplicate)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

// This defines main, so it has to stand outside the unnamed namespace.
BENCHMARK_MAIN();
