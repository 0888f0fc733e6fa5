#include "database/index/record_set_cache.h"

#include <algorithm>
#include <type_traits>

#include "database/index/record_set_tree.h"
#include "database/storage/number_key_tree.h"
#include "database/storage/text_key_tree.h"
#include "foundation/styled_string.h"

namespace qx {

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
    entry.present = m_tree.ReadObject(entry.set, key);
    entry.decoded = true;
    for (const Op& op : entry.ops)
        Apply(entry, op, op.name >= 0 ? &entry.names[static_cast<size_t>(op.name)] : nullptr);
    m_opBytes -= std::min(m_opBytes, entry.ops.size() * sizeof(Op));
    entry.ops = {};
    entry.names = {};
    m_chunks += static_cast<size_t>(entry.set.GetChunkCount());
}

template <class Tree, class Key>
void RecordSetCache<Tree, Key>::Change(const Key& key, const Op& op, const CStyledString* name)
{
    auto [it, fresh] = m_sets.try_emplace(key);
    Entry& entry = it->second;
    if (fresh)
        m_opBytes += kEntryBytes;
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
    if (!m_deferred) {
        RemoveFromRecordSet(m_tree, key, n);
        return;
    }
    Change(key, Op{n, -1, true}, nullptr);
}

template <class Tree, class Key>
RecordSet RecordSetCache<Tree, Key>::Read(const Key& key)
{
    const auto found = m_sets.find(key);
    if (found == m_sets.end()) {
        RecordSet set;
        m_tree.ReadObject(set, key);
        return set;
    }
    const Entry* entry = &found->second;
    Entry replayed;
    if (!entry->decoded) {
        replayed.present = m_tree.ReadObject(replayed.set, key);
        for (const Op& op : entry->ops)
            Apply(replayed, op, op.name >= 0 ? &entry->names[static_cast<size_t>(op.name)] : nullptr);
        entry = &replayed;
    }
    // A changed set that was emptied reads as a missing key does.
    if (entry->changed && entry->set.Count() == 0)
        return RecordSet();
    return entry->set;
}

template <class Tree, class Key>
void RecordSetCache<Tree, Key>::WritePending()
{
    while (!m_sets.empty()) {
        const auto first = m_sets.begin();
        Entry& entry = first->second;
        if (!entry.decoded)
            Decode(first->first, entry);
        if (entry.changed)
            StoreRecordSet(m_tree, first->first, entry.set);
        m_chunks -= std::min(m_chunks, static_cast<size_t>(entry.set.GetChunkCount()));
        m_opBytes -= std::min(m_opBytes, kEntryBytes);
        m_sets.erase(first);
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
