// SearchSource: what a search needs of one open database, in one place: the set of all
// records, the word-prefix, term, date, workform and record-ID indexes, the groups, the workform
// list and the records themselves, plus the scratch buffer the record tests fold text into
// (texts of the record under test are never changed). Not owned; the database must outlive
// the source. Main thread only; a worker testing records has a source of its own, whose fold
// buffer and workform list are all the record tests that allow workers use of it.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "database/record_set.h"

namespace qx {

class DBDatabase;
class DBRecord;
class DateIndex;
class SortedRecordList;
class StoredRecordReader;
class TermIndex;
class WordPrefixIndex;
class WorkformIndex;
class WorkformListBase;

class SearchSource {
public:
    explicit SearchSource(DBDatabase& database) : m_database(database) {}

    const RecordSet& AllRecords();
    WordPrefixIndex& WordPrefixes();
    // The author, title, journal and keyword indexes.
    std::array<TermIndex*, 4> TermIndexes();
    DateIndex& Dates();
    // The workform index: each workform name with its records.
    WorkformIndex& WorkformNames();
    // Sort index 0, in record-ID order.
    SortedRecordList& RecordIdIndex();
    bool GroupExists(const std::string& name);
    // The group's set; nullptr when the database has no group of that name.
    const RecordSet* FindGroup(const std::string& name);
    // The workform list the workform index names records by.
    const WorkformListBase& Workforms();
    // Reads stored record n (the database's errors propagate).
    void ReadRecord(DBRecord& record, int32_t number);
    // A reader of the listed records for worker threads (stored_record_reader.h).
    std::unique_ptr<StoredRecordReader> ListedRecords(std::span<const int32_t> numbers);
    // A source of the same database with the default settings, for a worker's record tests.
    SearchSource ForWorker() { return SearchSource(m_database); }

    // Whether term nodes read whole terms from the term indexes for records they surely match
    // (on by default). Reading them costs a key walk; an and of candidate sets is often few
    // enough records to test as they are.
    bool ReadsWholeTerms() const { return m_wholeTerms; }
    void SetReadsWholeTerms(bool on) { m_wholeTerms = on; }
    // How many keys of a term index one term node may visit for them (no limit by default):
    // past a few, reading terms costs more than testing the records they could spare.
    uint32_t TermKeyLimit() const { return m_termKeyLimit; }
    void SetTermKeyLimit(uint32_t limit) { m_termKeyLimit = limit; }

    // Whether word searches of the term indexes' fields are answered from the indexes' word
    // tables (term_word_table.h; on by default), not from candidates tested record by record.
    bool UsesWordTables() const { return m_wordTables; }
    void SetUsesWordTables(bool on) { m_wordTables = on; }

    // The fewest undecided records whose tests are spread over worker threads (when the tree
    // allows it and there is more than one core); fewer are tested on the calling thread,
    // where starting the workers and reading the branch pages would cost more than it saves.
    int32_t WorkerTestThreshold() const { return m_workerTests; }
    void SetWorkerTestThreshold(int32_t count) { m_workerTests = count; }

    // The fewest leaves of a term, word or date index whose sets a search unites (whole terms,
    // word prefixes, date keys) that are read on worker threads, from copies of the leaves;
    // those in fewer are read along the chain on the calling thread.
    size_t WorkerTermLeaves() const { return m_workerTermLeaves; }
    void SetWorkerTermLeaves(size_t leaves) { m_workerTermLeaves = leaves; }

    // Scratch text for the record tests; its content is the caller's until the next call.
    std::string& FoldBuffer() { return m_fold; }

private:
    DBDatabase& m_database;
    std::string m_fold;
    bool m_wholeTerms = true;
    bool m_wordTables = true;
    uint32_t m_termKeyLimit = UINT32_MAX;
    int32_t m_workerTests = 256;
    size_t m_workerTermLeaves = 8;
};

} // namespace qx
