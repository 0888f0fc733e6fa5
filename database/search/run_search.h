// The two stages of a search: the tree's index answer, then a test against the tree of each
// record that answer leaves undecided.
#pragma once

#include <cstdint>
#include <functional>

#include "database/record_set.h"

namespace qx {

class SearchNode;
class SearchSource;

// Called after each record tested with (records tested, records to test); false stops.
using SearchProgress = std::function<bool(int32_t done, int32_t total)>;

// Removes from `set` every member that does not satisfy `node`, reading each into one scratch
// record, in ascending number; clears the candidate mark. False when `progress` stopped the
// pass: `set` then holds the members tested and kept so far (never an untested record).
bool KeepMatchingRecords(const SearchNode& node, SearchSource& source, RecordSet& set,
                         const SearchProgress& progress = {});

// Answers the tree from the indexes and tests the records they leave undecided. Answers the
// records that satisfy the tree (unnamed, unmarked). False as KeepMatchingRecords (the sure
// records are then kept too). Database errors propagate.
bool RunSearchExpression(const SearchNode& root, SearchSource& source, RecordSet& result,
                         const SearchProgress& progress = {});

} // namespace qx
