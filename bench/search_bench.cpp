// Search expressions over a generated database against SQLite over the same records.
//
//   search_bench [N [SEED]] [--clean] [--no-word-tables] [--repeat EXPRESSION COUNT]
//                [--first EXPRESSION [--rounds R]]
//
// N references (default 300,000) from the reference generator with SEED (default 1) are
// stored once in a database and in an SQLite file (records, an FTS5 table of authors, titles
// and keywords, and an index on the year) under the system's temporary folder, in
// "qx-search-bench-N-SEED"; later runs reuse them (building 300,000 takes about a minute).
// --clean removes that folder and ends; --repeat runs one expression COUNT times and ends (to
// profile it; its processor time is the calling thread's, without record tests on workers).
// Each search runs once to warm the caches, then five times; the median is printed with the
// count of records found, beside SQLite's (processor time again the calling thread's), and
// the warm-up's wall time ("first"). The table is printed as just opened, where a truncated
// search starts the term indexes' word tables and answers without them, then again once the
// tables are built in 10 ms slices as the window's idle time builds them (the build's wall,
// CPU, longest slice and bytes between). --no-word-tables prints the first table only; with
// --repeat the tables are built before the timed runs unless it is given.
//
// --first times the first search after opening, each in a process of its own (R rounds, 5 by
// default, alternated; medians): ours at once after opening, ours once the word tables
// are built as the window's idle time builds them (the build's wall and CPU apart), and
// SQLite's first statement after opening. The processor times are the whole process's (every
// thread) and the calling thread's. EXPRESSION must be one of the table's.
//
// "tested" is the number of records the indexes leave to a test of the record; the others
// are answered from the indexes alone (terms whose key spells the word first, years).
//
// Measured (release build, shared 8-core machine at a load average of about 17, seed 1),
// ours against SQLite, in ms:
//                  100,000 records                300,000 records
//   auth = smith      3.5 (1.5)  22,197 found       12  (8.5)   66,437 found, 389 tested
//   auth = sch*      13   (0.2)   1,714 found       40  (0.9)    5,264 found, 4,981 tested
//   and of three      4.4 (1.1)      90 found       15  (3.4)      287 found, 1,526 tested
//   not auth = smith  3.0 (27)   77,803 found       10  (71)   233,563 found, 389 tested
//   date 1990-1995    1.8 (1.2)  12,238 found      5.8  (2.7)   36,495 found, none tested
// At 700,000 records (load 10-17, CPU ms, medians of three paired runs): smith 20 (920
// tested), sch* 89 (11,622 tested), and of three 39 (3,536 tested), not 14, date range 6.
// A record test costs about 6 us (9 us at 700,000), most of it the data file's page reads (a
// seek and a read per page not among its 50 buffers); "sch*" is mostly title words
// ("school"), which no key answers. Walking every key of the author index to answer a word
// exactly takes seconds at 700,000 (254,613 terms, each set's items stored with its key).
// Record tests on worker threads (8 cores, load 6-7, wall ms, old serial build beside):
// smith 7-10 (9-13), sch* 18-28 (48-51), and of three 5-9 (24-25, now 3,542 tested and no
// whole terms read), not 7-8 (9-10), date range 5.4 (5.7). A test costs about 4.5 us of
// processor time there (a third of it the leaf's pread); sch* still spends about 4 ms on the
// calling thread reading whole author terms, and at a load above the core count a worker
// descheduled inside its piece holds up the whole call.
// Then with the whole-term reads made cheaper (runs of empty chunks passed four at a time, the
// next key reached from the last chunk without a seek, a leaf looked up once for its chunks)
// and the record reader's branch levels routed by merges (load 3.7, wall ms, main-thread CPU,
// old build beside): sch* 11.9-13.0, 11.3-11.9 CPU (17.3-18.6, 16.3-17.0), its term read 7.5
// -> 3.3 ms and the reader 2.3 -> 1.3 ms; smith 6.0 (7.4-11.5), and of three 3.8-4.5 (4.5-4.8),
// not 6.0-6.3 (7.3-7.5). On 2 cores (taskset 0,1): sch* 24-25 (30-32), smith 7.3-8.2
// (8.6-9.2), and 7.7-7.9 (8.3), not 7.2-7.7 (8.6-8.7). The record tests are most of what is
// left of sch*: half of a worker's time is the kernel's pread, a third its copy of the leaf.
// Then with worker copies of pages not cached read from a lasting mapping of the file (load
// 0.5-1.5, means of 40 --repeat runs, wall ms, old build beside): sch* 9.3-12.2 (11.4-13.9),
// medians of the table 9.6-12.2 (11.8-14.7); on 2 cores 16.7-21.5 (25.3-28.3). The others
// are unchanged within the noise. The copy of the leaf from the mapping (cache misses) is
// now a fifth of the processor time; the first search after opening is about as before.
// Then with whole terms, word prefixes and date years read on workers from copies of the
// index leaves (load 4.0-4.4, medians of the table, wall ms, old build beside): smith 3.0-3.2
// (5.1-6.9), sch* 6.4-7.2 (9.4-10.2), and of three 2.3-2.8 (2.9-3.1), not 2.5-3.0 (5.0-5.3),
// date range 2.3-2.6 (5.3-5.9); the calling thread's CPU about a third of before. On 2 cores:
// 4.1-4.7 (5.6-8.1), 13.1-16.1 (15.3-25.5), 4.8-5.9 (5.2-9.0), 3.9-4.6 (5.3-6.5), 3.4-4.8
// (5.7-5.8). sch*'s author terms (3,411 leaves, 2,531 sets) take about 4.5 ms of processor
// time on the workers, 1.3 ms wall; the first search after opening reads the leaves into the
// cache on the calling thread as before (30-44 ms either way).
// Then with plain records loaded straight from their chunk bytes and each record's leaf
// prefetched four records ahead (load 5.3-7, means of 50 --repeat runs, three alternated,
// wall ms, old build beside): sch* 7.6-8.0 (10.3-12.3), and of three 2.7-3.6 (4.6-5.1), the
// others unchanged within the noise (smith 3.6-4.2, not 4.3-4.6, date range 4.1-4.8). On 2
// cores: sch* 9.1-11.7 (15.6-18.7), and of three 3.1-4.2 (5.1-6.3). Of sch*'s processor time on
// 2 cores the leaf reads are still about two fifths (the prefetches' address translations
// among them: a 2 KB leaf of a 200 MB mapping nearly always misses the TLB), the tests
// themselves (load, fold, match) about a fifth.
// Then with record tests visiting only their set's fields and passing over texts that lack
// the term's first two letters before folding them (load 4.8-5.5, means of 4 x 40 --repeat
// runs alternated, wall ms, old build beside): on 2 cores sch* 11.4 (12.1), process CPU a
// run 18.2-23.0 (19.8-24.0); on 8 cores 9.1 (9.1); the others unchanged within the noise.
// Folding and matching fell from about 6% of sch*'s processor time to 3.5%.
// Then with the allocator's thresholds fixed when the worker pool starts (load 18-20, medians
// of three alternated runs of 40 --repeat searches, wall ms and calling thread's CPU ms, old
// build beside): sch* 15.1, 6.0 (24.0, 12.9); smith 9.7, 4.3 (17.3, 11.7); not 10.5, 4.0
// (25.6, 12.5); date range 6.8, 3.2 (26.4, 16.1). Before, the caller freed the pieces' memory
// into the workers' arenas and glibc handed it back at once: 111-224 madvise calls in 40 runs
// of each search (strace -f), each a TLB flush on every core of the process; now none.
// Then with the author and keyword indexes' word tables for truncated words (term_word_table.h:
// each term's spellings and records in memory), built in 10 ms slices of the window's idle time
// after the first truncated search of their fields, which answers as before (300,000 records,
// wall / calling thread's CPU ms, FTS5 beside): sch* 0.55 / 0.55 at load 9 and 0.64 / 0.64 at
// load 25, nothing left to test (1.08-1.27); key = ca* 0.68 / 0.68 (6.2-6.4; 28-40 / 7-21 ms
// and 70,839 tested without the tables). Just opened, sch* first 57-81 ms at load 9 (as
// without the tables), 477-513 ms at load 25. The build: 2.6 s of CPU in 233 slices at load
// 9, the longest 24 ms wall; at load 25, 4.1 s CPU in 567 slices, the longest 31 ms CPU and
// 109 ms wall (descheduled). The tables hold 41.4 MB (authors) and 8.3 MB (keywords).
// Then with the tables' terms found through a flat table of key hashes, and their build started
// when the Search tab comes to the front (--first: fresh processes, medians of 5, load 15-16,
// wall / every thread's CPU ms, old build beside, FTS5's first statement 1.6-1.9 ms CPU): sch*
// once the tables are built 0.64-0.67 / 0.64-0.67 (0.86-0.90); the build 1.38-1.43 s CPU
// (1.74-1.85); at once after opening, before any build, 34-36 / 34-38 (26-40 / 33-37), most of
// it the author terms' leaves read into the cache and the record tests of title-word candidates.
// 1,000,000 records cannot be built: the index file reaches its 4.2 GB limit between 700,000
// and 800,000 (3.7 GB at 700,000).
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench/refgen/reference_generator.h"
#include "database/db_database.h"
#include "database/index/term_index.h"
#include "database/search/run_search.h"
#include "database/search/search_nodes.h"
#include "database/search/search_parser.h"
#include "database/search/search_source.h"
#include "database/search/word_table_build.h"
#include "database/storage/file_capacity.h"

namespace {

using namespace qx;
using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;

struct Query {
    const char* name;
    const char* expression; // ours
    const char* sql;        // SQLite's
};

const Query kQueries[] = {
    {"term", "auth = smith", "SELECT rowid FROM words WHERE words MATCH 'authors:smith'"},
    {"truncated term", "auth = sch*", "SELECT rowid FROM words WHERE words MATCH 'authors:sch*'"},
    {"truncated keyword", "key = ca*", "SELECT rowid FROM words WHERE words MATCH 'keywords:ca*'"},
    {"and of three terms", "auth = smith and title = cancer and key = risk",
     "SELECT rowid FROM words WHERE words MATCH "
     "'authors:smith AND title:cancer AND keywords:risk'"},
    {"not", "not auth = smith",
     "SELECT num FROM refs WHERE num NOT IN "
     "(SELECT rowid FROM words WHERE words MATCH 'authors:smith')"},
    {"date range", "date >= 1990 and date <= 1995",
     "SELECT num FROM refs WHERE year BETWEEN 1990 AND 1995"},
};

void Fill(DBRecord& record, const bench::GeneratedReference& ref)
{
    record.SetRecordIdText(std::to_string(ref.id));
    record.SetWorkform(static_cast<int16_t>(ref.type));
    record.SetField(1, CStyledString(bench::Join(ref.authors, "\r\n")));
    record.SetField(4, CStyledString(ref.title));
    record.SetField(10, CStyledString(ref.container));
    record.SetField(20, CStyledString(ref.year));
    record.SetField(45, CStyledString(bench::Join(ref.keywords, "\r\n")));
}

void Check(int rc, sqlite3* db)
{
    if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW) {
        std::fprintf(stderr, "sqlite: %s\n", sqlite3_errmsg(db));
        std::exit(1);
    }
}

void Build(const fs::path& folder, size_t count, uint64_t seed)
{
    std::printf("Building %zu references in %s ...\n", count, folder.string().c_str());
    fs::create_directories(folder);
    DBDatabase db;
    db.SetPath(folder / "refs.qdt");
    CFileException error;
    if (!db.OpenFile(CFile::modeCreate | CFile::modeReadWrite | CFile::shareExclusive, &error))
        std::exit(1);
    sqlite3* lite = nullptr;
    Check(sqlite3_open((folder / "refs.sqlite").string().c_str(), &lite), lite);
    Check(sqlite3_exec(lite,
                       "PRAGMA journal_mode=OFF; PRAGMA synchronous=OFF; BEGIN;"
                       "CREATE TABLE refs(num INTEGER PRIMARY KEY, year INTEGER);"
                       "CREATE INDEX refs_year ON refs(year);"
                       "CREATE VIRTUAL TABLE words USING fts5(authors, title, keywords);",
                       nullptr, nullptr, nullptr),
          lite);
    sqlite3_stmt *addRef = nullptr, *addWords = nullptr;
    Check(sqlite3_prepare_v2(lite, "INSERT INTO refs VALUES (?, ?)", -1, &addRef, nullptr), lite);
    Check(sqlite3_prepare_v2(lite,
                             "INSERT INTO words(rowid, authors, title, keywords) "
                             "VALUES (?, ?, ?, ?)",
                             -1, &addWords, nullptr),
          lite);
    bench::ReferenceGenerator generator(seed);
    const auto start = Clock::now();
    for (size_t i = 0; i < count; ++i) {
        const bench::GeneratedReference ref = generator.Next();
        DBRecord record;
        Fill(record, ref);
        const int32_t number = db.NextFreeRecordNumber();
        try {
            db.AddRecord(record, number);
        } catch (const CFileCapacityException& e) {
            // A half-built folder would be taken for a built one by the next run.
            std::fprintf(stderr, "Stopped after %zu references: %s\n", i,
                         e.GetErrorMessage().c_str());
            sqlite3_close(lite);
            fs::remove_all(folder);
            std::exit(1);
        }
        const std::string authors = bench::Join(ref.authors, "; "),
                          keywords = bench::Join(ref.keywords, "; ");
        sqlite3_bind_int(addRef, 1, number);
        sqlite3_bind_int(addRef, 2, std::atoi(ref.year.c_str()));
        Check(sqlite3_step(addRef), lite);
        sqlite3_reset(addRef);
        sqlite3_bind_int(addWords, 1, number);
        sqlite3_bind_text(addWords, 2, authors.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(addWords, 3, ref.title.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(addWords, 4, keywords.c_str(), -1, SQLITE_TRANSIENT);
        Check(sqlite3_step(addWords), lite);
        sqlite3_reset(addWords);
        if ((i + 1) % 100000 == 0)
            std::printf("  %zu\n", i + 1);
    }
    sqlite3_finalize(addRef);
    sqlite3_finalize(addWords);
    Check(sqlite3_exec(lite, "COMMIT;", nullptr, nullptr, nullptr), lite);
    sqlite3_close(lite);
    db.Close();
    std::printf("Built in %.1f s\n", std::chrono::duration<double>(Clock::now() - start).count());
}

// This thread's processor time in ms: on a loaded machine it varies far less than the wall.
double CpuMs()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

struct Timing {
    double wall = 0, cpu = 0; // medians, ms
    double first = 0;         // the warm-up's wall, ms
    int count = 0;
};

// Medians of five timed runs after a warm-up; each run answers its count.
template <class Run> Timing Time(Run run)
{
    Timing timing;
    const auto warm = Clock::now();
    run();
    timing.first = std::chrono::duration<double, std::milli>(Clock::now() - warm).count();
    std::vector<double> walls, cpus;
    for (int i = 0; i < 5; ++i) {
        const auto start = Clock::now();
        const double cpuStart = CpuMs();
        timing.count = run();
        cpus.push_back(CpuMs() - cpuStart);
        walls.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
    std::sort(walls.begin(), walls.end());
    std::sort(cpus.begin(), cpus.end());
    timing.wall = walls[2];
    timing.cpu = cpus[2];
    return timing;
}

// The whole process's processor time in ms: worker threads included.
double ProcessCpuMs()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto ms = [](const timeval& t) {
        return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_usec) / 1e3;
    };
    return ms(usage.ru_utime) + ms(usage.ru_stime);
}

std::string LoadAverage()
{
    std::ifstream in("/proc/loadavg");
    std::string one;
    in >> one;
    return one;
}

// One first search's figures: wall, process CPU, calling thread's CPU (ms), and what it found.
struct FirstSearch {
    double wall = 0, cpu = 0, threadCpu = 0;
    double buildWall = 0, buildCpu = 0; // the word tables' build before it, when asked
    int found = 0;
};

template <class Run> FirstSearch TimeOnce(Run run)
{
    FirstSearch figures;
    const auto start = Clock::now();
    const double cpu = ProcessCpuMs(), thread = CpuMs();
    figures.found = run();
    figures.threadCpu = CpuMs() - thread;
    figures.cpu = ProcessCpuMs() - cpu;
    figures.wall = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    return figures;
}

// Runs `measure` in a child process and answers what it wrote back.
template <class Measure> FirstSearch InChild(Measure measure)
{
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0)
        std::exit(1);
    const pid_t child = fork();
    if (child == 0) {
        close(pipeEnds[0]);
        const FirstSearch figures = measure();
        const bool written = write(pipeEnds[1], &figures, sizeof figures) == sizeof figures;
        _exit(written ? 0 : 1);
    }
    close(pipeEnds[1]);
    FirstSearch figures;
    const bool read = ::read(pipeEnds[0], &figures, sizeof figures) == sizeof figures;
    close(pipeEnds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    if (!read || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "a measuring process failed\n");
        std::exit(1);
    }
    return figures;
}

int CountSqlRows(sqlite3* lite, const char* sql)
{
    sqlite3_stmt* statement = nullptr;
    Check(sqlite3_prepare_v2(lite, sql, -1, &statement, nullptr), lite);
    int rows = 0;
    while (sqlite3_step(statement) == SQLITE_ROW)
        ++rows;
    sqlite3_finalize(statement);
    return rows;
}

FirstSearch OursFirst(const fs::path& folder, const char* expression, bool built)
{
    DBDatabase db;
    db.SetPath(folder / "refs.qdt");
    CFileException error;
    if (!db.OpenFile(CFile::modeRead | CFile::shareDenyWrite, &error))
        std::exit(1);
    SearchSource source(db);
    const SearchNodePtr root = ParseSearchExpressionText(expression, {});
    double buildWall = 0, buildCpu = 0;
    if (built) {
        // As the window's idle time builds them: slices of 10 ms on this thread.
        const auto start = Clock::now();
        const double cpu = ProcessCpuMs();
        for (TermIndex* index : source.TermIndexes())
            index->StartWordTable();
        while (BuildWordTablesSlice(source, std::chrono::milliseconds(10))) {
        }
        buildCpu = ProcessCpuMs() - cpu;
        buildWall = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    }
    FirstSearch figures = TimeOnce([&] {
        RecordSet found;
        RunSearchExpression(*root, source, found);
        return static_cast<int>(found.Count());
    });
    figures.buildWall = buildWall;
    figures.buildCpu = buildCpu;
    db.Close();
    return figures;
}

FirstSearch SqliteFirst(const fs::path& folder, const char* sql)
{
    sqlite3* lite = nullptr;
    Check(sqlite3_open_v2((folder / "refs.sqlite").string().c_str(), &lite, SQLITE_OPEN_READONLY,
                          nullptr),
          lite);
    const FirstSearch figures = TimeOnce([&] { return CountSqlRows(lite, sql); });
    sqlite3_close(lite);
    return figures;
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

int TimeFirstSearches(const fs::path& folder, const char* expression, int rounds)
{
    const Query* query = nullptr;
    for (const Query& q : kQueries)
        if (std::strcmp(q.expression, expression) == 0)
            query = &q;
    if (!query) {
        std::fprintf(stderr, "--first takes one of the table's expressions\n");
        return 1;
    }
    std::printf("first search after opening, %d rounds, load %s (ms; cpu = every thread, "
                "thread = the calling one's)\n",
                rounds, LoadAverage().c_str());
    std::vector<FirstSearch> atOnce, built, lite;
    for (int round = 0; round < rounds; ++round) {
        atOnce.push_back(InChild([&] { return OursFirst(folder, expression, false); }));
        built.push_back(InChild([&] { return OursFirst(folder, expression, true); }));
        lite.push_back(InChild([&] { return SqliteFirst(folder, query->sql); }));
    }
    const auto print = [](const char* what, const std::vector<FirstSearch>& runs) {
        std::vector<double> wall, cpu, thread, buildWall, buildCpu;
        for (const FirstSearch& run : runs) {
            wall.push_back(run.wall);
            cpu.push_back(run.cpu);
            thread.push_back(run.threadCpu);
            buildWall.push_back(run.buildWall);
            buildCpu.push_back(run.buildCpu);
        }
        std::printf("%-28s wall %8.2f  cpu %8.2f  thread %8.2f  found %6d", what, Median(wall),
                    Median(cpu), Median(thread), runs.front().found);
        if (Median(buildWall) > 0)
            std::printf("  (tables built before: %.0f wall, %.0f cpu)", Median(buildWall),
                        Median(buildCpu));
        std::printf("\n");
    };
    print("ours, at once", atOnce);
    print("ours, tables built", built);
    print("SQLite", lite);
    std::printf("load after: %s\n", LoadAverage().c_str());
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    size_t count = 300000;
    uint64_t seed = 1;
    bool clean = false;
    bool wordTables = true;
    const char* repeated = nullptr;
    int repeats = 0;
    const char* first = nullptr;
    int firstRounds = 5;
    std::vector<const char*> numbers;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--clean") == 0) {
            clean = true;
        } else if (std::strcmp(argv[i], "--no-word-tables") == 0) {
            wordTables = false;
        } else if (std::strcmp(argv[i], "--repeat") == 0 && i + 2 < argc) {
            repeated = argv[i + 1];
            repeats = std::atoi(argv[i + 2]);
            i += 2;
        } else if (std::strcmp(argv[i], "--first") == 0 && i + 1 < argc) {
            first = argv[++i];
        } else if (std::strcmp(argv[i], "--rounds") == 0 && i + 1 < argc) {
            firstRounds = std::atoi(argv[++i]);
        } else {
            numbers.push_back(argv[i]);
        }
    }
    if (!numbers.empty())
        count = std::strtoull(numbers[0], nullptr, 10);
    if (numbers.size() > 1)
        seed = std::strtoull(numbers[1], nullptr, 10);
    const fs::path folder =
        fs::temp_directory_path() /
        ("qx-search-bench-" + std::to_string(count) + "-" + std::to_string(seed));
    if (clean) {
        fs::remove_all(folder);
        return 0;
    }
    if (!fs::exists(folder / "refs.sqlite"))
        Build(folder, count, seed);
    if (first)
        return TimeFirstSearches(folder, first, std::max(firstRounds, 1));

    DBDatabase db;
    db.SetPath(folder / "refs.qdt");
    CFileException error;
    if (!db.OpenFile(CFile::modeRead | CFile::shareDenyWrite, &error))
        return 1;
    sqlite3* lite = nullptr;
    Check(sqlite3_open_v2((folder / "refs.sqlite").string().c_str(), &lite, SQLITE_OPEN_READONLY,
                          nullptr),
          lite);
    SearchSource source(db);
    source.SetUsesWordTables(wordTables);
    if (repeated) {
        SearchExpressionError error(0);
        const SearchNodePtr root = ParseSearchExpressionText(repeated, {}, &error);
        if (!root) {
            std::fprintf(stderr, "%s: %s\n", repeated, error.Message().c_str());
            return 1;
        }
        if (wordTables) {
            // As after the window's idle time: the tables a search starts, built.
            RecordSet warm;
            RunSearchExpression(*root, source, warm);
            while (BuildWordTablesSlice(source, std::chrono::seconds(1))) {
            }
        }
        int found = 0;
        const double cpuStart = CpuMs();
        const auto start = Clock::now();
        for (int i = 0; i < repeats; ++i) {
            RecordSet result;
            RunSearchExpression(*root, source, result);
            found = result.Count();
        }
        const double wall = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        const SearchAnswer answer = root->Answer(source);
        // The processor time is this thread's: record tests on worker threads are not in it.
        std::printf("%.2f ms, %.2f cpu ms a run; %d found, %d sure, %d tested\n",
                    wall / std::max(repeats, 1), (CpuMs() - cpuStart) / std::max(repeats, 1), found,
                    answer.sure.Count(), answer.maybe.Count());
        db.Close();
        return 0;
    }
    std::printf("%zu references (seed %llu)\n", count, static_cast<unsigned long long>(seed));
    const auto table = [&](const char* title) {
        std::printf("%s\n%-20s %9s %9s %9s %9s %10s %10s %10s %9s\n", title, "search", "ours ms",
                    "cpu ms", "first", "found", "tested", "SQLite ms", "cpu ms", "found");
        for (const Query& query : kQueries) {
            const auto ours = Time([&] {
                const SearchNodePtr root = ParseSearchExpressionText(query.expression, {});
                RecordSet found;
                RunSearchExpression(*root, source, found);
                return static_cast<int>(found.Count());
            });
            const auto theirs = Time([&] {
                sqlite3_stmt* statement = nullptr;
                Check(sqlite3_prepare_v2(lite, query.sql, -1, &statement, nullptr), lite);
                std::vector<int> rows;
                while (sqlite3_step(statement) == SQLITE_ROW)
                    rows.push_back(sqlite3_column_int(statement, 0));
                sqlite3_finalize(statement);
                return static_cast<int>(rows.size());
            });
            // The records the indexes leave to a test of the record.
            const int tested =
                ParseSearchExpressionText(query.expression, {})->Answer(source).maybe.Count();
            std::printf("%-20s %9.2f %9.2f %9.1f %9d %10d %10.2f %10.2f %9d   %s\n", query.name,
                        ours.wall, ours.cpu, ours.first, ours.count, tested, theirs.wall,
                        theirs.cpu, theirs.count, query.expression);
        }
    };
    table("just opened (a truncated search starts the word tables' build; it answers without)");
    if (!wordTables) {
        sqlite3_close(lite);
        db.Close();
        return 0;
    }
    // The build as the window's idle time runs it: slices of 10 ms on this thread.
    const auto buildStart = Clock::now();
    const double buildCpu = CpuMs();
    int slices = 0;
    double longest = 0, longestCpu = 0;
    for (bool more = true; more; ++slices) {
        const auto sliceStart = Clock::now();
        const double sliceCpu = CpuMs();
        more = BuildWordTablesSlice(source, std::chrono::milliseconds(10));
        longest = std::max(
            longest, std::chrono::duration<double, std::milli>(Clock::now() - sliceStart).count());
        longestCpu = std::max(longestCpu, CpuMs() - sliceCpu);
    }
    const double authorMB =
        static_cast<double>(source.TermIndexes()[0]->WordTableBytes()) / (1 << 20);
    const double keywordMB =
        static_cast<double>(source.TermIndexes()[3]->WordTableBytes()) / (1 << 20);
    std::printf("word tables built in %d slices: %.0f ms wall, %.0f ms cpu, longest slice %.1f "
                "ms wall, %.1f ms cpu; authors %.1f MB, keywords %.1f MB\n",
                slices,
                std::chrono::duration<double, std::milli>(Clock::now() - buildStart).count(),
                CpuMs() - buildCpu, longest, longestCpu, authorMB, keywordMB);
    table("word tables built");
    sqlite3_close(lite);
    db.Close();
    return 0;
}
