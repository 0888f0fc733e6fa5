// The order in which renumbering gives records their new IDs, so that no two records ever share
// an ID, not even part way through. Record i of the chosen order gets start + increment x i;
// a record whose new ID another record still holds waits until that record has moved on, and
// where records wait on each other in a ring one of them first takes a temporary ID that no
// record holds. Stopping is safe only between steps where no temporary ID is outstanding.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace qx {

struct RenumberStep {
    size_t record;         // position in the order
    std::string id;        // the ID it takes in this step
    bool finalId = true;   // false: a temporary ID
    bool safeAfter = true; // no temporary ID is outstanding after this step
};

// Two record IDs stand for the same record ID when their identities are equal: an all-digit
// ID without its leading zeros (the record-ID order sorts "010" with "10"), any other as it is.
std::string RecordIdIdentity(const std::string& id);

// The steps that give record i (the order's i-th, whose ID is now currentIds[i]) the ID
// start + increment x i; every record has exactly one final step. Start and increment must have
// passed CheckNumbering for currentIds.size() records.
std::vector<RenumberStep> PlanRenumbering(const std::vector<std::string>& currentIds, int64_t start,
                                          int64_t increment);

} // namespace qx
