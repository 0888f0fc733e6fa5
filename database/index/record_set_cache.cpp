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
RecordSet& RecordSetCache<Tree, Key>::Pending(const Key& key)
{
    const auto found = m_sets.find(key);
    if (found != m_sets.end())
        return found->second;
    RecordSet set;
    m_tree.ReadObject(set, key);
    m_chunks += static_cast<size_t>(set.GetChunkCount());
    return m_sets.emplace(key, std::move(set)).first->second;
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
    RecordSet& set = Pending(key);
    if (set.Contains(n))
        return;
    if (name && !name->IsEmpty())
        set.SetName(*name);
    const int before = set.GetChunkCount();
    set.Add(n);
    m_chunks += static_cast<size_t>(set.GetChunkCount() - before);
    WriteWhenFull();
}

template <class Tree, class Key>
void RecordSetCache<Tree, Key>::WriteWhenFull()
{
    if (m_chunks > kMaxPendingChunks)
        WritePending();
}

template <class Tree, class Key>
void RecordSetCache<Tree, Key>::Remove(const Key& key, int32_t n)
{
    if (!m_deferred) {
        RemoveFromRecordSet(m_tree, key, n);
        return;
    }
    auto found = m_sets.find(key);
    if (found == m_sets.end()) {
        RecordSet stored;
        // Only a change is cached; a stored empty set is one (its key goes).
        if (!m_tree.ReadObject(stored, key) || (!stored.Contains(n) && stored.Count() > 0))
            return;
        m_chunks += static_cast<size_t>(stored.GetChunkCount());
        found = m_sets.emplace(key, std::move(stored)).first;
    }
    RecordSet& set = found->second;
    set.Remove(n);
    // An emptied set stays cached so that writing removes its key; it starts again unnamed and
    // without chunks, as a set added to a removed key would.
    if (set.Count() == 0) {
        m_chunks -= std::min(m_chunks, static_cast<size_t>(set.GetChunkCount()));
        set = RecordSet();
    }
    WriteWhenFull();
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
    // An emptied set reads as a missing key does.
    return found->second.Count() == 0 ? RecordSet() : found->second;
}

template <class Tree, class Key>
void RecordSetCache<Tree, Key>::WritePending()
{
    while (!m_sets.empty()) {
        const auto first = m_sets.begin();
        StoreRecordSet(m_tree, first->first, first->second);
        m_chunks -= std::min(m_chunks, static_cast<size_t>(first->second.GetChunkCount()));
        m_sets.erase(first);
    }
    m_chunks = 0;
}

template <class Tree, class Key>
void RecordSetCache<Tree, Key>::DiscardPending()
{
    m_sets.clear();
    m_chunks = 0;
}

template class RecordSetCache<TextKeyTree, std::string>;
template class RecordSetCache<NumberKeyTree, uint32_t>;

}  // namespace qx
