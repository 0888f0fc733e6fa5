// Invariant checker for B-trees, run by tests after every change, and by the fuzz
// and crash benchmarks over what they wrote.
//
// Checks: node layout (type per level, slot directory, free-byte arithmetic, zeroed gap), key
// order within and across nodes, every separator equal to the largest key of its child, the
// previous/next chains of every level, no node reached twice, the header's first and last
// leaf, item count and height, item lengths as the tree defines them, and an attached,
// built LeafCountIndex against the leaves.
#pragma once

#include <string>

namespace qx {

class BTree;

// "" when every invariant holds, else a description of the first violation found. A page that
// cannot be read as a node raises database damage, as any read of the tree does.
std::string CheckBTree(const BTree& tree);

} // namespace qx
