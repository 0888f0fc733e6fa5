// The number of objects in every leaf of a B-tree, in leaf-chain order: the n-th object of a
// tree, or the ordinal of a position, is found from it after reading one leaf.
//
// An object is a run of items whose first item has tie value 0 (BTree::GetTieValue), so an
// entry counts a leaf's items with tie value 0. A tree with an index attached
// (BTree::SetLeafCountIndex) keeps it current: the index is the tree's leaf listener
// (btree_leaf_listener.h), told of every change of its leaves. An empty index means "not built
// yet": the first lookup rebuilds it.
//
// Archive form (Serialize), the one big-endian form of the files:
//
// | field                 | bytes                                                         |
// |-----------------------|---------------------------------------------------------------|
// | entry count           | the archive's count word: u16 little-endian; from 65535 on    |
// |                       | FF FF then a u32 little-endian                                |
// | each entry            | leaf page offset, u32 big-endian; object count, u32 big-endian |
//
// An index loaded from a file may be stale (a file closed without saving it, a crash between
// page writes and the header). Before its first lookup it is checked against its tree: the
// first and last entries must name the tree's first and last leaves and the counts must add
// up to the tree's object count; and every leaf a lookup reads must link to its neighbouring
// entries and hold the count its entry says. An index that fails is rebuilt from the leaves.
//
// Past its first few leaves, a build reads the leaves' offsets from the branches above them and
// counts the leaves on worker threads from copies of their pages (PageStore::CopyPageBytes),
// taking a leaf only when its next link names the leaf after it in that list; where it cannot,
// the walk along the chain goes on. A tree whose items are all objects is counted from each
// leaf's header alone, so a leaf damaged behind its header is found by the lookup that reads
// it, not by the count.
//
// In memory, a tree whose items are all objects (and whose header counts agree) also counts
// from its end: a lookup nearer the last leaf than the entries reach takes the tree's items
// less those in the leaves from its own on, counted on workers and kept until the next change.
// Those leaves are checked against the branches' list; the ones before are taken as counted
// by the header.
//
// A stored index may be left unread until it is needed (SetPendingLoad): its entries are read
// by the first look-up or read of the entries, and by its tree before the tree's first change
// (BTree calls Load), so that opening a large file reads none of them. Counts given meanwhile
// (a leaf written back) are kept aside and applied to the loaded entries. Leaves added and
// removed by the tree are kept aside as well, in order, and applied together when the entries
// are next read (or when more are kept than an eighth of the entries): in a large tree each
// split would otherwise search the entries and move every later one. IsModified tells
// whether the entries may differ from the stored ones since the last MarkSaved.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "database/storage/btree_leaf_listener.h"
#include "database/storage/page_ref.h"
#include "database/storage/page_table.h"
#include "platform/object.h"

namespace qx {

class BTree;

class LeafCountIndex : public CObject, public BTreeLeafListener {
    QX_DECLARE_SERIAL(LeafCountIndex)
public:
    struct Entry {
        uint32_t page;
        uint32_t count;
        bool operator==(const Entry&) const = default;
    };

    LeafCountIndex() = default;
    // Detaches from the tree that still uses it, so neither outlives the other's pointer.
    ~LeafCountIndex() override;
    LeafCountIndex(const LeafCountIndex&) = delete;
    LeafCountIndex& operator=(const LeafCountIndex&) = delete;
    // Takes the other's entries (as loaded, not yet checked); the tree this index is attached
    // to stays.
    LeafCountIndex& operator=(LeafCountIndex&& other) noexcept;

    // Empty (not built), nothing pending to load; counts as a change.
    void Clear()
    {
        DropTail();
        m_entries.clear();
        m_counts.Clear();
        m_chain.clear();
        m_loader = nullptr;
        m_checked = false;
        m_modified = true;
    }
    bool IsEmpty() const
    {
        Current();
        return m_entries.empty();
    }
    const std::vector<Entry>& Entries() const
    {
        Settle();
        return m_entries;
    }
    std::vector<Entry>& MutableEntries()
    {
        Settle();
        m_modified = true;
        return m_entries;
    }
    BTree* Tree() const { return m_tree; }
    // An index that is never stored (a sorted list's). Its entries cover the leaf chain from
    // the first leaf only as far as lookups have needed: a lookup beyond them reads on along
    // the chain. A tree whose header is replaced empties it; a stored index is only checked
    // again.
    void SetInMemory(bool on) { m_inMemory = on; }
    bool InMemory() const { return m_inMemory; }
    // Called by the tree when its header is replaced (attached, set or loaded).
    void TreeReplaced();

    // --- Loading on demand. The loader fills the stored entries and answers false when there
    // are none to be had (the index then stays empty and is rebuilt on first use). It is called
    // at most once, by Load; Clear and Rebuild drop it. Leaves the index unmodified.
    using Loader = std::function<bool(std::vector<Entry>&)>;
    void SetPendingLoad(Loader loader);
    bool IsLoaded() const { return !m_loader; }
    // Runs a pending loader. File errors propagate (the index is then empty, not built).
    void Load() const
    {
        if (m_loader)
            RunLoader();
    }
    bool IsModified() const { return m_modified; }
    void MarkSaved() { m_modified = false; }

    // --- Upkeep by the tree engine.
    // Inserts (newLeaf, 0) right after previousLeaf's entry, or at the front when previousLeaf
    // is 0; nothing when previousLeaf has no entry (an index not built yet stays empty).
    void InsertAfter(uint32_t previousLeaf, uint32_t newLeaf);
    // The leaf's entry gets the count; nothing when it has none. Kept aside by leaf until the
    // entries are next read: leaves change all the time, and finding an entry takes a scan.
    void SetCount(uint32_t leaf, uint32_t count);
    // Drops the entry of a freed leaf.
    void RemoveEntry(uint32_t leaf);
    // Position of the leaf's entry, -1 when it has none.
    int Find(uint32_t leaf) const;

    // --- Lookups. Each needs the tree; without one they answer false. Page reads may raise
    // the file's exceptions and database damage.
    // Empties the index and appends one entry per leaf of the tree's leaf chain.
    void Rebuild();
    // The leaf and item index of object n (from 0); false when the tree has n objects or fewer.
    bool FindNth(uint32_t n, uint32_t& page, int32_t& index);
    // The number of objects before item `index` of leaf `page`; false when the leaf has no entry.
    bool IndexOf(uint32_t page, int32_t index, uint32_t& count);

    // Stores or loads the archive form above. A load replaces the entries; a count word
    // promising more entries than the archive holds raises CArchiveException endOfFile.
    void Serialize(CArchive& ar) override;

private:
    // BTreeLeafListener: the upkeep operations above, as the tree calls them.
    void OnAttached(BTree& tree) override { m_tree = &tree; }
    void OnTreeReplaced() override { TreeReplaced(); }
    void OnBeforeChange() override { Load(); }
    void OnTreeEmptied() override { Clear(); }
    void OnLeafAdded(uint32_t previousLeaf, uint32_t newLeaf) override
    {
        InsertAfter(previousLeaf, newLeaf);
    }
    void OnLeafCounted(uint32_t leaf, uint32_t count) override { SetCount(leaf, count); }
    void OnLeafRemoved(uint32_t leaf) override { RemoveEntry(leaf); }
    void OnTreeGone(const BTree& tree) override
    {
        if (m_tree == &tree)
            m_tree = nullptr;
    }
    // Builds the index when empty and checks a loaded one against the tree's header.
    bool Prepare();
    // Appends entries for the leaves after the last entry's (from the first leaf when empty)
    // until the entries hold the leaf `page`, or more than `objects` objects when page is 0, or
    // reach the chain's end.
    void Grow(uint32_t page, uint64_t objects);
    // Grow's walk along the leaf chain, through the tree's pages, for at most `leaves` leaves;
    // true when it got as far as Grow must (or to the chain's end).
    bool WalkChain(uint32_t page, uint64_t objects, uint64_t& total, size_t leaves);
    // Grow's long reach: the leaves in order from the branches above them, counted on worker
    // threads from copies of their pages. Appends only entries whose leaves link to their
    // neighbours in the list as the chain would; stops early (the chain walk goes on from
    // there) where the store cannot copy, a copy fails or the links disagree.
    void GrowFromBranches(uint32_t page, uint64_t objects, uint64_t& total);
    // The leaves in order, read from the branches level by level on worker threads; false
    // when the tree has no branches, a branch cannot be copied or is damaged, or the leaves
    // do not end at the header's first and last leaves.
    bool CollectLeaves(std::vector<uint32_t>& leaves) const;
    // IndexOf in memory for a tree whose items are all objects, when the leaf lies nearer the
    // chain's end than the entries reach: the tree's items less those from the leaf on, counted
    // on workers (and kept until the tree next changes). False leaves it to the entries.
    bool CountFromEnd(uint32_t page, int32_t index, uint32_t& count);
    bool CountsFromEnd() const;
    // FindNth from those counts, for an object in the leaves they cover and the entries do not.
    bool FindFromEnd(uint32_t n, uint32_t& page, int32_t& index);
    // The kept counts of the chain's last leaves while they hold, else empty.
    std::vector<Entry>& Tail();
    // A copy of the leaves in order (CollectLeaves), kept until the tree changes.
    bool LeafList(std::vector<uint32_t>& leaves);
    void DropTail()
    {
        m_tail.clear();
        m_leafList.clear();
    }
    // Counts further leaves before the kept ones, on workers, until they start at leaf page
    // (page 0: until they hold object n); false, the kept ones unchanged, when the entries
    // reach there sooner or a leaf disagrees with the branches above it.
    bool GrowTail(uint32_t page, uint64_t n);
    // Reads kept leaf i through the tree; false, dropping the kept counts, when it disagrees.
    bool LeafInTail(size_t i, PageRef& leaf);
    // After a leaf that disagrees with its entry: rebuilt, or emptied when in memory.
    void Restart();
    // Whether the leaf at entry i links to its neighbouring entries and holds count objects.
    bool LeafAgrees(size_t i, uint32_t prev, uint32_t next, uint32_t count) const;
    // Applies the changes of the chain kept aside, then moves the counts kept aside into the
    // entries of their leaves.
    void Settle() const;
    // Applies the changes of the chain kept aside to the entries, in order, as InsertAfter and
    // RemoveEntry would have one by one: in place, in two passes over the entries.
    void ApplyChainChanges() const;
    // How many changes of the chain, and counts, are kept aside before they are applied: each
    // application is a pass over the entries.
    size_t KeptAsideLimit() const { return std::max<size_t>(1024, m_entries.size() / 8); }
    // Load, then ApplyChainChanges.
    void Current() const
    {
        Load();
        if (!m_chain.empty())
            ApplyChainChanges();
    }
    void RunLoader() const;

    // Mutable: a read of the entries first settles the counts kept aside.
    mutable std::vector<Entry> m_entries;
    mutable OffsetTable<uint32_t> m_counts; // count + 1 by leaf
    // A leaf added after `previous` (0: at the front), or removed (previous kRemovedLeaf).
    struct ChainChange {
        uint32_t previous;
        uint32_t leaf;
    };
    static constexpr uint32_t kRemovedLeaf = UINT32_MAX;
    mutable std::vector<ChainChange> m_chain;
    mutable Loader m_loader; // set while stored entries wait to be read
    BTree* m_tree = nullptr;
    bool m_checked = false; // the entries were built here or passed the header check
    bool m_inMemory = false;
    mutable bool m_modified = false;
    mutable size_t m_hint = 0; // where the last search ended: changes come leaf by leaf
    // CountFromEnd's counts of the chain's last leaves and the leaves in order as the branches
    // list them, as of the tree's change count m_tailChanges; every upkeep call drops them.
    std::vector<Entry> m_tail;
    std::vector<uint32_t> m_leafList;
    uint64_t m_tailChanges = 0;
};

} // namespace qx
