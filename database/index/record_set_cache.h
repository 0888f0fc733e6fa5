// RecordSetCache: a write-back cache of the record sets of one index tree.
//
// Adding a record touches a set per key, and the common keys (a workform, a frequent author or
// word) have sets that span every chunk of the database; reading, changing and storing the whole
// set for each record made adding quadratic. While deferred, Add and Remove change a decoded copy
// kept here, and WritePending stores each changed set once. The tree then holds exactly what the
// same calls written through would have left (the images depend only on the final sets).
//
// Read answers the cached set when there is one, so lookups see unwritten changes. Anything that
// walks the tree itself (cursors, counts, headers) must call WritePending first. The owner
// writes pending sets before the tree's header is stored, and discards them when the file is
// abandoned or the tree re-attached. Writing pending sets is always safe: it is what every call
// did before. A set leaves the cache only once stored, so after a page error the rest stay
// pending. To bound memory, Add and Remove write every pending set when their chunks pass
// kMaxPendingChunks.
//
// Not deferred (the default), every call goes straight to the tree. Single-threaded.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>

#include "database/record_set.h"
#include "database/storage/text_key_tree.h"

namespace qx {

class CStyledString;
class NumberKeyTree;
class TextKeyTree;

template <class Tree, class Key>
class RecordSetCache {
public:
    // About 16 MB of decoded chunks.
    static constexpr size_t kMaxPendingChunks = 131072;

    explicit RecordSetCache(Tree& tree) : m_tree(tree) {}
    RecordSetCache(const RecordSetCache&) = delete;
    RecordSetCache& operator=(const RecordSetCache&) = delete;

    bool IsDeferred() const { return m_deferred; }
    // Turning deferral off writes the pending sets.
    void SetDeferred(bool deferred);

    // As AddToRecordSet and RemoveFromRecordSet (record_set_tree.h).
    void Add(const Key& key, int32_t n, const CStyledString* name = nullptr);
    void Remove(const Key& key, int32_t n);
    // The set under key as the tree will hold it; an empty unnamed set when there is none.
    RecordSet Read(const Key& key);

    bool HasPending() const { return !m_sets.empty(); }
    // Decoded chunks of the pending sets.
    size_t PendingChunks() const { return m_chunks; }
    void WritePending();
    // Forgets the pending sets unwritten (the file is being abandoned or replaced).
    void DiscardPending();

private:
    // The pending set of key, read from the tree (or empty) when not cached yet.
    RecordSet& Pending(const Key& key);
    // WritePending when the pending chunks pass kMaxPendingChunks.
    void WriteWhenFull();

    Tree& m_tree;
    std::map<Key, RecordSet> m_sets;
    size_t m_chunks = 0;
    bool m_deferred = false;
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
    void WritePending() { m_sets.WritePending(); }
    void DiscardPending() { m_sets.DiscardPending(); }

protected:
    TextKeyTree m_tree;
    TextRecordSetCache m_sets{m_tree};
};

}  // namespace qx
