// RecordSetCache: a write-back cache of the record sets of one index tree.
//
// While deferred, Add and Remove change the sets kept here, and WritePending stores each
// changed set once. The tree then holds exactly what the same calls written through would have
// left (the images depend only on the final sets).
//
// Read answers the cached set when there is one, so lookups see unwritten changes. Anything that
// walks the tree itself (cursors, counts, headers) must call WritePending first. The owner
// writes pending sets before the tree's header is stored, and discards them when the file is
// abandoned or the tree re-attached. Writing pending sets is always safe: it is what every call
// did before. A set leaves the cache only once stored, so after a page error the rest stay
// pending. To bound memory, Add and Remove write every pending set when what the cache holds
// passes its byte limit (PendingBytes); a cache that joined a budget shared with other caches
// (pending_set_budget.h) reports to it instead, and the budget writes its largest members.
// Sets are written in the tree's key order. Keys are cut at their first NUL, as the tree cuts
// them.
//
// Not deferred (the default), every call goes straight to the tree. Single-threaded.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <type_traits>
#include <vector>

#include "database/index/block_vector.h"
#include "database/index/hash_slots.h"
#include "database/index/pending_set_budget.h"
#include "database/index/stored_set_tails.h"
#include "database/record_set.h"
#include "database/storage/text_key_tree.h"
#include "foundation/styled_string.h"

namespace qx {

class CStyledString;
class NumberKeyTree;
class TextKeyTree;

// The hash of a key in the cache's table (exposed so that tests can find colliding keys).
uint32_t HashSetKey(const std::string& key);
uint32_t HashSetKey(uint32_t key);

// The bytes one cache holds before it writes its pending sets (held chunks, queued changes,
// keys and names), unless set otherwise.
extern const size_t kDefaultPendingSetBytes;

template <class Tree, class Key> class RecordSetCache : public PendingSets {
public:
    // Operations kept for a key before the cache looks at how to hold them (record_set_cache.cpp).
    static constexpr size_t kMaxDeltaOps = 32;

    explicit RecordSetCache(Tree& tree) : m_tree(tree) {}
    RecordSetCache(const RecordSetCache&) = delete;
    RecordSetCache& operator=(const RecordSetCache&) = delete;

    bool IsDeferred() const { return m_deferred; }
    void SetPendingByteLimit(size_t bytes) { m_byteLimit = bytes; }
    size_t PendingByteLimit() const { return m_byteLimit; }
    // From now on the budget bounds what this cache holds, not its own limit. The budget must
    // outlive the cache's changes.
    void JoinBudget(PendingSetBudget& budget);
    // Turning deferral off writes the pending sets.
    void SetDeferred(bool deferred);

    // As AddToRecordSet and RemoveFromRecordSet (record_set_tree.h).
    void Add(const Key& key, int32_t n, const CStyledString* name = nullptr);
    void Remove(const Key& key, int32_t n);
    // The set under key as the tree will hold it; an empty unnamed set when there is none.
    RecordSet Read(const Key& key);
    // Add(key, n), answering the set under key as Read then would. A key the cache does not
    // hold is read from the tree once, which also tells whether the tree has it; not read when
    // the caller knows the tree lacks it (absent).
    RecordSet AddAndRead(const Key& key, int32_t n, bool absent = false);
    // Whether the tree will hold key (even with an empty set, as a damaged tree may).
    bool HasKey(const Key& key);

    bool HasPending() const { return !m_entries.empty(); }
    // Decoded chunks of the pending sets, the entries, queued changes, keys and names, the
    // pools that hold them counted at their capacity.
    size_t PendingBytes() const override;
    // At least the bytes a compressed file's slots grow by when WritePending stores the sets.
    // Each set's image is bounded with its leading empty chunks up to the highest record
    // number queued to be added (a removal adds no chunk, and the stored bytes it changes
    // count as queued changes), cut into items that repeat the key, in leaves at least half
    // full; a page takes one slot unless its bytes besides the runs of empty-chunk markers
    // (which deflate to a few bytes) pass what one slot holds.
    size_t PendingFileBound() const;
    void WritePending() override;
    // Forgets the pending sets unwritten (the file is being abandoned or replaced).
    void DiscardPending();
    // Sets whose stored tails the cache remembers (stored_set_tails.h), and their bytes.
    size_t RememberedTails() const { return m_tails.Size(); }
    size_t RememberedTailBytes() const { return m_tails.Bytes(); }
    // Whether the next write reads a set before trying to insert it as new (the last write
    // found many of its keys stored).
    bool ReadsStoredSetsFirst() const { return m_readFirst; }

private:
    static constexpr bool kTextKeys = std::is_same_v<Key, std::string>;
    static constexpr uint32_t kNone = UINT32_MAX;
    static constexpr int32_t kNoName = -1;
    static constexpr int32_t kRemoval = -2;
    // A queued name. Most are plain (one plain run over the text): those keep only their bytes,
    // in m_nameBytes, as a CStyledString of their own took four times the room for a short one.
    struct Name {
        uint32_t at;     // where the bytes lie in m_nameBytes; for a styled name its index
        uint32_t length; // bytes of a plain name, or kStyledName
    };
    static constexpr uint32_t kStyledName = UINT32_MAX;
    // A change not applied yet: an add (name indexes m_names, or is kNoName) or a removal
    // (kRemoval). next indexes the entry's following change in m_ops.
    struct Op {
        int32_t n;
        int32_t name;
        uint32_t next = kNone;
    };
    // A set read from the tree with the changes applied; or, when onlyAdded, the numbers added
    // since the last write and nothing read (each added with the name addedName); or, when
    // onlyRemoved, the numbers removed since the last write and nothing read.
    struct Decoded {
        RecordSet set;
        bool present = false; // the key would be in the tree
        bool changed = false; // set differs from the stored one
        bool onlyAdded = false;
        bool onlyRemoved = false;
        int32_t addedName = kNoName;
    };
    // 40 bytes: most pending sets are one entry and one change, so the entry is much of what
    // the budget holds.
    struct Entry {
        uint32_t key = 0;            // the number key, or where the text lies in m_keyBytes
        uint32_t keyLength : 31 = 0; // bytes of a text key
        uint32_t absent : 1 = 0;     // the tree holds no set under the key
        Op first{};                  // the first queued change (undecoded)
        uint32_t last = kNone;       // the last queued change in m_ops; kNone while it is first
        int32_t lastName = kNoName;  // the name queued last, to queue a repeated name once
        uint32_t opCount = 0;
        std::unique_ptr<Decoded> decoded; // the set with every change applied, once read
    };
    struct OpSummary {
        bool onlyAdds = true;     // no removal
        bool onlyRemovals = true; // no add
        bool oneName = true;      // every add names the same name (or none does)
        int32_t name = kNoName;   // that name
        int32_t lowest = INT32_MAX, highest = 0;
    };

    // The index of key's entry in m_entries, or kNone.
    uint32_t Find(const Key& key, uint32_t hash) const;
    // Adds an entry for key (not held yet) and answers its index.
    uint32_t Insert(const Key& key, uint32_t hash);
    uint32_t HashOf(const Entry& entry) const;
    Key KeyOf(const Entry& entry) const;
    // KeyOf into key, reusing its room.
    void KeyInto(const Entry& entry, Key& key) const;
    template <class F> void ForEachOp(const Entry& entry, F&& f) const;
    static bool IsDecoded(const Entry& entry)
    {
        return entry.decoded && !entry.decoded->onlyAdded && !entry.decoded->onlyRemoved;
    }
    OpSummary Summarize(const Entry& entry) const;
    // Queues a name (not empty) and answers its index in m_names.
    int32_t QueueName(const CStyledString& name);
    bool IsQueuedName(int32_t index, const CStyledString& name) const;
    // The name queued at index; a plain one is rebuilt in m_nameScratch, valid until the next
    // call.
    const CStyledString& QueuedName(int32_t index) const;
    // A long list of queued changes: kept as it is (sparse adds or removals), held as added
    // numbers (dense adds under one name) or removed numbers (dense removals), or decoded.
    void Settle(const Key& key, Entry& entry);
    // An entry held as added (removed) numbers takes op as one more when op adds under the same
    // name (removes); otherwise it is decoded first.
    void ChangeHeld(const Key& key, Entry& entry, const Op& op, const CStyledString* name);
    void ApplyOps(const Entry& entry, Decoded& decoded) const;

    // Reads the stored set of key and applies the entry's operations to it.
    void Decode(const Key& key, Entry& entry);
    // Changes a decoded set as the same call written through would change the tree.
    static void Apply(Decoded& decoded, const Op& op, const CStyledString* name);
    // Applies op to a decoded entry, or queues it (decoding once the list is long); absent
    // tells a new entry that the tree lacks the key.
    void Change(const Key& key, uint32_t hash, uint32_t index, const Op& op,
                const CStyledString* name, bool absent = false);
    // Reads the stored set of an undecoded entry into replayed and applies the entry's operations.
    void Replay(const Key& key, const Entry& entry, Decoded& replayed);
    // The set of an entry as the tree will hold it (Read).
    RecordSet Current(const Key& key, const Entry& entry);
    // Writes a decoded entry's set.
    void Store(const Key& key, uint32_t hash, Entry& entry);
    // Writes an undecoded entry's set when the tree lacks the key, inserting it as built from
    // the operations alone; false (nothing written) when the key may have a stored set.
    bool InsertIfAbsent(const Key& key, uint32_t hash, Entry& entry);
    // A stored image read for rewriting its end: its first item (when the last chunk starts
    // in a later one) and its items from the one where the last chunk starts.
    struct StoredTail {
        typename StoredSetTails<Key>::Tail tail;
        uint32_t firstItem = 0; // the item where the last chunk starts: end begins there
        ChunkedObjectTree::Bytes head, end;
        size_t nameLength = 0;
        CStyledString name;
        RecordSet::Chunk last{};

        // Fresh for the next set, the buffers' room kept (name and last are read over).
        void Reset()
        {
            tail = {};
            firstItem = 0;
            head.clear();
            end.clear();
            nameLength = 0;
        }
    };
    // Reads the stored image of key: whole (its chunks checked and counted), or the first item
    // and the end where the tail remembered for it says, checked against what it remembers.
    // False when the image is not there, not as Serialize writes it, or not as remembered.
    bool ReadTail(const Key& key, uint32_t hash, bool whole, StoredTail& stored);
    // Writes an undecoded entry that only adds numbers at or above its stored set's last chunk
    // by rewriting the image's first item and its end, the items between left unwritten;
    // reads the image whole or, when not whole, only where a remembered tail says. False
    // (nothing written) when the entry or the stored image does not allow it.
    // summary is the entry's Summarize, made here when not yet made.
    bool StoreTail(const Key& key, uint32_t hash, const Entry& entry, bool whole,
                   std::optional<OpSummary>& summary);
    // Writes an undecoded entry that only removes numbers from a stored set by rewriting the
    // chunks that lose members, the stored bytes of the others kept: the image's first item
    // (its count) and the items from the first changed chunk on; a set that loses every
    // member goes without its leading empty chunks being read. False (nothing written) when
    // the entry adds, or the stored image is missing or not as Serialize writes it.
    bool StoreRemovals(const Key& key, uint32_t hash, const Entry& entry, const OpSummary& ops);
    // Puts the image of a set of members (ascending, distinct, none negative, at least one)
    // named name in m_onlyImage; answers the item where its lowest member's chunk starts.
    size_t ImageOfOnly(const CStyledString& name, std::span<const int32_t> members);
    // The stored image's name and fields as Serialize writes them, within its first item:
    // false otherwise. nameLength: the bytes of the name.
    bool ReadSetHeader(const ChunkedObjectTree::Bytes& first, size_t& nameLength,
                       CStyledString& name);
    // Remembers where the image of set, just written under key, has its last chunk.
    void RememberTail(const Key& key, uint32_t hash, const RecordSet& set);
    // Before a change written through.
    void ForgetTail(const Key& key);
    // WritePending when the pending bytes pass the limit; with a budget, reports them to it
    // and has it write when the budget is full.
    void WriteWhenFull();
    // The entries in the tree's key order.
    std::vector<uint32_t> SortedEntries() const;
    // Frees what a written entry holds, so that writing does not hold every set to the end.
    void Release(Entry& entry);
    // After a failed write: drops the entries order[0, written) and keeps the rest pending.
    void KeepUnwritten(const std::vector<uint32_t>& order, size_t written);
    void Clear();

    Tree& m_tree;
    BlockVector<Entry> m_entries;
    HashSlots<uint32_t> m_slots; // entries by the hash of their key
    BytePool m_keyBytes;         // the texts of the keys
    BlockVector<Op> m_ops;       // the queued changes after the first of each entry
    BlockVector<Name> m_names;
    BytePool m_nameBytes;                     // the texts of the plain names
    BlockVector<CStyledString> m_styledNames; // the other names
    mutable CStyledString m_nameScratch;
    size_t m_chunks = 0;
    // Held by the styled names' texts and runs, and the decoded sets' objects.
    size_t m_heapBytes = 0;
    int32_t m_highest = 0; // the highest record number queued to be added
    uint32_t m_longestKey = 0;
    size_t m_byteLimit = kDefaultPendingSetBytes;
    StoredSetTails<Key> m_tails;           // kept from write to write
    StoredTail m_storedTail;               // StoreTail's buffers
    ChunkedObjectTree::Bytes m_tailHeader; // ReadTail's image of a name and fields
    // StoreRemovals' buffers: the numbers removed, the stored image, the new chunks.
    std::vector<int32_t> m_removed;
    ChunkedObjectTree::Bytes m_removalImage, m_removalChunks;
    // The image of the members removed and the stored items it is checked against.
    ChunkedObjectTree::Bytes m_onlyImage, m_onlyStored;
    PendingSetBudget* m_budget = nullptr;
    size_t m_budgetPlace = 0;
    bool m_deferred = false;
    bool m_readFirst = false;
};

using TextRecordSetCache = RecordSetCache<TextKeyTree, std::string>;
using NumberRecordSetCache = RecordSetCache<NumberKeyTree, uint32_t>;

extern template class RecordSetCache<TextKeyTree, std::string>;
extern template class RecordSetCache<NumberKeyTree, uint32_t>;

// The text-key tree of an index that owns one, with the cache of its sets.
class CachedSetTree {
public:
    // The tree, with every pending set written.
    TextKeyTree& Tree()
    {
        m_sets.WritePending();
        return m_tree;
    }
    // The database defers the writes of the sets and writes them before it stores its header.
    void SetDeferredWrites(bool deferred) { m_sets.SetDeferred(deferred); }
    void JoinBudget(PendingSetBudget& budget) { m_sets.JoinBudget(budget); }
    void WritePending() { m_sets.WritePending(); }
    void DiscardPending() { m_sets.DiscardPending(); }
    bool HasPending() const { return m_sets.HasPending(); }
    size_t PendingFileBound() const { return m_sets.PendingFileBound(); }
    // How often the tree's header was replaced (BTree::HeaderReplacements); nothing written.
    uint64_t TreeReplacements() const { return m_tree.HeaderReplacements(); }

protected:
    TextKeyTree m_tree;
    TextRecordSetCache m_sets{m_tree};
};

} // namespace qx
