// A whole database against SQLite, in one run. N generated references (default 100,000; the
// first argument changes it) are added into a new database with every index kept (workform,
// author, journal, title, date, keyword, word-prefix, the two maintained sort indexes and the
// duplicate index) and the database is closed; with a second argument B the database is also
// flushed every B records, as an import does. It is then reopened (timed alone), an author and
// a keyword are looked up (each timed), the first 50 rows of sort index 0 are read, and every
// tenth record is deleted (10,000 of 100,000). SQLite does the same in one transaction with tables
// of records, authors and keywords, indexes on author, keyword, title, journal and year, and an
// FTS5 table of the title words. Each side runs in its own child process so that its peak memory is
// its own. Prints records per second, times, file sizes and peak memory of both, and their ratios;
// then the pages of each tree of the database. Measured (RelWithDebInfo, 100,000 records, one pass,
// shared machine), before the record-set cache -> now: add and close 185 s -> 23.0 s (SQLite 4.5
// s); reopen 5.9 -> 7.2 ms (0.4 ms); author look-up 0.07 -> 0.09 ms, keyword look-up 0.21 -> 0.20
// ms (SQLite 0.06 and 21 ms); first 50 rows of sort index 0 0.29 -> 0.30 ms (0.39 ms); deleting
// 10,000 and closing 31.1 -> 4.5 s (0.9 s); files 172.5 -> 171.7 MB (SQLite 119.9 MB, ratio 1.43);
// peak memory 253 -> 356 MB (143 MB). Flushed every 1,000 records, adding takes 65 s. Then, with
// queued changes of unread sets and batched journal syncs on eviction (100,000): add and close 26.7
// -> 12.0 s (SQLite 4.3 s); delete a tenth and close 11.6 -> 4.1 s (0.8 s); peak memory 355 -> 360
// MB (pending sets up to 32 MB per index); files 171.7 -> 177.7 MB. 10,000: add 0.89 -> 0.81 s
// (0.29 s), delete 0.32 -> 0.25 s, peak 66 -> 48 MB. 30,000 flushed every 1,000: add 10.8 -> 10.1
// s. Then (release build, 8 cores, 100,000): pages compressed on worker threads, hashed pending
// sets of 40-byte entries, the duplicate index's sets queued too, record sets holding no leading
// empty chunks, allocation-free sort comparisons and term keys, the data file kept to 50 page
// buffers, coalesced slot writes, inserts into the previous leaf without a descent: add and close
// 12.7 -> 4.0-4.5 s (SQLite 4.6-4.9 s; ratio 0.85-0.97); on two cores (taskset) 4.6-4.9 s against
// 4.6-4.7 s. Reopen 3.4-5.6 ms, author look-up 0.06 ms, keyword look-up 0.14 ms, delete a tenth
// and close 3.6 -> 1.8 s (1.0 s); files 164.5 -> 152.9 MB (1.27x); peak 360 -> 329 MB.
// 10,000: add 0.34 s (0.25 s). 30,000 flushed every 1,000: 4.2 s (SQLite's one transaction 1.0 s).
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "bench/refgen/reference_generator.h"
#include "database/db_database.h"
#include "database/storage/btree_cursor.h"
#include "platform/prompt.h"

namespace {

using namespace qx;
using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;

// A tenth of the records are deleted (10,000 of 100,000).
constexpr size_t kDeletedPart = 10;
constexpr int kSortRows = 50;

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

// What both sides measure; passed from the child through a pipe.
struct Figures {
    double add = 0, reopen = 0, authorLookup = 0, keywordLookup = 0, sortRows = 0, remove = 0;
    double bytes = 0;
    int authorHits = 0, keywordHits = 0, rowsRead = 0;
    long peakKb = 0;
};

struct Query {
    std::string author, keyword;
};

// The i-th number deleted: every tenth record.
int32_t DeletedNumber(size_t i)
{
    return static_cast<int32_t>(i * kDeletedPart);
}

void Fill(DBRecord& record, const bench::GeneratedReference& ref)
{
    record.SetRecordIdText(std::to_string(ref.id * 10));
    record.SetWorkform(static_cast<int16_t>(ref.type));
    record.SetField(1, CStyledString(Join(ref.authors, "\r\n")));
    record.SetField(4, CStyledString(ref.title));
    if (ref.type == bench::RefType::Chapter) {
        record.SetField(7, CStyledString(Join(ref.editors, "\r\n")));
        record.SetField(9, CStyledString(ref.container)); // the book's title
    } else {
        record.SetField(10, CStyledString(ref.container));
    }
    record.SetField(20, CStyledString(ref.year));
    record.SetField(25, CStyledString(ref.abstract));
    record.SetField(45, CStyledString(Join(ref.keywords, "\r\n"))); // one keyword a line
}

uintmax_t FileSize(const fs::path& path)
{
    std::error_code error;
    const auto size = fs::file_size(path, error);
    return error ? 0 : size;
}

// Objects and leaves of a tree (leaves counted by walking every object).
void PrintTreePages(const char* name, BTree& tree)
{
    std::set<uint32_t> leaves;
    BTreeCursor cursor(&tree);
    for (bool on = cursor.MoveFirst(); on; on = cursor.MoveNext())
        leaves.insert(cursor.Page());
    std::printf("  %-22s %9u objects %8zu leaves  height %u\n", name, tree.ObjectCount(),
                leaves.size(), tree.Header().height);
}

void PrintTrees(DBDatabase& db)
{
    std::printf("Trees of the database after adding (leaves are 2 KB pages; key-file pages take a\n"
                "1280-byte slot, two when the compressed page is over 1278 bytes):\n");
    PrintTreePages("records (data file)", db.GetRecordTree());
    PrintTreePages("workform", db.GetIndexes().GetWorkformIndex().Tree());
    PrintTreePages("author", db.GetIndexes().GetAuthorIndex().Tree());
    PrintTreePages("journal", db.GetIndexes().GetJournalIndex().Tree());
    PrintTreePages("title", db.GetIndexes().GetTitleIndex().Tree());
    PrintTreePages("date start", db.GetIndexes().GetDateIndex().StartTree());
    PrintTreePages("date end", db.GetIndexes().GetDateIndex().EndTree());
    PrintTreePages("keyword", db.GetIndexes().GetKeywordIndex().Tree());
    PrintTreePages("word prefix", db.GetIndexes().GetWordPrefixIndex().Tree());
    PrintTreePages("sort index 0", db.GetIndexes().GetSortIndex(0));
    PrintTreePages("sort index 1", db.GetIndexes().GetSortIndex(1));
    PrintTreePages("duplicate", db.GetIndexes().GetDuplicateIndex().Tree());
}

Figures RunDatabase(const std::vector<bench::GeneratedReference>& refs, const Query& query,
                    const fs::path& path, size_t batch)
{
    Figures f;
    DBDatabase db;
    db.SetPath(path);
    CFileException error;
    const unsigned rw = CFile::modeReadWrite | CFile::shareExclusive;
    if (!db.OpenFile(CFile::modeCreate | rw, &error))
        std::exit(1);
    auto start = Clock::now();
    for (size_t i = 0; i < refs.size(); ++i) {
        DBRecord fresh;
        Fill(fresh, refs[i]);
        db.AddRecord(fresh, db.NextFreeRecordNumber());
        if (batch != 0 && (i + 1) % batch == 0)
            db.FlushHeader();
    }
    db.Close();
    f.add = Seconds(start);
    const auto dataBytes = FileSize(path),
               keyBytes = FileSize(fs::path(path).replace_extension(".qdx"));
    f.bytes = static_cast<double>(dataBytes + keyBytes);
    std::printf("Data file %.1f MB, key file %.1f MB\n", static_cast<double>(dataBytes) / 1e6,
                static_cast<double>(keyBytes) / 1e6);

    start = Clock::now();
    if (!db.OpenFile(rw, &error))
        std::exit(1);
    f.reopen = Seconds(start);

    start = Clock::now();
    RecordSet found;
    TermIndex& authors = db.GetIndexes().GetAuthorIndex();
    authors.LookupRecordSet(authors.TermKeyOf(CStyledString(query.author)), found);
    f.authorLookup = Seconds(start);
    f.authorHits = found.Count();

    start = Clock::now();
    TermIndex& keywords = db.GetIndexes().GetKeywordIndex();
    keywords.LookupRecordSet(keywords.TermKeyOf(CStyledString(query.keyword)), found);
    f.keywordLookup = Seconds(start);
    f.keywordHits = found.Count();

    start = Clock::now();
    BTreeCursor cursor(&db.GetIndexes().GetSortIndex(0));
    DBRecord record;
    for (bool on = cursor.MoveFirst(); on && f.rowsRead < kSortRows;
         on = cursor.MoveNext(), ++f.rowsRead) {
        const std::vector<uint8_t> item = cursor.GetKey();
        db.ReadRecord(record,
                      SortedRecordList::ItemRecordNumber(ItemBytes(item.data(), item.size())));
    }
    f.sortRows = Seconds(start);

    PrintTrees(db);

    start = Clock::now();
    for (size_t i = 0; i < refs.size() / kDeletedPart; ++i)
        db.DeleteRecord(DeletedNumber(i));
    db.Close();
    f.remove = Seconds(start);
    return f;
}

void Exec(sqlite3* db, const char* sql)
{
    char* message = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &message) != SQLITE_OK) {
        std::fprintf(stderr, "sqlite: %s\n", message ? message : "?");
        std::exit(1);
    }
}

sqlite3_stmt* Prepare(sqlite3* db, const char* sql)
{
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "sqlite: %s\n", sqlite3_errmsg(db));
        std::exit(1);
    }
    return statement;
}

void Run(sqlite3_stmt* statement)
{
    while (sqlite3_step(statement) == SQLITE_ROW) {
    }
    sqlite3_reset(statement);
}

int CountRows(sqlite3_stmt* statement)
{
    int rows = 0;
    while (sqlite3_step(statement) == SQLITE_ROW)
        ++rows;
    sqlite3_reset(statement);
    return rows;
}

// Prepares and runs a one-parameter query; answers its time, hits its rows.
double TimedLookup(sqlite3* db, const char* sql, const std::string& value, int& hits)
{
    const auto start = Clock::now();
    sqlite3_stmt* statement = Prepare(db, sql);
    sqlite3_bind_text(statement, 1, value.c_str(), -1, SQLITE_TRANSIENT);
    hits = CountRows(statement);
    const double time = Seconds(start);
    sqlite3_finalize(statement);
    return time;
}

Figures RunSqlite(const std::vector<bench::GeneratedReference>& refs, const Query& query,
                  const fs::path& path)
{
    Figures f;
    sqlite3* db = nullptr;
    sqlite3_open(path.c_str(), &db);
    auto start = Clock::now();
    Exec(db,
         "BEGIN;"
         "CREATE TABLE records(n INTEGER PRIMARY KEY, recid TEXT, workform INT, first_author TEXT,"
         " authors TEXT, title TEXT, journal TEXT, year TEXT, abstract TEXT, keywords TEXT);"
         "CREATE TABLE authors(n INT, name TEXT);"
         "CREATE TABLE keywords(n INT, word TEXT);"
         "CREATE VIRTUAL TABLE title_words USING fts5(title);"
         "CREATE INDEX r_author ON records(first_author); CREATE INDEX r_title ON records(title);"
         "CREATE INDEX r_journal ON records(journal); CREATE INDEX r_year ON records(year);"
         "CREATE INDEX a_name ON authors(name); CREATE INDEX k_word ON keywords(word);"
         "CREATE INDEX a_n ON authors(n); CREATE INDEX k_n ON keywords(n);");
    sqlite3_stmt* insert = Prepare(db, "INSERT INTO records VALUES(?,?,?,?,?,?,?,?,?,?)");
    sqlite3_stmt* author = Prepare(db, "INSERT INTO authors VALUES(?,?)");
    sqlite3_stmt* keyword = Prepare(db, "INSERT INTO keywords VALUES(?,?)");
    sqlite3_stmt* words = Prepare(db, "INSERT INTO title_words(rowid, title) VALUES(?,?)");
    for (size_t i = 0; i < refs.size(); ++i) {
        const auto& r = refs[i];
        const auto n = static_cast<int64_t>(i);
        const std::string recid = std::to_string(r.id * 10), authors = Join(r.authors, "\r\n"),
                          keywords = Join(r.keywords, "\r\n");
        sqlite3_bind_int64(insert, 1, n);
        sqlite3_bind_text(insert, 2, recid.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_int(insert, 3, static_cast<int>(r.type));
        sqlite3_bind_text(insert, 4, r.authors.empty() ? "" : r.authors[0].c_str(), -1,
                          SQLITE_TRANSIENT);
        sqlite3_bind_text(insert, 5, authors.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(insert, 6, r.title.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(insert, 7, r.container.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(insert, 8, r.year.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(insert, 9, r.abstract.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(insert, 10, keywords.c_str(), -1, SQLITE_TRANSIENT);
        Run(insert);
        for (const auto& name : r.authors) {
            sqlite3_bind_int64(author, 1, n);
            sqlite3_bind_text(author, 2, name.c_str(), -1, SQLITE_TRANSIENT);
            Run(author);
        }
        for (const auto& word : r.keywords) {
            sqlite3_bind_int64(keyword, 1, n);
            sqlite3_bind_text(keyword, 2, word.c_str(), -1, SQLITE_TRANSIENT);
            Run(keyword);
        }
        sqlite3_bind_int64(words, 1, n);
        sqlite3_bind_text(words, 2, r.title.c_str(), -1, SQLITE_TRANSIENT);
        Run(words);
    }
    Exec(db, "COMMIT");
    for (sqlite3_stmt* statement : {insert, author, keyword, words})
        sqlite3_finalize(statement);
    sqlite3_close(db);
    f.add = Seconds(start);
    f.bytes = static_cast<double>(FileSize(path));

    // Opening is lazy: the schema is read by the first statement.
    start = Clock::now();
    sqlite3_open(path.c_str(), &db);
    Exec(db, "SELECT count(*) FROM sqlite_master");
    f.reopen = Seconds(start);

    f.authorLookup =
        TimedLookup(db, "SELECT n FROM authors WHERE name = ?", query.author, f.authorHits);
    f.keywordLookup =
        TimedLookup(db, "SELECT n FROM keywords WHERE word = ?", query.keyword, f.keywordHits);

    start = Clock::now();
    sqlite3_stmt* sorted = Prepare(db, "SELECT * FROM records ORDER BY first_author LIMIT 50");
    while (sqlite3_step(sorted) == SQLITE_ROW) {
        for (int c = 0; c < 10; ++c)
            sqlite3_column_text(sorted, c);
        ++f.rowsRead;
    }
    sqlite3_finalize(sorted);
    f.sortRows = Seconds(start);

    start = Clock::now();
    Exec(db, "BEGIN");
    sqlite3_stmt* removes[] = {Prepare(db, "DELETE FROM records WHERE n = ?"),
                               Prepare(db, "DELETE FROM authors WHERE n = ?"),
                               Prepare(db, "DELETE FROM keywords WHERE n = ?"),
                               Prepare(db, "DELETE FROM title_words WHERE rowid = ?")};
    for (size_t i = 0; i < refs.size() / kDeletedPart; ++i) {
        for (sqlite3_stmt* remove : removes) {
            sqlite3_bind_int64(remove, 1, DeletedNumber(i));
            Run(remove);
        }
    }
    for (sqlite3_stmt* remove : removes)
        sqlite3_finalize(remove);
    Exec(db, "COMMIT");
    sqlite3_close(db);
    f.remove = Seconds(start);
    return f;
}

class SilentPrompts : public PromptService {
public:
    int Show(const std::string&, unsigned style, unsigned) override { return DefaultAnswer(style); }
};

// Runs one side in a child; its figures come back through a pipe, its peak memory from wait4.
template <class Side> Figures InChild(Side side)
{
    int channel[2];
    if (pipe(channel) != 0)
        std::exit(1);
    std::fflush(stdout);
    const pid_t child = fork();
    if (child == 0) {
        close(channel[0]);
        const Figures f = side();
        std::fflush(stdout);
        const bool sent = write(channel[1], &f, sizeof f) == static_cast<ssize_t>(sizeof f);
        _exit(sent ? 0 : 1);
    }
    close(channel[1]);
    Figures f;
    const bool received = read(channel[0], &f, sizeof f) == static_cast<ssize_t>(sizeof f);
    close(channel[0]);
    int status = 0;
    rusage usage{};
    wait4(child, &status, 0, &usage);
    if (!received || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "a benchmark child failed\n");
        std::exit(1);
    }
    f.peakKb = usage.ru_maxrss;
    return f;
}

} // namespace

int main(int argc, char** argv)
{
    const size_t count = argc > 1 ? static_cast<size_t>(std::atol(argv[1])) : 100000;
    const size_t batch = argc > 2 ? static_cast<size_t>(std::atol(argv[2])) : 0;
    if (count == 0 || !sqlite3_compileoption_used("ENABLE_FTS5")) {
        std::fprintf(stderr, "usage: database_bench [records [flush every]]; SQLite needs FTS5\n");
        return 1;
    }
    SilentPrompts prompts;
    SetPromptService(&prompts);
    const auto refs = bench::ReferenceGenerator(20261214).Generate(count);
    // Terms that many records share: the first author and first keyword of a record in the middle.
    Query query;
    for (size_t i = count / 2; i < count && (query.author.empty() || query.keyword.empty()); ++i) {
        if (query.author.empty() && !refs[i].authors.empty())
            query.author = refs[i].authors[0];
        if (query.keyword.empty() && !refs[i].keywords.empty())
            query.keyword = refs[i].keywords[0];
    }
    const fs::path folder =
        fs::temp_directory_path() / ("qx_database_bench_" + std::to_string(getpid()));
    fs::create_directories(folder);
    const Figures ours =
        InChild([&] { return RunDatabase(refs, query, folder / "refs.qdt", batch); });
    const Figures base = InChild([&] { return RunSqlite(refs, query, folder / "refs.sqlite"); });
    fs::remove_all(folder);
    SetPromptService(nullptr);

    std::printf("\n%zu records%s; author \"%s\", keyword \"%s\"\n", count,
                batch ? (", flushed every " + std::to_string(batch)).c_str() : ", one pass",
                query.author.c_str(), query.keyword.c_str());
    std::printf("%-34s %12s %12s %8s\n", "", "Quillex", "SQLite", "ratio");
    const auto row = [](const char* what, double a, double b, double scale, const char* unit) {
        std::printf("%-34s %12.3f %12.3f %8.2f  %s\n", what, a * scale, b * scale,
                    b > 0 ? a / b : 0.0, unit);
    };
    row("add and close", ours.add, base.add, 1, "s");
    std::printf("%-34s %12.0f %12.0f %8.2f\n", "records per second",
                static_cast<double>(count) / ours.add, static_cast<double>(count) / base.add,
                base.add / ours.add);
    row("reopen", ours.reopen, base.reopen, 1000, "ms");
    row("author look-up", ours.authorLookup, base.authorLookup, 1000, "ms");
    row("keyword look-up", ours.keywordLookup, base.keywordLookup, 1000, "ms");
    row("first 50 rows of sort index 0", ours.sortRows, base.sortRows, 1000, "ms");
    row("delete a tenth and close", ours.remove, base.remove, 1, "s");
    row("files after adding", ours.bytes, base.bytes, 1e-6, "MB");
    row("peak memory", static_cast<double>(ours.peakKb), static_cast<double>(base.peakKb), 1e-3,
        "MB");
    std::printf("hits: author %d / %d, keyword %d / %d, rows %d / %d\n", ours.authorHits,
                base.authorHits, ours.keywordHits, base.keywordHits, ours.rowsRead, base.rowsRead);
    return 0;
}
