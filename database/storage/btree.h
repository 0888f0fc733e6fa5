// BTree: an ordered store of variable-length items in the 2048-byte node pages of a page store
// (normally a BTPagedFile).
//
// A subclass says what an item is through the six key operations below (its key, the 16-bit tie
// value that follows the main key, the payload). The tree keeps every level chained left to
// right, uses the largest key of a child as that child's separator, rebalances with a sibling
// before splitting, and splits two full nodes into three. Node layout: btree_node.h.
//
// Tree header (22 bytes, little-endian, stored by Serialize in this order):
//
// | field        | width | meaning                                                    |
// |--------------|-------|------------------------------------------------------------|
// | root         | u32   | page offset of the root node, 0 for an empty tree          |
// | first leaf   | u32   | page offset of the leftmost leaf                           |
// | last leaf    | u32   | page offset of the rightmost leaf                          |
// | item count   | u32   | number of items in the leaves                              |
// | object count | u32   | number of objects; kept by the subclasses, not the engine |
// | height       | u16   | number of node levels, leaves included; 0 when empty       |
//
// Limits: an item is at most kMaxItemLength (776) bytes, so a key is at most 772; a tree has
// at most kMaxLevels (9) levels. Larger items raise CArchiveException(badIndex) before anything
// changes; an insert that would need a tenth level is refused the same way.
//
// Errors: page reads and writes raise the store's exceptions; a node page that is not well
// formed, a path deeper than the header says, or a missing child raise database damage
// (storage_damage.h) naming the file. A change interrupted by an exception is not rolled back.
//
// Single-threaded, like the page cache under it.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "database/storage/btree_cursor.h"
#include "database/storage/btree_item_list.h"
#include "database/storage/btree_leaf_listener.h"
#include "database/storage/btree_node.h"
#include "database/storage/page_store.h"

namespace qx {

class LeafCountIndex;

class CArchive;

inline constexpr int kMaxLevels = 9;
inline constexpr int kKeyExists = 1024;  // Insert: an item with the same full key is there
inline constexpr int kKeyMissing = 1025; // Remove: no item with that full key

struct BTreeHeader {
    uint32_t root = 0;
    uint32_t firstLeaf = 0;
    uint32_t lastLeaf = 0;
    uint32_t itemCount = 0;
    uint32_t objectCount = 0;
    uint16_t height = 0;
    bool operator==(const BTreeHeader&) const = default;
};

class BTree : public PageOwner {
public:
    explicit BTree(PageStore* file = nullptr) { Bind(file); }
    // Cached pages forget this tree as their owner; the pages themselves stay in the file.
    virtual ~BTree();
    BTree(const BTree&) = delete;
    BTree& operator=(const BTree&) = delete;

    // Binds the tree to a store (or none) and resets the header to an empty tree. An attached
    // LeafCountIndex stays attached.
    void Attach(PageStore* file);
    PageStore* File() const { return m_file; }
    // Attaches an index that the tree keeps current from now on, as its leaf listener
    // (nullptr detaches). Defined with the index (leaf_count_index.cpp).
    void SetLeafCountIndex(LeafCountIndex* index);
    LeafCountIndex* GetLeafCountIndex() const { return m_leafCounts; }

    // Stores or loads the 22-byte header. A loaded header is checked only for its height.
    virtual void Serialize(CArchive& ar);
    const BTreeHeader& Header() const { return m_header; }
    void SetHeader(const BTreeHeader& header)
    {
        m_header = header;
        ++m_changes;
        HeaderReplaced();
    }
    uint32_t ObjectCount() const { return m_header.objectCount; }
    // Counts changes that move items between nodes or replace the header; with the header,
    // tells holders of cursor positions when theirs may have gone stale.
    uint64_t Changes() const { return m_changes; }
    // Counts Attach, SetHeader and loads of the header: what is in memory of the tree's content
    // is stale once it moves.
    uint64_t HeaderReplacements() const { return m_replacements; }
    void SetObjectCount(uint32_t count) { m_header.objectCount = count; }

    // --- What a subclass defines. Items and keys are handed over with their extent; an
    // implementation must not read past it (stored items may be damaged).
    // Full key order (main key, then tie value): below, equal or above zero. Either side may
    // be a whole item or a key alone (a separator's key, or a search key).
    virtual int CompareKeys(ItemBytes a, ItemBytes b) const = 0;
    // Main key only, tie value ignored.
    virtual int ComparePrimaryKeys(ItemBytes a, ItemBytes b) const = 0;
    // The 16-bit value after the main key; 0 marks the first item of an object.
    virtual uint16_t GetTieValue(ItemBytes item) const = 0;
    // True when GetTieValue answers 0 for every item: a leaf then holds as many objects as
    // items, and its count is read from the node's header alone.
    virtual bool EveryItemIsAnObject() const { return false; }
    virtual uint32_t GetItemLength(ItemBytes item) const = 0;
    // Length of the key with its tie value: the prefix of an item that a separator keeps.
    virtual uint32_t GetKeyLength(ItemBytes item) const = 0;
    virtual uint32_t GetPayloadLength(ItemBytes item) const = 0;

    // --- Operations. The item or key is passed in; nothing of it is kept.
    // Inserts item: 0, or kKeyExists when an item with the same full key exists (no change).
    int Insert(ItemBytes item);
    // Inserts items (strictly rising keys, together within one leaf's range) as Insert on each
    // in turn would, stopping at the first whose key exists (*collided set); answers how many
    // were inserted. A run descends once, and one that does not fit its leaf is spread with the
    // leaf's neighbour over three nodes at once (in halves when it is larger), not an item at a
    // time.
    size_t InsertRun(std::span<const ItemBytes> items, bool& collided);
    // Inserts item (1) or replaces the item with the same full key (0); an equal item is left
    // as it is, its page untouched.
    int InsertOrReplace(ItemBytes item);
    // Removes the item with the full key of key: 0, or kKeyMissing (no change).
    int Remove(ItemBytes key);
    // Removes the item with the full key of key and, after it in its leaf, each item that
    // follows(item, i) accepts (i: its place after key's, from 1), stopping at the first it
    // refuses: the tree then holds the items a Remove of each in turn would leave, with one
    // descent and at most one rebalancing. Answers how many went (0: key is missing).
    size_t RemoveRun(ItemBytes key, const std::function<bool(ItemBytes, size_t)>& follows);
    // Frees, without reading them, the leaves whose every key lies in (first, last] by the
    // separators around them, where the caller knows what items such a leaf holds:
    // itemsBetween(lower, upper) answers how many lie in (lower, upper]. The leaf where first
    // falls and the one after the last freed keep their items, and are linked to each other.
    // Answers how many leaves went (none when the links around them disagree with the
    // branches: the items are then left to be removed one leaf at a time); lastFreed (when
    // given and any went) receives the largest key of the last one.
    size_t FreeLeavesWithin(ItemBytes first, ItemBytes last,
                            const std::function<uint32_t(ItemBytes, ItemBytes)>& itemsBetween,
                            std::vector<uint8_t>* lastFreed = nullptr);
    // Frees every node page and resets the header (the object count too); empties an attached
    // LeafCountIndex.
    void RemoveAll();

    // Positions the cursor at the first item at or after key and answers whether that item's
    // full key equals key. An empty tree answers false and leaves the cursor alone.
    bool Seek(BTreeCursor& cursor, ItemBytes key) const;
    // Next item: false at the end (page 0, state afterLast). False at once for page 0.
    bool Advance(BTreeCursor& cursor) const;
    // Previous item: false at the start (index 0, state beforeFirst). False for page 0.
    bool StepBack(BTreeCursor& cursor) const;

    // A node page of this tree, read when not cached, checked as a node (damage otherwise).
    // Reading is const: the store only notes the tree as the page's owner, for write-back.
    PageRef GetNode(uint32_t offset) const;
    // A page of this tree's file with this tree as owner, unchecked.
    PageRef GetPage(uint32_t offset) const;
    // Called by the store before it writes a page owned by this tree: recounts a leaf's entry
    // in the attached LeafCountIndex.
    void BeforeWriteBack(PageBuffer& page) override;
    // Number of items of a leaf whose tie value is 0. Reads only the node: safe on any thread.
    uint32_t CountObjectsInLeaf(const NodeView& leaf) const;
    // For tests: off, every insert descends from the root (the result is the same either way).
    void UseInsertHint(bool on) { m_useHint = on; }

private:
    using Bytes = std::vector<uint8_t>;
    // A branch on the way down and the position taken in it.
    struct Step {
        PageRef page;
        int pos;
    };
    // Branch pages from the root down to the parent of some node.
    using Path = std::vector<Step>;
    struct Separator {
        Bytes key;
        uint32_t child;
    };
    // Where the last insert (or InsertOrReplace) left its item. Rising keys (an object's chunks,
    // appended records) mostly land in the same leaf; a key after that item and not past the
    // smallest separator on the leaf's path descends to that leaf, so the descent is skipped.
    // Valid while m_changes is unchanged: anything that moves items between nodes, changes a
    // separator or the header counts as a change.
    struct InsertHint {
        uint64_t changes = 0;
        uint32_t leaf = 0; // 0: none
        int pos = 0;
        Bytes key;            // of the item at pos
        bool bounded = false; // false: the leaf is the last one of every branch on its path
        Bytes bound;
    };
    // A change at one level for the parent of its left node: that node was merged away, or
    // its separator is to be replaced by the new ones (one, or two after a three-way split).
    struct Carry {
        bool merged = false;
        std::vector<Separator> seps;
    };
    // The items of a pair of nodes in key order (branch items with the dividing separator
    // pulled down between the two nodes), with the rightmost child that ends them.
    struct Gathered {
        BTreeItemList items;
        uint32_t rightChild = 0;
        int storedCount = 0;
    };

    friend class PageStore;
    // Moves the tree from its store (whose cached pages forget it) to another one, or none.
    void Bind(PageStore* file);
    void CheckItem(ItemBytes item, bool wholeItem) const;
    // Position of key in the node (searching from position from on), found when an item has
    // its full key.
    int SearchNode(const NodeView& node, ItemBytes key, bool& found, int from = 0) const;
    // Descends to the leaf for key, recording the branch pages on the way.
    bool Descend(ItemBytes key, Path& path, PageRef& leaf, int& pos) const;
    // The branch pages Descend records for key; answers the leaf's offset, the leaf unread.
    uint32_t DescendBranches(ItemBytes key, Path& path) const;
    // Moves a path from Descend(Branches) to the next leaf's, reading only branches; false
    // when its leaf is the last.
    bool StepToNextLeaf(Path& path) const;
    // The largest key of the leaf a path leads to (the separator nearest above it); empty for
    // the last leaf.
    static ItemBytes LeafBound(const Path& path);
    // The leaf and position Descend would answer for key, taken from the hint; false when the
    // hint does not cover key.
    bool FindFromHint(ItemBytes key, PageRef& leaf, int& pos, bool& found);
    // The hint for the item at pos of leaf, on the path of the last remembered insert.
    void MoveHint(const PageRef& leaf, int pos);
    void RememberInsert(const Path& path, const PageRef& leaf, int pos);
    // Whether the leaf's items (with a run put in: fills) and its neighbour's fit the nodes an
    // overflow of the leaf spreads them over.
    bool OverflowFits(const NodeView& leaf, const std::vector<int>& fills);
    // Inserts into the leaf when the item fits there; false leaves everything unchanged.
    bool InsertIntoLeaf(PageRef& leaf, int pos, ItemBytes item);
    Path PathToPrevious(const Path& path);
    Bytes SeparatorKey(const NodeView& node, int j) const;
    void InsertAt(Path& path, PageRef& leaf, int pos, ItemBytes item);
    void RemoveAt(Path& path, PageRef& leaf, int pos);
    // RemoveAt of the `count` items from pos on.
    void RemoveAt(Path& path, PageRef& leaf, int pos, int count);
    void CreateRoot(ItemBytes item);
    // Checks an item about to go in; true when the tree was empty and the item is now its root.
    bool BeginInsert(ItemBytes item);
    void Overflow(Path& path, PageRef& node, BTreeItemList items, uint32_t rightChild,
                  const Bytes* newMax);
    void Underflow(Path& path, PageRef& node, BTreeItemList items, uint32_t rightChild,
                   const Bytes* newMax);
    void ApplyToParent(Path& path, const Carry& carry);
    void WriteNode(PageRef& page, const BTreeItemList& items, size_t from, size_t to,
                   uint32_t rightChild);
    Gathered Gather(const Path& leftPath, PageRef& left, PageRef& right, bool changedIsLeft,
                    bool rootSplit, BTreeItemList items, uint32_t rightChild, const Bytes* newMax);
    // Writes the pair (and a middle node) from a distribution and answers the separators
    // of every boundary.
    std::vector<Separator> Distribute(const Gathered& gathered, const std::vector<size_t>& counts,
                                      std::vector<PageRef>& nodes);
    Bytes KeyOf(ItemBytes leafItem) const;
    static Bytes SeparatorItem(const Separator& separator);
    void UnlinkAndFree(PageRef& node);
    void CollapseRoot();
    void RecountLeaf(const PageRef& leaf);
    // An index left unread is read before a change starts, not halfway through one.
    // The attached index may no longer match the header.
    void HeaderReplaced()
    {
        ++m_replacements;
        if (m_listener)
            m_listener->OnTreeReplaced();
    }
    void LoadLeafCounts()
    {
        if (m_listener)
            m_listener->OnBeforeChange();
    }
    [[noreturn]] void Damaged(const char* what) const;

    PageStore* m_file = nullptr;
    BTreeHeader m_header;
    LeafCountIndex* m_leafCounts = nullptr;  // for lookups by cursors
    BTreeLeafListener* m_listener = nullptr; // the same index, told of every change
    uint64_t m_changes = 1;                  // structural changes; the empty hint's 0 never matches
    uint64_t m_replacements = 0;
    InsertHint m_hint;
    bool m_useHint = true;
};

} // namespace qx
