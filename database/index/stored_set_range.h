// Uniting the record sets of a range of keys of an index tree (text or number keys) on worker
// threads, from copies of the leaves that hold them.
//
// The leaves of the range are listed from the branches above them (read through the tree on
// the calling thread, so they stay cached). Workers take runs of that list; each copies its
// leaves (PageStore::CopyPageBytes: the cached image, written back or not, else the stored
// one) and unites the sets whose first item lies in its run, reading on into the following
// leaves for a set that continues there and passing over the items at its start that continue
// a set begun before. Each worker keeps unions of its own; they are ORed together on workers.
//
// The walk along the leaf chain through the cache stays the reference. Whatever it would not
// pass over silently makes the read answer false with nothing added, and the caller walks the
// chain as before, meeting any damage there: a leaf that does not copy or is not a sound leaf
// with items, a listed leaf that links to another than the next listed one, items out of key
// order, a set whose items are not its chunks 0, 1, 2, ... in turn, an image that does not
// load.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "database/index/stored_set_union.h"
#include "database/storage/btree_node.h"

namespace qx {

class ChunkedObjectTree;

struct StoredSetRange {
    // The main key the range begins at (TextKeyTree::MainKey, NumberKeyTree::MainKey).
    std::vector<uint8_t> first;
    // The main keys of the range are below it; empty: no end.
    std::vector<uint8_t> end;
    // Which union the set of a main key of the range goes to: an index of the unions, or -1
    // for none (called on worker threads).
    std::function<int(ItemBytes mainKey)> into;
    // Whether a set is taken, by its name (on worker threads too); empty: every set.
    StoredSetUnion::NameTest takes;
};

// The range of the texts from `first` to below `end` (empty: no end) of a text-key tree, every
// set whose text `wanted` accepts (called on worker threads) going to union 0.
StoredSetRange TextRange(const std::string& first, const std::string& end,
                         std::function<bool(const std::string& text)> wanted,
                         StoredSetUnion::NameTest takes = {});

// Unites into unions[into(key)] the set of every main key of the range that `takes` accepts,
// as a walk from the first item at or after `first` along the chain would, to the first item
// at or past `end`. False, with the unions unchanged, when the copies do not serve: the tree's
// store cannot copy pages, the tree has no branches, the range lies in fewer than `minLeaves`
// leaves, a branch does not read, or anything above. `into` and `takes` must be safe to call
// from several threads at once.
bool UniteRangeFromLeafCopies(ChunkedObjectTree& tree, const StoredSetRange& range,
                              size_t minLeaves, std::span<StoredSetUnion> unions);

// The least text above every text that begins with `prefix` (the end of its range); empty when
// there is none.
std::string TextsWithPrefixEnd(std::string prefix);

} // namespace qx
