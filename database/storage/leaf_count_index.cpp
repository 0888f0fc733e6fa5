#include "database/storage/leaf_count_index.h"

namespace qx {

int LeafCountIndex::Find(uint32_t leaf) const
{
    if (m_hint < m_entries.size() && m_entries[m_hint].page == leaf)
        return static_cast<int>(m_hint);
    for (size_t i = 0; i < m_entries.size(); ++i)
        if (m_entries[i].page == leaf) {
            m_hint = i;
            return static_cast<int>(i);
        }
    return -1;
}

void LeafCountIndex::InsertAfter(uint32_t previousLeaf, uint32_t newLeaf)
{
    if (previousLeaf == 0) {
        m_entries.insert(m_entries.begin(), Entry{newLeaf, 0});
        return;
    }
    const int at = Find(previousLeaf);
    if (at >= 0)
        m_entries.insert(m_entries.begin() + at + 1, Entry{newLeaf, 0});
}

void LeafCountIndex::SetCount(uint32_t leaf, uint32_t count)
{
    const int at = Find(leaf);
    if (at >= 0)
        m_entries[static_cast<size_t>(at)].count = count;
}

void LeafCountIndex::RemoveEntry(uint32_t leaf)
{
    const int at = Find(leaf);
    if (at >= 0)
        m_entries.erase(m_entries.begin() + at);
}

}  // namespace qx
