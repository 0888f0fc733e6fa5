// Uniting the record sets of a range of keys of a text-key tree on worker threads, from copies
// of the leaves that hold them.
//
// The leaves of the range are listed from the branches above them (read through the tree on
// the calling thread, so they stay cached). Workers take runs of that list; each copies its
// leaves (PageStore::CopyPageBytes: the cached image, written back or not, else the stored
// one) and unites the sets whose first item lies in its run, reading on into the following
// leaves for a set that continues there and passing over the items at its start that continue
// a set begun before. Each worker keeps a union of its own; the calling thread ORs them.
//
// The walk along the leaf chain through the cache stays the reference. Whatever it would not
// pass over silently makes the read answer false with nothing added, and the caller walks the
// chain as before, meeting any damage there: a leaf that does not copy or is not a sound leaf
// with items, a listed leaf that links to another than the next listed one, items out of key
// order, a set whose items are not its chunks 0, 1, 2, ... in turn, an image that does not
// load.
#pragma once

#include <cstddef>
#include <functional>
#include <string>

#include "database/index/stored_set_union.h"

namespace qx {

class TextKeyTree;

struct StoredSetRange {
    std::string first; // the smallest text of the range
    std::string end;   // the texts of the range are below it; empty: no end
    // Whether the set of a text in the range is taken (called on worker threads).
    std::function<bool(const std::string& text)> wanted;
    // Whether a set is taken, by its name (on worker threads too).
    StoredSetUnion::NameTest takes;
};

// Unites into `into` the set of every text of the range that `wanted` and `takes` accept, as
// a walk from the first item at or after `first` along the chain would, to the first item at
// or past `end`. False, with `into` unchanged, when the copies do not serve: the tree's store
// cannot copy pages, the tree has no branches, the range lies in fewer than `minLeaves` leaves,
// a branch does not read, or anything above. `wanted` and `takes` must be safe to call from
// several threads at once.
bool UniteRangeFromLeafCopies(TextKeyTree& tree, const StoredSetRange& range, size_t minLeaves,
                              StoredSetUnion& into);

// The least text above every text that begins with `prefix` (the end of its range); empty when
// there is none.
std::string TextsWithPrefixEnd(std::string prefix);

} // namespace qx
