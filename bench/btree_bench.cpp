// One million inserts, lookups and removes of 12-byte keys with 8-byte values: a B-tree in a
// compressed key file (kind 0x8003) against SQLite's WITHOUT ROWID table in one transaction.
// Lookups run with the page cache warm (right after the inserts) and cold (the file closed and
// opened again, so every page is read and decompressed on first use; SQLite's connection is
// reopened the same way).
// After the benchmarks a table prints both engines' times and their ratio.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "bench/bench_fixture.h"
#include "database/storage/btree.h"
#include "database/storage/paged_file.h"
#include "platform/archive.h"
#include "tests/database/btree_test_support.h"

namespace {

using namespace qx;
using bench::Seconds;

// Puts the same workloads through a PairTree file and a SQLite table and compares their times.
// Both sides draw on one fixed-seed item array, and an iteration of either loads a new file with
// all the items whatever its phase, then reports only the seconds of the part that phase names.
// Those seconds go to the benchmark library as manual time and into g_qx or g_sqlite, from which
// main prints the ratios after the run. The files live in a folder of this process that main
// deletes last.
constexpr int kCount = 1000000;
constexpr size_t kKeySize = 12;
// 12 key bytes and 8 value bytes. Items() fills an item in 4-byte words, so the size has to stay a
// multiple of 4.
constexpr size_t kItemSize = 20;

// Items: 12 key bytes, then 8 value bytes.
class PairTree : public BTree {
public:
    using BTree::BTree;
    // Reads only the first 12 bytes, so a whole 20-byte item and the bare key given to Seek or
    // Remove compare alike. The unsigned byte order of memcmp is also how SQLite orders BLOB keys,
    // so both trees sort the items the same way.
    int CompareKeys(ItemBytes a, ItemBytes b) const override
    {
        return std::memcmp(a.data(), b.data(), kKeySize);
    }
    int ComparePrimaryKeys(ItemBytes a, ItemBytes b) const override { return CompareKeys(a, b); }
    uint16_t GetTieValue(ItemBytes) const override { return 0; }
    uint32_t GetItemLength(ItemBytes) const override { return kItemSize; }
    uint32_t GetKeyLength(ItemBytes) const override { return kKeySize; }
    uint32_t GetPayloadLength(ItemBytes) const override { return kItemSize - kKeySize; }
};

// A key file (kind 0x8003) of compressed pages holding one such tree.
struct PairFile : test::BasicTreeFile<PairTree> {
    // Compression is switched on in the constructor, so it is already set when QxBench calls
    // Create.
    PairFile() : BasicTreeFile(0x8003, 1047) { SetCompressed(true); }
};

const std::vector<std::array<uint8_t, kItemSize>>& Items()
{
    static const auto items = [] {
        std::vector<std::array<uint8_t, kItemSize>> out(kCount);
        // The constant seed gives the same items in the same order on each run, which keeps times
        // from separate runs comparable.
        std::mt19937_64 random(20261214);
        for (auto& item : out)
            for (size_t i = 0; i < kItemSize; i += 4) {
                // Keeps the low 32 bits of each 64-bit draw. Five draws make an item: offsets 0, 4
                // and 8 are the key, 12 and 16 the value. With 96 random key bits, a repeated key
                // among a million is practically ruled out, and the loops rely on distinct keys.
                const uint32_t word = static_cast<uint32_t>(random());
                std::memcpy(item.data() + i, &word, 4);
            }
        return out;
    }();
    return items;
}

std::filesystem::path Folder()
{
    static const std::filesystem::path folder = [] {
        // The process id in the name keeps two runs at the same time out of each other's files.
        auto path =
            std::filesystem::temp_directory_path() / ("qx_btree_bench_" + std::to_string(getpid()));
        std::filesystem::create_directories(path);
        return path;
    }();
    return folder;
}

enum class Phase { insert, lookupWarm, lookupCold, remove };
const char* PhaseName(Phase phase)
{
    switch (phase) {
    case Phase::insert:
        return "insert";
    case Phase::lookupWarm:
        return "lookup, cache warm";
    case Phase::lookupCold:
        return "lookup, cache cold";
    case Phase::remove:
        return "remove";
    }
    return "";
}

// Seconds of the latest iteration of each phase. A phase left out by a command-line filter has no
// entry, which main checks before printing.
std::map<Phase, double> g_qx, g_sqlite;

void Open(PairFile& file, const std::filesystem::path& path)
{
    file.SetPath(path);
    CFileException error;
    if (!file.OpenFile(CFile::modeReadWrite | CFile::shareExclusive, &error))
        throw error;
}

// Inserts run in every phase because lookups and removes need a full tree; the start time is taken
// again when the measured part comes later.
void QxBench(benchmark::State& state, Phase phase)
{
    const auto& items = Items();
    const auto path = Folder() / "bench.qdx";
    for (auto _ : state) {
        double seconds = 0;
        {
            // The inner block ends the file object's life before its path is removed below.
            PairFile file;
            file.SetPath(path);
            file.Create();
            Open(file, path);
            auto start = std::chrono::steady_clock::now();
            for (const auto& item : items)
                file.tree.Insert(item);
            // The flush is inside the insert time, as COMMIT is on the SQLite side.
            file.FlushHeader();
            if (phase == Phase::insert)
                seconds = Seconds(start);
            // Closing and reopening happen before the clock is restarted, so they don't count as
            // lookup time. Only the engine's own cache starts empty; the operating system may
            // still hold the file's pages.
            if (phase == Phase::lookupCold) {
                file.Close();
                Open(file, path);
            }
            if (phase == Phase::lookupWarm || phase == Phase::lookupCold) {
                BTreeCursor cursor(&file.tree);
                uint64_t sum = 0;
                start = std::chrono::steady_clock::now();
                for (const auto& item : items) {
                    if (!file.tree.Seek(cursor, ItemBytes(item.data(), kKeySize)))
                        state.SkipWithError("key not found");
                    PageRef leaf = file.tree.GetNode(cursor.Page());
                    // Byte 12 of the item is the first value byte, the same byte the SQLite side
                    // reads from column v. Summing it makes each lookup really reach the value.
                    sum += NodeView(leaf.Image()).Item(cursor.Index())[kKeySize];
                }
                seconds = Seconds(start);
                // Marks the sum as used; without this the compiler could drop the reads that feed
                // it.
                benchmark::DoNotOptimize(sum);
            }
            if (phase == Phase::remove) {
                start = std::chrono::steady_clock::now();
                // Removes in insertion order, which is random in key order, so the removals jump
                // about the tree instead of emptying it from one end.
                for (const auto& item : items)
                    file.tree.Remove(ItemBytes(item.data(), kKeySize));
                file.FlushHeader();
                seconds = Seconds(start);
            }
            file.Close();
        }
        std::filesystem::remove(path);
        state.SetIterationTime(seconds);
        g_qx[phase] = seconds;
    }
}

void Exec(sqlite3* db, const char* sql)
{
    char* error = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &error) != SQLITE_OK) {
        std::fprintf(stderr, "sqlite: %s\n", error ? error : "?");
        // The message is allocated by SQLite and has to be released with sqlite3_free.
        sqlite3_free(error);
    }
}

void SqliteBench(benchmark::State& state, Phase phase)
{
    const auto& items = Items();
    const std::string path = (Folder() / "bench.sqlite").string();
    for (auto _ : state) {
        double seconds = 0;
        sqlite3* db = nullptr;
        sqlite3_open(path.c_str(), &db);
        // WITHOUT ROWID keeps the rows in the primary key's own B-tree, so a lookup descends one
        // tree, as ours does, and not an index and then a table.
        Exec(db, "CREATE TABLE t(k BLOB PRIMARY KEY, v BLOB) WITHOUT ROWID");
        sqlite3_stmt* statement = nullptr;
        auto start = std::chrono::steady_clock::now();
        // One transaction covers all the inserts; without it each insert would be a transaction of
        // its own and commit time would swamp the tree work.
        Exec(db, "BEGIN");
        sqlite3_prepare_v2(db, "INSERT INTO t VALUES(?, ?)", -1, &statement, nullptr);
        for (const auto& item : items) {
            // SQLITE_STATIC tells SQLite not to copy the bytes. That holds because the array from
            // Items() is static and is not changed after it is built.
            sqlite3_bind_blob(statement, 1, item.data(), kKeySize, SQLITE_STATIC);
            sqlite3_bind_blob(statement, 2, item.data() + kKeySize, kItemSize - kKeySize,
                              SQLITE_STATIC);
            sqlite3_step(statement);
            // A stepped statement must be reset before it can be bound and run again.
            sqlite3_reset(statement);
        }
        // Statements are finalized before the connection closes, since sqlite3_close refuses while
        // one is outstanding.
        sqlite3_finalize(statement);
        Exec(db, "COMMIT");
        if (phase == Phase::insert)
            seconds = Seconds(start);
        if (phase == Phase::lookupCold) {
            sqlite3_close(db);
            sqlite3_open(path.c_str(), &db);
        }
        if (phase == Phase::lookupWarm || phase == Phase::lookupCold) {
            sqlite3_prepare_v2(db, "SELECT v FROM t WHERE k = ?", -1, &statement, nullptr);
            uint64_t sum = 0;
            start = std::chrono::steady_clock::now();
            // Puts the lookups in one read transaction, so SQLite need not take and release its
            // file lock for each of them.
            Exec(db, "BEGIN");
            for (const auto& item : items) {
                sqlite3_bind_blob(statement, 1, item.data(), kKeySize, SQLITE_STATIC);
                if (sqlite3_step(statement) != SQLITE_ROW)
                    state.SkipWithError("key not found");
                sum += static_cast<const uint8_t*>(sqlite3_column_blob(statement, 0))[0];
                sqlite3_reset(statement);
            }
            Exec(db, "COMMIT");
            seconds = Seconds(start);
            sqlite3_finalize(statement);
            benchmark::DoNotOptimize(sum);
        }
        if (phase == Phase::remove) {
            start = std::chrono::steady_clock::now();
            Exec(db, "BEGIN");
            sqlite3_prepare_v2(db, "DELETE FROM t WHERE k = ?", -1, &statement, nullptr);
            for (const auto& item : items) {
                sqlite3_bind_blob(statement, 1, item.data(), kKeySize, SQLITE_STATIC);
                sqlite3_step(statement);
                sqlite3_reset(statement);
            }
            sqlite3_finalize(statement);
            Exec(db, "COMMIT");
            seconds = Seconds(start);
        }
        sqlite3_close(db);
        std::filesystem::remove(path);
        state.SetIterationTime(seconds);
        g_sqlite[phase] = seconds;
    }
}

void Register()
{
    // One iteration already loads a million items, so the count is fixed at 1 instead of letting
    // the library repeat it. UseManualTime makes the library report the value given to
    // SetIterationTime, which leaves the untimed loading out.
    for (Phase phase : {Phase::insert, Phase::lookupWarm, Phase::lookupCold, Phase::remove}) {
        const std::string name = PhaseName(phase);
        benchmark::RegisterBenchmark(("qx/" + name).c_str(), QxBench, phase)
            ->Iterations(1)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("sqlite/" + name).c_str(), SqliteBench, phase)
            ->Iterations(1)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
    }
}

} // namespace

int main(int argc, char** argv)
{
    Register();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::printf("\n%-20s %12s %12s %8s\n", "1M operations", "qx (ms)", "sqlite (ms)", "ratio");
    for (Phase phase : {Phase::insert, Phase::lookupWarm, Phase::lookupCold, Phase::remove}) {
        if (!g_qx.count(phase) || !g_sqlite.count(phase))
            continue;
        // The maps hold seconds and the table shows milliseconds; a ratio above 1 means ours was
        // slower. For example, 0.5 s against 0.4 s prints 500, 400 and 1.25.
        std::printf("%-20s %12.0f %12.0f %8.2f\n", PhaseName(phase), g_qx[phase] * 1000,
                    g_sqlite[phase] * 1000, g_qx[phase] / g_sqlite[phase]);
    }
    std::filesystem::remove_all(Folder());
    return 0;
}
