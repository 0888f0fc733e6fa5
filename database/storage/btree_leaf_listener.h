// What a B-tree tells the one listener that keeps something in step with its leaves (the
// leaf-count index): the leaves added to and removed from its leaf chain, a leaf's object
// count when the leaf is written, and what happens to the tree as a whole. The tree knows
// nothing else of the listener; the listener reads the tree through its public functions.
#pragma once

#include <cstdint>

namespace qx {

class BTree;

class BTreeLeafListener {
public:
    // The listener was attached to the tree (BTree::SetLeafCountIndex).
    virtual void OnAttached(BTree& tree) = 0;
    // The tree's header was replaced (attached, set or loaded): what was kept may not match.
    virtual void OnTreeReplaced() = 0;
    // Before a change of the tree starts: what was left unread is read now, not halfway.
    virtual void OnBeforeChange() = 0;
    // Every leaf was freed: the tree is empty.
    virtual void OnTreeEmptied() = 0;
    // newLeaf joined the chain right after previousLeaf (0: at the front).
    virtual void OnLeafAdded(uint32_t previousLeaf, uint32_t newLeaf) = 0;
    // The leaf holds count objects (it was written back or recounted).
    virtual void OnLeafCounted(uint32_t leaf, uint32_t count) = 0;
    // The leaf left the chain and was freed.
    virtual void OnLeafRemoved(uint32_t leaf) = 0;
    // The tree is being destroyed: forget it.
    virtual void OnTreeGone(const BTree& tree) = 0;

protected:
    ~BTreeLeafListener() = default;
};

} // namespace qx
