// The number of objects in every leaf of a B-tree, in leaf-chain order.
//
// An object is a run of items whose first item has tie value 0 (BTree::GetTieValue), so an
// entry counts a leaf's items with tie value 0. A tree with an index attached
// (BTree::SetLeafCountIndex) keeps it current through the upkeep operations below on every
// change of its leaves. An empty index means "not built yet".
//
// This header holds the part the tree engine maintains; lookups (the n-th object, the ordinal
// of a position), rebuilding from the leaf chain and the archive form belong with the cursors.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace qx {

class BTree;

class LeafCountIndex {
public:
    struct Entry {
        uint32_t page;
        uint32_t count;
        bool operator==(const Entry&) const = default;
    };

    LeafCountIndex() = default;
    LeafCountIndex(const LeafCountIndex&) = delete;
    LeafCountIndex& operator=(const LeafCountIndex&) = delete;

    void Clear() { m_entries.clear(); }
    bool IsEmpty() const { return m_entries.empty(); }
    const std::vector<Entry>& Entries() const { return m_entries; }
    std::vector<Entry>& MutableEntries() { return m_entries; }
    BTree* Tree() const { return m_tree; }

    // Inserts (newLeaf, 0) right after previousLeaf's entry, or at the front when previousLeaf
    // is 0; nothing when previousLeaf has no entry (an index not built yet stays empty).
    void InsertAfter(uint32_t previousLeaf, uint32_t newLeaf);
    // The leaf's entry gets the count; nothing when it has none.
    void SetCount(uint32_t leaf, uint32_t count);
    // Drops the entry of a freed leaf.
    void RemoveEntry(uint32_t leaf);
    // Position of the leaf's entry, -1 when it has none.
    int Find(uint32_t leaf) const;

private:
    friend class BTree;
    std::vector<Entry> m_entries;
    BTree* m_tree = nullptr;
    mutable size_t m_hint = 0;  // where the last search ended: changes come leaf by leaf
};

}  // namespace qx
