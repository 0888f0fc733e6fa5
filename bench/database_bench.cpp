// A whole database against SQLite: N generated references (default 100,000; the first argument
// changes it) are added with every index kept (workform, author, journal, title, date, keyword,
// word-prefix, the two maintained sort indexes and the duplicate index), flushed every 1,000
// records as an import does; then the database is closed, opened again and every record read;
// then 1,000 records are updated and 1,000 deleted. SQLite does the same with a table of the
// same fields, indexes on record ID, author, title, journal and year, and one transaction per
// 1,000 records. Prints the times of both and their ratio.
// Measured (Release, 100,000 records, one core): add 302 s against SQLite's 9.9 s (most of it
// rewriting the record-set images of the index keys that many records share); reopen and read
// all 0.60 s against 0.77 s; 1,000 updates 6.8 s against 0.10 s; 1,000 deletes 5.0 s against
// 0.11 s; files 191 MB against 69 MB.
#include <sqlite3.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/refgen/reference_generator.h"
#include "database/db_database.h"
#include "platform/prompt.h"

namespace {

using namespace qx;
using Clock = std::chrono::steady_clock;

constexpr int kBatch = 1000;
constexpr int kChanged = 1000;

double Seconds(Clock::time_point since)
{
    return std::chrono::duration<double>(Clock::now() - since).count();
}

std::string Join(const std::vector<std::string>& items, const char* separator)
{
    std::string text;
    for (const auto& item : items)
        text += (text.empty() ? "" : separator) + item;
    return text;
}

void Fill(DBRecord& record, const bench::GeneratedReference& ref)
{
    record.SetRecordIdText(std::to_string(ref.id * 10));
    record.SetWorkform(static_cast<int16_t>(ref.type));
    record.SetField(1, CStyledString(Join(ref.authors, "\r\n")));
    record.SetField(4, CStyledString(ref.title));
    record.SetField(10, CStyledString(ref.container));
    record.SetField(20, CStyledString(ref.year));
    record.SetField(25, CStyledString(ref.abstract));
    record.SetField(45, CStyledString(Join(ref.keywords, "; ")));
}

struct Times {
    double add = 0, reopenRead = 0, update = 0, remove = 0;
};

Times RunDatabase(const std::vector<bench::GeneratedReference>& refs,
                  const std::filesystem::path& path)
{
    Times t;
    DBDatabase db;
    db.SetPath(path);
    CFileException error;
    const unsigned rw = CFile::modeReadWrite | CFile::shareExclusive;
    if (!db.OpenFile(CFile::modeCreate | rw, &error))
        std::exit(1);
    auto start = Clock::now();
    DBRecord record;
    for (size_t i = 0; i < refs.size(); ++i) {
        DBRecord fresh;
        Fill(fresh, refs[i]);
        db.AddRecord(fresh, db.NextFreeRecordNumber());
        if ((i + 1) % kBatch == 0)
            db.FlushHeader();
    }
    db.Close();
    t.add = Seconds(start);

    start = Clock::now();
    if (!db.OpenFile(rw, &error))
        std::exit(1);
    for (int32_t n = db.GetAllRecords().NextMember(-1); n >= 0;
         n = db.GetAllRecords().NextMember(n))
        db.ReadRecord(record, n);
    t.reopenRead = Seconds(start);

    start = Clock::now();
    for (int32_t n = 0; n < kChanged && n < static_cast<int32_t>(refs.size()); ++n) {
        db.ReadRecord(record, n * 7 % static_cast<int32_t>(refs.size()));
        record.SetField(4, CStyledString("Revised: " + record.GetField(4).GetText()));
        db.UpdateRecord(record);
    }
    db.FlushHeader();
    t.update = Seconds(start);

    start = Clock::now();
    for (int32_t n = 0; n < kChanged && n < static_cast<int32_t>(refs.size()); ++n)
        db.DeleteRecord(static_cast<int32_t>(refs.size()) - 1 - n * 3);
    db.Close();
    t.remove = Seconds(start);
    return t;
}

void Exec(sqlite3* db, const char* sql)
{
    char* message = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &message) != SQLITE_OK) {
        std::fprintf(stderr, "sqlite: %s\n", message ? message : "?");
        std::exit(1);
    }
}

Times RunSqlite(const std::vector<bench::GeneratedReference>& refs,
                const std::filesystem::path& path)
{
    Times t;
    sqlite3* db = nullptr;
    sqlite3_open(path.c_str(), &db);
    Exec(db, "CREATE TABLE refs(n INTEGER PRIMARY KEY, recid TEXT, workform INT, author TEXT, "
             "title TEXT,"
             " journal TEXT, year TEXT, abstract TEXT, keywords TEXT);"
             "CREATE INDEX r_id ON refs(recid); CREATE INDEX r_author ON refs(author);"
             "CREATE INDEX r_title ON refs(title); CREATE INDEX r_journal ON refs(journal);"
             "CREATE INDEX r_year ON refs(year);");
    auto start = Clock::now();
    sqlite3_stmt* insert = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO refs VALUES(?,?,?,?,?,?,?,?,?)", -1, &insert, nullptr);
    Exec(db, "BEGIN");
    for (size_t i = 0; i < refs.size(); ++i) {
        const auto& r = refs[i];
        const std::string recid = std::to_string(r.id * 10), authors = Join(r.authors, "\r\n"),
                          keywords = Join(r.keywords, "; ");
        sqlite3_bind_int64(insert, 1, static_cast<int64_t>(i));
        sqlite3_bind_text(insert, 2, recid.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_int(insert, 3, static_cast<int>(r.type));
        sqlite3_bind_text(insert, 4, authors.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(insert, 5, r.title.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(insert, 6, r.container.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(insert, 7, r.year.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(insert, 8, r.abstract.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(insert, 9, keywords.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_step(insert);
        sqlite3_reset(insert);
        if ((i + 1) % kBatch == 0) {
            Exec(db, "COMMIT");
            Exec(db, "BEGIN");
        }
    }
    Exec(db, "COMMIT");
    sqlite3_finalize(insert);
    sqlite3_close(db);
    t.add = Seconds(start);

    start = Clock::now();
    sqlite3_open(path.c_str(), &db);
    sqlite3_stmt* select = nullptr;
    sqlite3_prepare_v2(db, "SELECT * FROM refs WHERE n = ?", -1, &select, nullptr);
    for (size_t i = 0; i < refs.size(); ++i) {
        sqlite3_bind_int64(select, 1, static_cast<int64_t>(i));
        while (sqlite3_step(select) == SQLITE_ROW) {
            for (int c = 0; c < 9; ++c)
                sqlite3_column_text(select, c);
        }
        sqlite3_reset(select);
    }
    sqlite3_finalize(select);
    t.reopenRead = Seconds(start);

    start = Clock::now();
    const int64_t count = static_cast<int64_t>(refs.size());
    Exec(db, "BEGIN");
    sqlite3_stmt* update = nullptr;
    sqlite3_prepare_v2(db, "UPDATE refs SET title = 'Revised: ' || title WHERE n = ?", -1, &update,
                       nullptr);
    for (int64_t n = 0; n < kChanged && n < count; ++n) {
        sqlite3_bind_int64(update, 1, n * 7 % count);
        sqlite3_step(update);
        sqlite3_reset(update);
    }
    sqlite3_finalize(update);
    Exec(db, "COMMIT");
    t.update = Seconds(start);

    start = Clock::now();
    Exec(db, "BEGIN");
    sqlite3_stmt* remove = nullptr;
    sqlite3_prepare_v2(db, "DELETE FROM refs WHERE n = ?", -1, &remove, nullptr);
    for (int64_t n = 0; n < kChanged && n < count; ++n) {
        sqlite3_bind_int64(remove, 1, count - 1 - n * 3);
        sqlite3_step(remove);
        sqlite3_reset(remove);
    }
    sqlite3_finalize(remove);
    Exec(db, "COMMIT");
    sqlite3_close(db);
    t.remove = Seconds(start);
    return t;
}

class SilentPrompts : public PromptService {
public:
    int Show(const std::string&, unsigned style, unsigned) override { return DefaultAnswer(style); }
};

} // namespace

int main(int argc, char** argv)
{
    const size_t count = argc > 1 ? static_cast<size_t>(std::atol(argv[1])) : 100000;
    SilentPrompts prompts;
    SetPromptService(&prompts);
    const auto refs = bench::ReferenceGenerator(20261214).Generate(count);
    const auto folder =
        std::filesystem::temp_directory_path() / ("qx_database_bench_" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    const Times ours = RunDatabase(refs, folder / "refs.qdt");
    const auto dataSize = std::filesystem::file_size(folder / "refs.qdt") +
                          std::filesystem::file_size(folder / "refs.qdx");
    const Times base = RunSqlite(refs, folder / "refs.sqlite");
    const auto sqliteSize = std::filesystem::file_size(folder / "refs.sqlite");
    std::filesystem::remove_all(folder);
    SetPromptService(nullptr);

    std::printf("%zu records               Quillex (s)   SQLite (s)   ratio\n", count);
    const auto row = [](const char* what, double a, double b) {
        std::printf("%-28s %10.3f %12.3f %7.2f\n", what, a, b, b > 0 ? a / b : 0.0);
    };
    row("add, flushed every 1000", ours.add, base.add);
    row("reopen and read all", ours.reopenRead, base.reopenRead);
    row("update 1000 titles", ours.update, base.update);
    row("delete 1000", ours.remove, base.remove);
    std::printf("%-28s %10.1f %12.1f (MB on disk)\n", "files", static_cast<double>(dataSize) / 1e6,
                static_cast<double>(sqliteSize) / 1e6);
    return 0;
}
