/*
 * Runs a search in two stages: the root node answers from the indexes, then the records it left
 * uncertain are read and tested one by one.
 */
#include "app/search/run_search.h"

#include "app/search/search_nodes.h"
#include "app/search/search_source.h"
#include "database/record.h"

namespace qx {

// Replaces `set` by its members that match. When `progress` returns false the walk stops, and
// members not yet tested are dropped, not kept as possible matches.
bool KeepMatchingRecords(const SearchNode& node, SearchSource& source, RecordSet& set,
                         const SearchProgress& progress)
{
    const int32_t total = set.Count();
    RecordSet kept;
    DBRecord scratch;
    int32_t done = 0;
    bool finished = true;
    for (int32_t n = set.NextMember(-1); n >= 0; n = set.NextMember(n)) {
        source.ReadRecord(scratch, n);
        // Matches go to a separate set, so the one being walked does not change under NextMember.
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

bool RunSearchExpression(const SearchNode& root, SearchSource& source, RecordSet& result,
                         const SearchProgress& progress)
{
    SearchAnswer answer = root.Answer(source);
    bool finished = true;
    if (answer.maybe.Count() > 0)
        finished = KeepMatchingRecords(root, source, answer.maybe, progress);
    // After a stop the result still holds the sure records and the matches found so far.
    answer.sure.UnionWith(answer.maybe);
    result.AssignMembers(answer.sure);
    result.SetCandidateFlag(0);
    return finished;
}

} // namespace qx
