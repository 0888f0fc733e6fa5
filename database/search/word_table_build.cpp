/*
 * Fills the word tables of the term indexes in time-limited slices. Each slice asks the indexes
 * which of them are building, then reads records in batches and feeds every record to all of
 * those. Progress lives in the indexes' cursors, not here, so a caller repeats slices until one
 * returns false.
 */
#include "database/search/word_table_build.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include "database/index/term_index.h"
#include "database/record.h"
#include "database/search/search_source.h"
#include "database/stored_record_reader.h"

namespace qx {
namespace {

// Records read between looks at the clock: a few milliseconds' worth.
constexpr size_t kBatch = 256;

std::vector<TermIndex*> Building(SearchSource& source)
{
    std::vector<TermIndex*> building;
    for (TermIndex* index : source.TermIndexes())
        if (index->WordTableBuilding())
            building.push_back(index);
    return building;
}

} // namespace

void StartWordTables(SearchSource& source)
{
    for (TermIndex* index : source.TermIndexes())
        if (!index->WordTableReady())
            index->StartWordTable();
}

bool WordTablesBuilding(SearchSource& source)
{
    return !Building(source).empty();
}

bool BuildWordTablesSlice(SearchSource& source, std::chrono::steady_clock::duration budget)
{
    const auto deadline = std::chrono::steady_clock::now() + budget;
    const std::vector<TermIndex*> building = Building(source);
    if (building.empty())
        return false;
    // The union of the building indexes' fields, so that one read of a record serves them all.
    FieldSet fields;
    for (const TermIndex* index : building)
        for (const uint8_t field : index->GetFields())
            fields.Set(field);
    const RecordSet& all = source.AllRecords();
    std::vector<int32_t> numbers;
    StoredRecordReader::Buffers buffers;
    DBRecord record;
    try {
        // The clock is looked at only after a batch, so even a zero budget reads one while records
        // remain.
        do {
            // With cursors at 300 and 700 the batch starts at 300: NextMember gives the first
            // member above its argument, so 299 can yield 300 itself.
            int32_t from = INT32_MAX;
            for (const TermIndex* index : building)
                from = std::min(from, index->WordTableCursor());
            numbers.clear();
            for (int32_t n = all.NextMember(from - 1); n >= 0 && numbers.size() < kBatch;
                 n = all.NextMember(n))
                numbers.push_back(n);
            if (numbers.empty()) {
                // Every record read: the tables sort their word starts, also over slices.
                bool finished = true;
                // The call stands left of && so that every index gets its turn even after another
                // has reported itself unfinished.
                for (TermIndex* index : building)
                    finished = index->FinishWordTable(deadline) && finished;
                return !finished;
            }
            const std::unique_ptr<StoredRecordReader> reader = source.ListedRecords(numbers);
            for (size_t i = 0; i < numbers.size(); ++i) {
                // A member the tree does not hold has no fields to add; its cursor moves on.
                if (!reader->ReadListed(i, record, buffers, &fields))
                    record.SetRecordNumber(numbers[i]);
                for (TermIndex* index : building)
                    index->FeedWordTable(record);
            }
        } while (std::chrono::steady_clock::now() < deadline);
    } catch (...) {
        for (TermIndex* index : building)
            index->DropWordTable();
        throw;
    }
    // Also reached when the last record was just read: finishing starts only once a batch comes up
    // empty, which takes another slice.
    return true;
}

} // namespace qx
