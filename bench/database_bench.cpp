// A whole database against SQLite. N generated references (100,000 by default; the first
// argument changes it, 500000 for the large run) are added into a new database with every
// index kept (workform, author, journal, title, date, keyword, word-prefix, the two maintained
// sort indexes and the duplicate index) and the database is closed; with a second argument B
// both sides flush every B records (ours FlushHeader, SQLite one transaction per flush), else
// each adds in one pass; a third sets both cache budgets in megabytes. Each side then reopens
// (timed), closes at once (a close without changes), reopens, looks up an author and a keyword,
// reads the first screen (50 rows of the record-ID order), and deletes every tenth record and
// closes (timed, wall and processor time: the machine may be shared).
//
// SQLite is given what ours keeps: the same cache budget (PRAGMA cache_size of our page
// cache's bytes), tables with indexes for the author terms (a chapter's editors included),
// keywords, title, journal, word prefixes (first four letters of the words of authors,
// editors, title, journal and keywords), dates,
// the workform, the duplicate key and the two sort keys (record ID; author, title, date).
// The author, keyword and prefix tables are indexed by term and record number, which serves
// both a look-up by term and finding one record's row. As ours reads a deleted record back to
// find its entries, SQLite's delete reads the record's row, makes its authors, keywords and
// prefixes again as adding made them, deletes each of those rows and then the record's.
//
// Each side runs in its own child process, forked before any reference exists, and makes the
// references one at a time from the same seed: its peak memory (from wait4) is its own. The
// temporary folder is removed on every path, a failed child included. Prints per-record cost,
// times, file sizes and peak memory of both sides with their ratios. QX_BENCH_OURS_ONLY=1 runs
// our side alone in this process; QX_BENCH_PROFILE_DELETE names a perf control fifo that is told
// "enable" when the deleting starts; QX_BENCH_KEEP_FILES names a folder that receives a copy of
// our data and key files as the adds left them, and QX_BENCH_FROM_FILES names such a folder
// that our side starts from instead of adding (its "add" time is then the copy's); with
// QX_BENCH_ADD_MORE=M as well it then adds the generator's next M records to them, printing the
// rate of each 5,000 (adding near the key file's format end: build the files once with
// QX_BENCH_KEEP_FILES, then run ours only from them; QX_BENCH_KEEP_FILES then keeps the files
// as the further adds left them). "Peak memory while adding" is each side's
// peak once its records are added and its files closed; QX_BENCH_MEMORY=1 prints where our
// side's memory is every 50,000 records added and once closed.
#include <malloc.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "bench/bench_fixture.h"
#include "bench/refgen/reference_generator.h"
#include "database/db_database.h"
#include "database/search/search_source.h"
#include "database/storage/btree_cursor.h"
#include "database/storage/file_capacity.h"
#include "database/storage/page_cache.h"
#include "platform/prompt.h"
#include "tests/database/db_database_test_access.h"

namespace {

using namespace qx;
using bench::Clock;
using bench::Seconds;
namespace fs = std::filesystem;

constexpr uint64_t kSeed = 20261214;
// A tenth of the records are deleted (10,000 of 100,000).
constexpr size_t kDeletedPart = 10;
constexpr int kSortRows = 50;

// What both sides measure; passed from the child through a pipe.
struct Figures {
    double add = 0, reopen = 0, unchangedClose = 0, authorLookup = 0, keywordLookup = 0,
           sortRows = 0, remove = 0, removeCpu = 0;
    double bytes = 0;
    int authorHits = 0, keywordHits = 0, rowsRead = 0;
    long peakKb = 0;
    long addPeakKb = 0; // the peak once the records are added and the database closed
    double cpu = 0;     // user and system time of the whole side
};

// Terms that many records share: the first author and first keyword of a record in the middle.
struct Query {
    std::string author, keyword;
    void Take(const bench::GeneratedReference& ref)
    {
        if (author.empty() && !ref.authors.empty())
            author = ref.authors[0];
        if (keyword.empty() && !ref.keywords.empty())
            keyword = ref.keywords[0];
    }
};

// The references one at a time, so that no side holds them all.
template <class F> Query ForEachReference(size_t count, F&& f)
{
    bench::ReferenceGenerator generator(kSeed);
    Query query;
    for (size_t i = 0; i < count; ++i) {
        const bench::GeneratedReference ref = generator.Next();
        if (i >= count / 2)
            query.Take(ref);
        f(i, ref);
    }
    return query;
}

// The i-th number deleted: every tenth record.
int32_t DeletedNumber(size_t i)
{
    return static_cast<int32_t>(i * kDeletedPart);
}

uintmax_t FileSize(const fs::path& path)
{
    std::error_code error;
    const auto size = fs::file_size(path, error);
    return error ? 0 : size;
}

void Fill(DBRecord& record, const bench::GeneratedReference& ref)
{
    record.SetRecordIdText(std::to_string(ref.id * 10));
    record.SetWorkform(static_cast<int16_t>(ref.type));
    record.SetField(1, CStyledString(bench::Join(ref.authors, "\r\n")));
    record.SetField(4, CStyledString(ref.title));
    if (ref.type == bench::RefType::Chapter) {
        record.SetField(7, CStyledString(bench::Join(ref.editors, "\r\n")));
        record.SetField(9, CStyledString(ref.container)); // the book's title
    } else {
        record.SetField(10, CStyledString(ref.container));
    }
    record.SetField(20, CStyledString(ref.year));
    record.SetField(25, CStyledString(ref.abstract));
    record.SetField(45, CStyledString(bench::Join(ref.keywords, "\r\n"))); // one keyword a line
}

// What /proc/self/status gives for field ("VmRSS:"), in kB; 0 when it does not say.
long StatusKb(const char* field)
{
    long kb = 0;
    if (FILE* status = std::fopen("/proc/self/status", "r")) {
        char line[256];
        const size_t length = std::strlen(field);
        while (std::fgets(line, sizeof line, status))
            if (std::strncmp(line, field, length) == 0)
                kb = std::atol(line + length);
        std::fclose(status);
    }
    return kb;
}

// With QX_BENCH_MEMORY set, where the memory is after `added` records: resident now and at its
// peak, the heap's bytes in use and free (the free part resident or not), the page cache's
// buffers and the pending record sets.
void PrintMemory(const DBDatabase& db, const char* when, size_t added)
{
    static const bool on = std::getenv("QX_BENCH_MEMORY") != nullptr;
    if (!on)
        return;
    const struct mallinfo2 heap = mallinfo2();
    std::printf("  memory %s %zu: resident %.1f MB (peak %.1f), heap %.1f MB in use + %.1f free, "
                "page cache %.1f MB, pending sets %.1f MB\n",
                when, added, static_cast<double>(StatusKb("VmRSS:")) * 1e-3,
                static_cast<double>(StatusKb("VmHWM:")) * 1e-3,
                static_cast<double>(heap.uordblks + heap.hblkhd) * 1e-6,
                static_cast<double>(heap.fordblks) * 1e-6,
                static_cast<double>(PageCache::Instance().BytesHeld()) * 1e-6,
                static_cast<double>(db.GetIndexes().GetPendingBudget().Used()) * 1e-6);
    std::fflush(stdout);
}

bool Open(DBDatabase& db, unsigned mode)
{
    CFileException error;
    return db.OpenFile(mode | CFile::modeReadWrite | CFile::shareExclusive, &error);
}

// Adds `more` records after the `count` a kept run left (the generator's next ones), in one
// pass as the first run added, printing the rate of each 5,000 in records a second of wall and
// of processor time; stops early when the database refuses a record at its format's end.
void AddMore(DBDatabase& db, size_t count, size_t more)
{
    if (!Open(db, 0))
        std::exit(1);
    constexpr size_t kStep = 5000;
    auto start = Clock::now();
    double cpu = bench::CpuSeconds();
    size_t added = 0;
    try {
        ForEachReference(count + more, [&](size_t i, const bench::GeneratedReference& ref) {
            if (i < count)
                return;
            DBRecord fresh;
            Fill(fresh, ref);
            db.AddRecord(fresh, db.NextFreeRecordNumber());
            if (++added % kStep == 0) {
                const double wall = Seconds(start), used = bench::CpuSeconds() - cpu;
                std::printf("  %zu records: %.0f a second, %.0f a processor second; key file "
                            "%.1f MB\n",
                            count + added, kStep / wall, kStep / used,
                            static_cast<double>(
                                FileSize(fs::path(db.GetPath()).replace_extension(".qdx"))) /
                                1e6);
                std::fflush(stdout);
                start = Clock::now();
                cpu = bench::CpuSeconds();
            }
        });
    } catch (const CFileCapacityException&) {
        std::printf("  the database refused record %zu at its format's end\n", count + added + 1);
    }
    db.Close();
}

Figures RunDatabase(size_t count, size_t batch, const fs::path& path, Query& query)
{
    Figures f;
    DBDatabase db;
    db.SetPath(path);
    auto start = Clock::now();
    const char* from = std::getenv("QX_BENCH_FROM_FILES");
    if (from && *from) {
        // The files a kept run left, so that the steps after adding can be timed again and
        // again without adding.
        for (const fs::path& file : {path, fs::path(path).replace_extension(".qdx")})
            fs::copy_file(fs::path(from) / file.filename(), file,
                          fs::copy_options::overwrite_existing);
        query = ForEachReference(count, [](size_t, const bench::GeneratedReference&) {});
    } else {
        if (!Open(db, CFile::modeCreate))
            std::exit(1);
        query = ForEachReference(count, [&](size_t i, const bench::GeneratedReference& ref) {
            DBRecord fresh;
            Fill(fresh, ref);
            db.AddRecord(fresh, db.NextFreeRecordNumber());
            if (batch != 0 && (i + 1) % batch == 0)
                db.FlushHeader();
            if ((i + 1) % 50000 == 0)
                PrintMemory(db, "after", i + 1);
        });
        db.Close();
        PrintMemory(db, "closed at", count);
    }
    f.add = Seconds(start);
    if (const char* more = std::getenv("QX_BENCH_ADD_MORE"); more && from && *from) {
        AddMore(db, count, static_cast<size_t>(std::atol(more)));
        f.add = Seconds(start);
        // The files as the further adds left them, to start the next run from.
        if (const char* keep = std::getenv("QX_BENCH_KEEP_FILES"); keep && *keep) {
            const fs::path folder(keep);
            fs::create_directories(folder);
            for (const fs::path& file : {path, fs::path(path).replace_extension(".qdx")})
                fs::copy_file(file, folder / file.filename(), fs::copy_options::overwrite_existing);
        }
    }
    {
        rusage usage{};
        getrusage(RUSAGE_SELF, &usage);
        f.addPeakKb = usage.ru_maxrss;
    }
    // A database added on to its format's end refuses the deletions below: the adding is the
    // run's figure.
    if (std::getenv("QX_BENCH_ADD_MORE") && from && *from)
        return f;
    const auto dataBytes = FileSize(path),
               keyBytes = FileSize(fs::path(path).replace_extension(".qdx"));
    f.bytes = static_cast<double>(dataBytes + keyBytes);
    std::printf("Quillex: data file %.1f MB, key file %.1f MB\n",
                static_cast<double>(dataBytes) / 1e6, static_cast<double>(keyBytes) / 1e6);
    // A copy of both files as the adds left them, to compare the bytes of two builds.
    if (const char* keep = std::getenv("QX_BENCH_KEEP_FILES"); keep && *keep && !(from && *from)) {
        const fs::path folder(keep);
        fs::create_directories(folder);
        for (const fs::path& file : {path, fs::path(path).replace_extension(".qdx")})
            fs::copy_file(file, folder / file.filename(), fs::copy_options::overwrite_existing);
    }

    start = Clock::now();
    if (!Open(db, 0))
        std::exit(1);
    f.reopen = Seconds(start);
    start = Clock::now();
    db.Close();
    f.unchangedClose = Seconds(start);
    if (!Open(db, 0))
        std::exit(1);

    start = Clock::now();
    RecordSet found;
    SearchSource source(db);
    TermIndex& authors = *source.TermIndexes()[0];
    authors.LookupRecordSet(authors.TermKeyOf(CStyledString(query.author)), found);
    f.authorLookup = Seconds(start);
    f.authorHits = found.Count();

    start = Clock::now();
    TermIndex& keywords = *source.TermIndexes()[3];
    keywords.LookupRecordSet(keywords.TermKeyOf(CStyledString(query.keyword)), found);
    f.keywordLookup = Seconds(start);
    f.keywordHits = found.Count();

    start = Clock::now();
    BTreeCursor cursor(&source.RecordIdIndex());
    DBRecord record;
    for (bool on = cursor.MoveFirst(); on && f.rowsRead < kSortRows;
         on = cursor.MoveNext(), ++f.rowsRead) {
        const std::vector<uint8_t> item = cursor.GetKey();
        db.ReadRecord(record,
                      SortedRecordList::ItemRecordNumber(ItemBytes(item.data(), item.size())));
    }
    f.sortRows = Seconds(start);

    // A profiler started with its counters off (perf record -D -1 --control fifo:PATH) counts
    // the deleting alone.
    if (const char* fifo = std::getenv("QX_BENCH_PROFILE_DELETE"); fifo && *fifo)
        if (FILE* control = std::fopen(fifo, "w")) {
            std::fputs("enable\n", control);
            std::fclose(control);
        }
    // One pass over the set, as Delete Marked Records runs it.
    RecordSet toDelete, deleted;
    for (size_t i = 0; i < count / kDeletedPart; ++i)
        toDelete.Add(DeletedNumber(i));
    start = Clock::now();
    const double cpu = bench::CpuSeconds();
    DBDatabaseTestAccess::DeleteRecords(db, toDelete, deleted);
    db.Close();
    f.remove = Seconds(start);
    f.removeCpu = bench::CpuSeconds() - cpu;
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
    if (sqlite3_step(statement) == SQLITE_ERROR) {
        std::fprintf(stderr, "sqlite: %s\n", sqlite3_errmsg(sqlite3_db_handle(statement)));
        std::exit(1);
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

void Text(sqlite3_stmt* statement, int column, const std::string& text)
{
    sqlite3_bind_text(statement, column, text.c_str(), static_cast<int>(text.size()),
                      SQLITE_TRANSIENT);
}

// The first four letters (ASCII folded) of every word of text, added to prefixes.
void AddPrefixes(const std::string& text, std::set<std::string>& prefixes)
{
    for (size_t at = 0; at < text.size();) {
        const auto isWord = [&](size_t i) { return std::isalnum(static_cast<uint8_t>(text[i])); };
        while (at < text.size() && !isWord(at))
            ++at;
        std::string prefix;
        for (; at < text.size() && isWord(at); ++at)
            if (prefix.size() < 4)
                prefix += static_cast<char>(std::toupper(static_cast<uint8_t>(text[at])));
        if (!prefix.empty())
            prefixes.insert(prefix);
    }
}

std::string Lower(std::string text)
{
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<uint8_t>(c)));
    return text;
}

// As ours: last names of the authors, the title's start and the year.
std::string DuplicateKey(const bench::GeneratedReference& r)
{
    std::string key;
    for (const auto& name : r.authors)
        key += Lower(name.substr(0, name.find(','))) + " ";
    return key + "|" + Lower(r.title.substr(0, 40)) + "|" + r.year;
}

// The rows of the author, keyword and prefix tables of one record, made from the texts its row
// keeps: adding and deleting make them alike.
struct SqliteTerms {
    std::set<std::string> names;
    std::vector<std::string> keywords;
    std::set<std::string> prefixes;
};

// The lines of text (joined with CR LF), none when text is empty.
std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    for (size_t at = 0; !text.empty();) {
        const size_t end = text.find("\r\n", at);
        lines.push_back(text.substr(at, end - at));
        if (end == std::string::npos)
            break;
        at = end + 2;
    }
    return lines;
}

// A chapter's editors are in our author and word-prefix indexes too (field 7).
SqliteTerms TermsOf(const std::string& authors, const std::string& editors,
                    const std::string& title, const std::string& journal,
                    const std::string& keywords)
{
    SqliteTerms terms;
    for (const std::string* text : {&authors, &editors})
        for (std::string& name : Lines(*text))
            terms.names.insert(std::move(name));
    terms.keywords = Lines(keywords);
    for (const std::string* text : {&authors, &editors, &title, &journal, &keywords})
        AddPrefixes(*text, terms.prefixes);
    return terms;
}

// Runs each statement once for every term of its table, bound to n and the term.
void RunForTerms(const SqliteTerms& terms, int64_t n, sqlite3_stmt* author, sqlite3_stmt* keyword,
                 sqlite3_stmt* prefix)
{
    const auto run = [n](sqlite3_stmt* statement, const std::string& text) {
        sqlite3_bind_int64(statement, 1, n);
        Text(statement, 2, text);
        Run(statement);
    };
    for (const auto& name : terms.names)
        run(author, name);
    for (const auto& word : terms.keywords)
        run(keyword, word);
    for (const auto& letters : terms.prefixes)
        run(prefix, letters);
}

// Its tables hold what our indexes hold; each statement bound and run per record.
class SqliteAdder {
public:
    explicit SqliteAdder(sqlite3* db)
    {
        Exec(db,
             "CREATE TABLE records(n INTEGER PRIMARY KEY, recid TEXT, workform INT,"
             " first_author TEXT, authors TEXT, editors TEXT, title TEXT, journal TEXT,"
             " year TEXT, abstract TEXT, keywords TEXT, dupkey TEXT);"
             "CREATE TABLE authors(n INT, name TEXT);"
             "CREATE TABLE keywords(n INT, word TEXT);"
             "CREATE TABLE prefixes(n INT, prefix TEXT);"
             "CREATE INDEX r_recid ON records(recid);"
             "CREATE INDEX r_sort1 ON records(first_author, title, year);"
             "CREATE INDEX r_title ON records(title); CREATE INDEX r_journal ON records(journal);"
             "CREATE INDEX r_year ON records(year); CREATE INDEX r_workform ON records(workform);"
             "CREATE INDEX r_dupkey ON records(dupkey);"
             "CREATE INDEX a_name ON authors(name, n); CREATE INDEX k_word ON keywords(word, n);"
             "CREATE INDEX p_prefix ON prefixes(prefix, n);");
        m_record = Prepare(db, "INSERT INTO records VALUES(?,?,?,?,?,?,?,?,?,?,?,?)");
        m_author = Prepare(db, "INSERT INTO authors VALUES(?,?)");
        m_keyword = Prepare(db, "INSERT INTO keywords VALUES(?,?)");
        m_prefix = Prepare(db, "INSERT INTO prefixes VALUES(?,?)");
    }
    ~SqliteAdder()
    {
        for (sqlite3_stmt* statement : {m_record, m_author, m_keyword, m_prefix})
            sqlite3_finalize(statement);
    }

    void Add(int64_t n, const bench::GeneratedReference& r)
    {
        // Only a chapter keeps its editors, as ours (field 7).
        const bool chapter = r.type == bench::RefType::Chapter;
        const std::string recid = std::to_string(r.id * 10),
                          authors = bench::Join(r.authors, "\r\n"),
                          editors = chapter ? bench::Join(r.editors, "\r\n") : std::string(),
                          keywords = bench::Join(r.keywords, "\r\n"), dupkey = DuplicateKey(r);
        sqlite3_bind_int64(m_record, 1, n);
        Text(m_record, 2, recid);
        sqlite3_bind_int(m_record, 3, static_cast<int>(r.type));
        Text(m_record, 4, r.authors.empty() ? std::string() : r.authors[0]);
        Text(m_record, 5, authors);
        Text(m_record, 6, editors);
        Text(m_record, 7, r.title);
        Text(m_record, 8, r.container);
        Text(m_record, 9, r.year);
        Text(m_record, 10, r.abstract);
        Text(m_record, 11, keywords);
        Text(m_record, 12, dupkey);
        Run(m_record);
        RunForTerms(TermsOf(authors, editors, r.title, r.container, keywords), n, m_author,
                    m_keyword, m_prefix);
    }

private:
    sqlite3_stmt* m_record;
    sqlite3_stmt* m_author;
    sqlite3_stmt* m_keyword;
    sqlite3_stmt* m_prefix;
};

// Deletes a record as ours does: its row read back gives the rows of its terms.
class SqliteDeleter {
public:
    explicit SqliteDeleter(sqlite3* db)
        : m_read(Prepare(
              db, "SELECT authors, editors, title, journal, keywords FROM records WHERE n = ?")),
          m_author(Prepare(db, "DELETE FROM authors WHERE n = ?1 AND name = ?2")),
          m_keyword(Prepare(db, "DELETE FROM keywords WHERE n = ?1 AND word = ?2")),
          m_prefix(Prepare(db, "DELETE FROM prefixes WHERE n = ?1 AND prefix = ?2")),
          m_record(Prepare(db, "DELETE FROM records WHERE n = ?"))
    {
    }
    ~SqliteDeleter()
    {
        for (sqlite3_stmt* statement : {m_read, m_author, m_keyword, m_prefix, m_record})
            sqlite3_finalize(statement);
    }

    void Delete(int64_t n)
    {
        sqlite3_bind_int64(m_read, 1, n);
        if (sqlite3_step(m_read) != SQLITE_ROW) {
            sqlite3_reset(m_read);
            return;
        }
        const auto column = [&](int c) {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(m_read, c));
            return std::string(text ? text : "",
                               static_cast<size_t>(sqlite3_column_bytes(m_read, c)));
        };
        const SqliteTerms terms = TermsOf(column(0), column(1), column(2), column(3), column(4));
        sqlite3_reset(m_read);
        RunForTerms(terms, n, m_author, m_keyword, m_prefix);
        sqlite3_bind_int64(m_record, 1, n);
        Run(m_record);
    }

private:
    sqlite3_stmt* m_read;
    sqlite3_stmt* m_author;
    sqlite3_stmt* m_keyword;
    sqlite3_stmt* m_prefix;
    sqlite3_stmt* m_record;
};

sqlite3* OpenSqlite(const fs::path& path)
{
    sqlite3* db = nullptr;
    if (sqlite3_open(path.c_str(), &db) != SQLITE_OK)
        std::exit(1);
    // Our page cache's budget, in KiB.
    const std::string pragma =
        "PRAGMA cache_size = -" + std::to_string(PageCache::Instance().ByteLimit() >> 10) + ";";
    Exec(db, pragma.c_str());
    return db;
}

Figures RunSqlite(size_t count, size_t batch, const fs::path& path, Query& query)
{
    Figures f;
    sqlite3* db = OpenSqlite(path);
    auto start = Clock::now();
    {
        SqliteAdder adder(db);
        Exec(db, "BEGIN");
        query = ForEachReference(count, [&](size_t i, const bench::GeneratedReference& ref) {
            adder.Add(static_cast<int64_t>(i), ref);
            if (batch != 0 && (i + 1) % batch == 0)
                Exec(db, "COMMIT; BEGIN");
        });
        Exec(db, "COMMIT");
    }
    sqlite3_close(db);
    f.add = Seconds(start);
    {
        rusage usage{};
        getrusage(RUSAGE_SELF, &usage);
        f.addPeakKb = usage.ru_maxrss;
    }
    f.bytes = static_cast<double>(FileSize(path));

    // Opening is lazy: the schema is read by the first statement.
    start = Clock::now();
    db = OpenSqlite(path);
    Exec(db, "SELECT count(*) FROM sqlite_master");
    f.reopen = Seconds(start);
    start = Clock::now();
    sqlite3_close(db);
    f.unchangedClose = Seconds(start);
    db = OpenSqlite(path);

    f.authorLookup =
        TimedLookup(db, "SELECT n FROM authors WHERE name = ?", query.author, f.authorHits);
    f.keywordLookup =
        TimedLookup(db, "SELECT n FROM keywords WHERE word = ?", query.keyword, f.keywordHits);

    start = Clock::now();
    sqlite3_stmt* sorted = Prepare(db, "SELECT * FROM records ORDER BY recid LIMIT 50");
    while (sqlite3_step(sorted) == SQLITE_ROW) {
        for (int c = 0; c < 12; ++c)
            sqlite3_column_text(sorted, c);
        ++f.rowsRead;
    }
    sqlite3_finalize(sorted);
    f.sortRows = Seconds(start);

    start = Clock::now();
    const double cpu = bench::CpuSeconds();
    Exec(db, "BEGIN");
    {
        SqliteDeleter deleter(db);
        for (size_t i = 0; i < count / kDeletedPart; ++i)
            deleter.Delete(DeletedNumber(i));
    }
    Exec(db, "COMMIT");
    sqlite3_close(db);
    f.remove = Seconds(start);
    f.removeCpu = bench::CpuSeconds() - cpu;
    return f;
}

class SilentPrompts : public PromptService {
public:
    int Show(const std::string&, unsigned style, unsigned) override { return DefaultAnswer(style); }
};

// What the child sends back.
struct Report {
    Figures figures;
    char author[256] = {};
    char keyword[256] = {};
};

double CpuSeconds(const rusage& usage)
{
    const auto seconds = [](const timeval& t) {
        return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) * 1e-6;
    };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// Runs one side in a child; its figures come back through a pipe, its peak memory from wait4.
// False when the child failed.
template <class Side> bool InChild(Side side, Figures& f, Query& query)
{
    int channel[2];
    if (pipe(channel) != 0)
        return false;
    std::fflush(stdout);
    const pid_t child = fork();
    if (child == 0) {
        close(channel[0]);
        Report report;
        Query found;
        report.figures = side(found);
        found.author.copy(report.author, sizeof report.author - 1);
        found.keyword.copy(report.keyword, sizeof report.keyword - 1);
        std::fflush(stdout);
        const bool sent =
            write(channel[1], &report, sizeof report) == static_cast<ssize_t>(sizeof report);
        _exit(sent ? 0 : 1);
    }
    close(channel[1]);
    if (child < 0) {
        close(channel[0]);
        return false;
    }
    Report report;
    const bool received =
        read(channel[0], &report, sizeof report) == static_cast<ssize_t>(sizeof report);
    close(channel[0]);
    int status = 0;
    rusage usage{};
    wait4(child, &status, 0, &usage);
    if (!received || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return false;
    f = report.figures;
    f.peakKb = usage.ru_maxrss;
    f.cpu = CpuSeconds(usage);
    query = Query{report.author, report.keyword};
    return true;
}

// What the process holds in memory now (0 when /proc does not say).
double ResidentMegabytes()
{
    long pages = 0, resident = 0;
    if (FILE* statm = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2)
            resident = 0;
        std::fclose(statm);
    }
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) * 1e-6;
}

// The benchmark's folder, removed however the run ends (an interrupt included).
fs::path g_folder;

void RemoveFolder()
{
    std::error_code error;
    if (!g_folder.empty())
        fs::remove_all(g_folder, error);
}

extern "C" void OnSignal(int signal)
{
    RemoveFolder();
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

} // namespace

int main(int argc, char** argv)
{
    const size_t count = argc > 1 ? static_cast<size_t>(std::atol(argv[1])) : 100000;
    const size_t batch = argc > 2 ? static_cast<size_t>(std::atol(argv[2])) : 0;
    const long cacheMegabytes = argc > 3 ? std::atol(argv[3]) : 0;
    if (count == 0 || argc > 4 || cacheMegabytes < 0) {
        std::fprintf(stderr, "usage: database_bench [records (100000; 500000 for the large run)"
                             " [flush every (0: one pass) [cache megabytes]]]\n");
        return 1;
    }
    if (cacheMegabytes > 0)
        PageCache::Instance().SetByteLimit(static_cast<size_t>(cacheMegabytes) << 20);
    SilentPrompts prompts;
    SetPromptService(&prompts);
    g_folder = fs::temp_directory_path() / ("qx_database_bench_" + std::to_string(getpid()));
    fs::create_directories(g_folder);
    std::atexit(RemoveFolder);
    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);

    Figures ours, base;
    Query query, baseQuery;
    if (const char* only = std::getenv("QX_BENCH_OURS_ONLY"); only && *only == '1') {
        // Our side alone in this process, for profilers that do not follow a fork.
        ours = RunDatabase(count, batch, g_folder / "refs.qdt", query);
        RemoveFolder();
        SetPromptService(nullptr);
        rusage usage{};
        getrusage(RUSAGE_SELF, &usage);
        std::printf("add and close %.3f s, %.3f us per record; delete a tenth and close %.3f s"
                    " (%.3f s processor); CPU %.3f s; peak %.1f MB (%.1f MB while adding); "
                    "resident after close %.1f MB\n",
                    ours.add, ours.add / static_cast<double>(count) * 1e6, ours.remove,
                    ours.removeCpu, CpuSeconds(usage), static_cast<double>(usage.ru_maxrss) * 1e-3,
                    static_cast<double>(ours.addPeakKb) * 1e-3, ResidentMegabytes());
        return 0;
    }
    const bool ran =
        InChild([&](Query& q) { return RunDatabase(count, batch, g_folder / "refs.qdt", q); }, ours,
                query) &&
        InChild([&](Query& q) { return RunSqlite(count, batch, g_folder / "refs.sqlite", q); },
                base, baseQuery);
    RemoveFolder();
    SetPromptService(nullptr);
    if (!ran) {
        std::fprintf(stderr, "a benchmark child failed\n");
        return 1;
    }

    double load[1] = {0};
    getloadavg(load, 1);
    std::printf("\n%zu records%s; author \"%s\", keyword \"%s\"; cache %zu MB each; load %.2f\n",
                count, batch ? (", flushed every " + std::to_string(batch)).c_str() : ", one pass",
                query.author.c_str(), query.keyword.c_str(),
                PageCache::Instance().ByteLimit() >> 20, load[0]);
    std::printf("%-34s %12s %12s %8s\n", "", "Quillex", "SQLite", "ratio");
    const auto row = [](const char* what, double a, double b, double scale, const char* unit) {
        std::printf("%-34s %12.3f %12.3f %8.2f  %s\n", what, a * scale, b * scale,
                    b > 0 ? a / b : 0.0, unit);
    };
    const double n = static_cast<double>(count);
    row("add and close", ours.add, base.add, 1, "s");
    row("cost per record added", ours.add / n, base.add / n, 1e6, "us");
    row("reopen", ours.reopen, base.reopen, 1000, "ms");
    row("close without changes", ours.unchangedClose, base.unchangedClose, 1000, "ms");
    row("author look-up", ours.authorLookup, base.authorLookup, 1000, "ms");
    row("keyword look-up", ours.keywordLookup, base.keywordLookup, 1000, "ms");
    row("first screen (50 rows by ID)", ours.sortRows, base.sortRows, 1000, "ms");
    row("delete a tenth and close", ours.remove, base.remove, 1, "s");
    row("  its processor time", ours.removeCpu, base.removeCpu, 1, "s");
    row("files after adding", ours.bytes, base.bytes, 1e-6, "MB");
    row("CPU time of the side", ours.cpu, base.cpu, 1, "s");
    row("peak memory while adding", static_cast<double>(ours.addPeakKb),
        static_cast<double>(base.addPeakKb), 1e-3, "MB");
    row("peak memory", static_cast<double>(ours.peakKb), static_cast<double>(base.peakKb), 1e-3,
        "MB");
    std::printf("hits: author %d / %d, keyword %d / %d, rows %d / %d\n", ours.authorHits,
                base.authorHits, ours.keywordHits, base.keywordHits, ours.rowsRead, base.rowsRead);
    return 0;
}
