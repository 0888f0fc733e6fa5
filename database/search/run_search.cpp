#include "database/search/run_search.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "database/record.h"
#include "database/search/search_nodes.h"
#include "database/search/search_source.h"
#include "database/stored_record_reader.h"
#include "platform/parallel_for.h"

namespace qx {
namespace {

// Records a worker tests as one piece: enough to outweigh handing a piece out, few enough
// that the pieces even out between the threads.
constexpr size_t kRecordsPerPiece = 32;
// Records tested between two calls of the progress function.
constexpr size_t kRecordsPerBlock = 4096;

bool KeepMatchingSerially(const SearchNode& node, SearchSource& source, RecordSet& set,
                          const SearchProgress& progress)
{
    const int32_t total = set.Count();
    RecordSet kept;
    DBRecord scratch;
    int32_t done = 0;
    bool finished = true;
    for (int32_t n = set.NextMember(-1); n >= 0; n = set.NextMember(n)) {
        source.ReadRecord(scratch, n);
        if (node.Matches(scratch, source))
            kept.Add(n);
        ++done;
        if (progress && !progress(done, total)) {
            finished = false;
            break;
        }
    }
    set.AssignMembers(kept);
    set.SetCandidateFlag(0);
    return finished;
}

// The records read on workers through a StoredRecordReader, with the texts of the fields the
// tree tests only, each piece with a record, a source and buffers of its own, a block at a
// time between progress calls. A record the
// reader does not find is read and tested here afterwards, so that its failure is the one
// the database reports on the calling thread.
bool KeepMatchingOnWorkers(const SearchNode& node, SearchSource& source, RecordSet& set,
                           const SearchProgress& progress)
{
    std::vector<int32_t> numbers;
    numbers.reserve(static_cast<size_t>(set.Count()));
    for (int32_t n = set.NextMember(-1); n >= 0; n = set.NextMember(n))
        numbers.push_back(n);
    FieldSet fields;
    node.AddTestedFields(fields);
    std::unique_ptr<StoredRecordReader> reader;
    size_t listedFrom = 0; // the reader's list starts at numbers[listedFrom]
    enum : uint8_t { kFails, kMatches, kUnread };
    std::vector<uint8_t> results(numbers.size(), kFails);
    RecordSet kept;
    DBRecord scratch;
    bool finished = true;
    for (size_t begin = 0; begin < numbers.size(); begin += kRecordsPerBlock) {
        const size_t end = std::min(numbers.size(), begin + kRecordsPerBlock);
        const size_t pieces = (end - begin + kRecordsPerPiece - 1) / kRecordsPerPiece;
        // A progress call may have let the database change: the branch pages are read again.
        if (!reader || !reader->IsCurrent()) {
            reader = source.ListedRecords(std::span<const int32_t>(numbers).subspan(begin));
            listedFrom = begin;
        }
        ParallelFor(pieces, [&](size_t piece) {
            SearchSource own = source.ForWorker();
            DBRecord record;
            StoredRecordReader::Buffers buffers;
            const size_t first = begin + piece * kRecordsPerPiece;
            for (size_t i = first; i < std::min(end, first + kRecordsPerPiece); ++i) {
                if (!reader->ReadListed(i - listedFrom, record, buffers, &fields))
                    results[i] = kUnread;
                else if (node.Matches(record, own))
                    results[i] = kMatches;
            }
        });
        for (size_t i = begin; i < end; ++i) {
            if (results[i] == kUnread) {
                source.ReadRecord(scratch, numbers[i]);
                results[i] = node.Matches(scratch, source) ? kMatches : kFails;
            }
            if (results[i] == kMatches)
                kept.Add(numbers[i]);
        }
        if (progress &&
            !progress(static_cast<int32_t>(end), static_cast<int32_t>(numbers.size()))) {
            finished = false;
            break;
        }
    }
    set.AssignMembers(kept);
    set.SetCandidateFlag(0);
    return finished;
}

} // namespace

bool KeepMatchingRecords(const SearchNode& node, SearchSource& source, RecordSet& set,
                         const SearchProgress& progress)
{
    if (set.Count() >= std::max(source.WorkerTestThreshold(), 1) && ParallelThreadCount() > 1 &&
        node.TestsOnWorkers())
        return KeepMatchingOnWorkers(node, source, set, progress);
    return KeepMatchingSerially(node, source, set, progress);
}

bool RunSearchExpression(const SearchNode& root, SearchSource& source, RecordSet& result,
                         const SearchProgress& progress)
{
    SearchAnswer answer = root.Answer(source);
    bool finished = true;
    if (answer.maybe.Count() > 0)
        finished = KeepMatchingRecords(root, source, answer.maybe, progress);
    answer.sure.UnionWith(answer.maybe);
    result.AssignMembers(answer.sure);
    result.SetCandidateFlag(0);
    return finished;
}

} // namespace qx
