// A position in the items of a B-tree: leaf page, item index within it, and a state.
//
// BTree::Seek places a cursor; BTree::Advance and BTree::StepBack move it item by item. A
// position is valid only while the tree is unchanged: callers re-seek after a change.
#pragma once

#include <cstdint>

namespace qx {

class BTree;

class BTreeCursor {
public:
    enum State : int { onItem = 0, beforeFirst = 1, afterLast = 2 };

    explicit BTreeCursor(BTree* tree = nullptr) : m_tree(tree) {}

    void SetPosition(uint32_t page, int32_t index, int state)
    {
        m_page = page;
        m_index = index;
        m_state = state;
    }
    BTree* Tree() const { return m_tree; }
    uint32_t Page() const { return m_page; }
    int32_t Index() const { return m_index; }
    int State() const { return m_state; }

private:
    uint32_t m_page = 0;   // current leaf; 0 after falling off the end
    int32_t m_index = 0;   // item within the leaf
    int m_state = beforeFirst;
    BTree* m_tree;
};

}  // namespace qx
