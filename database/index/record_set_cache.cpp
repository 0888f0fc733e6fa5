#include "database/index/record_set_cache.h"

#include <algorithm>
#include <type_traits>

#include "database/index/record_set_tree.h"
#include "database/storage/btree_cursor.h"
#include "database/storage/number_key_tree.h"
#include "database/storage/text_key_tree.h"
#include "foundation/styled_string.h"

namespace qx {
namespace {

// The tree keys a text by what comes before its first NUL; so does the cache.
bool HasNul(const std::string& key) { return key.find('\0') != std::string::npos; }
bool HasNul(uint32_t) { return false; }
std::string CutAtNul(const std::string& key) { return key.substr(0, key.find('\0')); }
uint32_t CutAtNul(uint32_t key) { return key; }

}  // namespace

template <class Tree, class Key>
void RecordSetCache<Tree, Key>::SetDeferred(bool deferred)
{
    if (!deferred)
        WritePending();
    m_deferred = deferred;
}

template <class Tree, class Key>
void RecordSetCache<Tree, Key>::Apply(Entry& entry, const Op& op, const CStyledString* name)
{
    RecordSet& set = entry.set;
    if (!op.remove) {
        if (set.Contains(op.n))
            return;
        if (name && !name->IsEmpty())
            set.SetName(*name);
        set.Add(op.n);
        entry.present = entry.changed = true;
        return;
    }
    if (!entry.present || (!set.Contains(op.n) && set.Count() > 0))
        return;
    set.Remove(op.n);
    entry.changed = true;
    // An emptied set loses its key; one added again starts unnamed and without chunks.
    if (set.Count() == 0) {
        set = RecordSet();
        entry.present = false;
    }
}

template <class Tree, class Key>
void RecordSetCache<Tree, Key>::Decode(const Key& key, Entry& entry)
{
    entry.present = !entry.absent && m_tree.ReadObject(entry.set, key);
    entry.absent = !entry.present;
    entry.decoded = true;
    for (const Op& op : entry.ops)
        Apply(entry, op, op.name >= 0 ? &entry.names[static_cast<size_t>(op.name)] : nullptr);
    m_opBytes -= std::min(m_opBytes, entry.ops.size() * sizeof(Op));
    entry.ops = {};
    entry.names = {};
    m_chunks += static_cast<size_t>(entry.set.GetChunkCount());
}

template <class Tree, class Key>
void RecordSetCache<Tree, Key>::Change(const Key& key, const Op& op, const CStyledString* name, bool absent)
{
    auto [it, fresh] = m_sets.try_emplace(key);
    Entry& entry = it->second;
    if (fresh) {
        m_opBytes += kEntryBytes;
        entry.absent = absent || m_tree.Header().itemCount == 0;
    }
    if (entry.decoded) {
        const size_t before = static_cast<size_t>(entry.set.GetChunkCount());
        Apply(entry, op, name);
        m_chunks = m_chunks - std::min(m_chunks, before) + static_cast<size_t>(entry.set.GetChunkCount());
    } else {
        Op queued = op;
        queued.name = -1;
        if (name && !name->IsEmpty()) {
            if (entry.names.empty() || entry.names.back().GetText() != name->GetText())
                entry.names.push_back(*name);
            queued.name = static_cast<int32_t>(entry.names.size() - 1);
        }
        entry.ops.push_back(queued);
        m_opBytes += sizeof(Op);
        if (entry.ops.size() > kMaxDeltaOps)
            Decode(key, entry);
    }
    WriteWhenFull();
}

template <class Tree, class Key>
void RecordSetCache<Tree, Key>::Add(const Key& key, int32_t n, const CStyledString* name)
{
    if (HasNul(key))
        return Add(CutAtNul(key), n, name);
    if (!m_deferred) {
        if constexpr (std::is_same_v<Key, std::string>)
            AddToRecordSet(m_tree, key, n, name);
        else
            AddToRecordSet(m_tree, key, n);  // number keys keep unnamed sets
        return;
    }
    if (n < 0)
        return;
    if constexpr (std::is_same_v<Key, std::string>)
        Change(key, Op{n, -1, false}, name);
    else
        Change(key, Op{n, -1, false}, nullptr);
}

template <class Tree, class Key>
void RecordSetCache<Tree, Key>::WriteWhenFull()
{
    if (PendingChunks() > kMaxPendingChunks)
        WritePending();
}

template <class Tree, class Key>
void RecordSetCache<Tree, Key>::Remove(const Key& key, int32_t n)
{
    if (HasNul(key))
        return Remove(CutAtNul(key), n);
    if (!m_deferred) {
        RemoveFromRecordSet(m_tree, key, n);
        return;
    }
    Change(key, Op{n, -1, true}, nullptr);
}

template <class Tree, class Key>
void RecordSetCache<Tree, Key>::Replay(const Key& key, const Entry& entry, Entry& replayed)
{
    replayed.present = !entry.absent && m_tree.ReadObject(replayed.set, key);
    for (const Op& op : entry.ops)
        Apply(replayed, op, op.name >= 0 ? &entry.names[static_cast<size_t>(op.name)] : nullptr);
}

template <class Tree, class Key>
RecordSet RecordSetCache<Tree, Key>::Current(const Key& key, const Entry& entry)
{
    const Entry* current = &entry;
    Entry replayed;
    if (!entry.decoded) {
        Replay(key, entry, replayed);
        current = &replayed;
    }
    // A changed set that was emptied reads as a missing key does.
    if (current->changed && current->set.Count() == 0)
        return RecordSet();
    return current->set;
}

template <class Tree, class Key>
bool RecordSetCache<Tree, Key>::HasKey(const Key& key)
{
    if (HasNul(key))
        return HasKey(CutAtNul(key));
    const auto found = m_sets.find(key);
    if (found == m_sets.end()) {
        if constexpr (std::is_same_v<Key, std::string>) {
            BTreeCursor cursor(&m_tree);
            return cursor.SeekText(key);
        } else {
            RecordSet set;
            return m_tree.ReadObject(set, key);
        }
    }
    if (found->second.decoded)
        return found->second.present;
    Entry replayed;
    Replay(key, found->second, replayed);
    return replayed.present;
}

template <class Tree, class Key>
RecordSet RecordSetCache<Tree, Key>::Read(const Key& key)
{
    if (HasNul(key))
        return Read(CutAtNul(key));
    const auto found = m_sets.find(key);
    if (found != m_sets.end())
        return Current(key, found->second);
    RecordSet set;
    m_tree.ReadObject(set, key);
    return set;
}

template <class Tree, class Key>
RecordSet RecordSetCache<Tree, Key>::AddAndRead(const Key& key, int32_t n)
{
    if (HasNul(key))
        return AddAndRead(CutAtNul(key), n);
    RecordSet set;
    bool absent = false;
    if (const auto found = m_sets.find(key); found != m_sets.end())
        set = Current(key, found->second);
    else
        absent = !m_tree.ReadObject(set, key);
    if (n < 0 || set.Contains(n))
        return set;
    set.Add(n);
    if (m_deferred)
        Change(key, Op{n, -1, false}, nullptr, absent);
    else
        StoreRecordSet(m_tree, key, set);
    return set;
}

template <class Tree, class Key>
void RecordSetCache<Tree, Key>::Store(const Key& key, Entry& entry)
{
    if (!entry.absent) {
        StoreRecordSet(m_tree, key, entry.set);
        return;
    }
    // A key the tree lacks: nothing to remove, and the image goes in without replacing one.
    if (entry.set.Count() > 0 && !m_tree.AddChunksIfNew(entry.set, Tree::MainKey(key)))
        StoreRecordSet(m_tree, key, entry.set);
}

template <class Tree, class Key>
bool RecordSetCache<Tree, Key>::InsertIfAbsent(const Key& key, Entry& entry)
{
    // The set the key gets when the tree lacks it.
    Entry built;
    for (const Op& op : entry.ops)
        Apply(built, op, op.name >= 0 ? &entry.names[static_cast<size_t>(op.name)] : nullptr);
    if (built.set.Count() == 0) {
        if (!entry.absent)
            return false;  // written only when the stored set is known
    } else if (!m_tree.AddChunksIfNew(built.set, Tree::MainKey(key))) {
        // A chunk of the key is there (what was inserted is taken out again): read it.
        entry.absent = false;
        return false;
    }
    m_opBytes -= std::min(m_opBytes, entry.ops.size() * sizeof(Op));
    return true;
}

template <class Tree, class Key>
void RecordSetCache<Tree, Key>::WritePending()
{
    if (m_sets.empty())
        return;
    std::vector<typename std::unordered_map<Key, Entry>::iterator> order;
    order.reserve(m_sets.size());
    for (auto it = m_sets.begin(); it != m_sets.end(); ++it)
        order.push_back(it);
    // std::string compares bytes as unsigned values, as the tree compares texts (no NULs here).
    std::sort(order.begin(), order.end(), [](const auto& a, const auto& b) { return a->first < b->first; });
    for (const auto& it : order) {
        Entry& entry = it->second;
        if (!entry.decoded && !InsertIfAbsent(it->first, entry))
            Decode(it->first, entry);
        if (entry.decoded && entry.changed)
            Store(it->first, entry);
        m_chunks -= std::min(m_chunks, static_cast<size_t>(entry.set.GetChunkCount()));
        m_opBytes -= std::min(m_opBytes, kEntryBytes);
        m_sets.erase(it);
    }
    m_chunks = 0;
    m_opBytes = 0;
}

template <class Tree, class Key>
void RecordSetCache<Tree, Key>::DiscardPending()
{
    m_sets.clear();
    m_chunks = 0;
    m_opBytes = 0;
}

template class RecordSetCache<TextKeyTree, std::string>;
template class RecordSetCache<NumberKeyTree, uint32_t>;

}  // namespace qx
