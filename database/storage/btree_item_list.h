// BTreeItemList: the items of nodes being rebalanced, copied out of their pages into one byte
// buffer, so a split costs a couple of allocations rather than one per item.
//
// Items are appended to the buffer and listed by offset and length in key order; an insert
// appends its bytes and places its entry, a removal drops the entry only. Lists made from a
// node reuse the buffers of lists gone before (kept per thread), as splits come one after
// another.
#pragma once

#include <cstdint>
#include <cstring>
#include <functional>
#include <vector>

#include "database/storage/btree_node.h"

namespace qx {

class BTreeItemList {
public:
    BTreeItemList() = default;
    BTreeItemList(const BTreeItemList&) = default;
    BTreeItemList(BTreeItemList&&) noexcept = default;
    BTreeItemList& operator=(const BTreeItemList&) = default;
    BTreeItemList& operator=(BTreeItemList&& other) noexcept
    {
        if (this == &other)
            return *this;
        Spares().Take(m_bytes, m_entries);
        m_bytes = std::move(other.m_bytes);
        m_entries = std::move(other.m_entries);
        return *this;
    }
    ~BTreeItemList() { Spares().Take(m_bytes, m_entries); }

    // The items of a node, in order, with room for those of a neighbour: a node's items are
    // copied to be gathered with the next or previous node's.
    explicit BTreeItemList(const NodeView& node)
    {
        Spares().Give(m_bytes, m_entries);
        m_entries.reserve(2 * static_cast<size_t>(node.Count()) + 4);
        m_bytes.reserve(2 * kPageSize + 2 * kMaxItemLength);
        AppendNode(node);
    }

    // Appends a node's items, in order.
    void AppendNode(const NodeView& node)
    {
        const int count = node.Count();
        if (count == 0)
            return;
        // A node's items lie back to back from its first slot.
        const uint32_t start = node.Slot(0);
        const auto base = static_cast<uint32_t>(m_bytes.size());
        m_bytes.insert(m_bytes.end(), node.Item(0).data(),
                       node.Item(0).data() + (node.Slot(count) - start));
        m_entries.reserve(m_entries.size() + static_cast<size_t>(count));
        for (int j = 0; j < count; ++j)
            m_entries.push_back({base + node.Slot(j) - start, node.Slot(j + 1) - node.Slot(j)});
    }

    size_t size() const { return m_entries.size(); }
    bool empty() const { return m_entries.empty(); }
    ItemBytes operator[](size_t i) const
    {
        return {m_bytes.data() + m_entries[i].offset, m_entries[i].length};
    }
    ItemBytes back() const { return (*this)[size() - 1]; }

    void Insert(size_t at, ItemBytes item)
    {
        const Entry entry = Store(item);
        m_entries.insert(m_entries.begin() + static_cast<std::ptrdiff_t>(at), entry);
    }
    void PushBack(ItemBytes item) { m_entries.push_back(Store(item)); }
    // A separator: key then child.
    void PushBack(ItemBytes key, uint32_t child)
    {
        const Entry entry = Store(key, kChildLength);
        StoreU32(m_bytes.data() + entry.offset + key.size(), child);
        m_entries.push_back(entry);
    }
    void Append(const BTreeItemList& other)
    {
        const auto base = static_cast<uint32_t>(m_bytes.size());
        m_bytes.insert(m_bytes.end(), other.m_bytes.begin(), other.m_bytes.end());
        m_entries.reserve(m_entries.size() + other.m_entries.size());
        for (const Entry& entry : other.m_entries)
            m_entries.push_back({entry.offset + base, entry.length});
    }
    void Erase(size_t at) { m_entries.erase(m_entries.begin() + static_cast<std::ptrdiff_t>(at)); }

private:
    struct Entry {
        uint32_t offset;
        uint32_t length;
    };

    class SpareBuffers {
    public:
        void Take(std::vector<uint8_t>& bytes, std::vector<Entry>& entries)
        {
            if (m_count < kKept && bytes.capacity() > 0 && bytes.capacity() <= kLargest) {
                bytes.clear();
                entries.clear();
                m_bytes[m_count] = std::move(bytes);
                m_entries[m_count] = std::move(entries);
                ++m_count;
            }
        }
        // Empty buffers that may have capacity.
        void Give(std::vector<uint8_t>& bytes, std::vector<Entry>& entries)
        {
            if (m_count == 0)
                return;
            --m_count;
            bytes = std::move(m_bytes[m_count]);
            entries = std::move(m_entries[m_count]);
        }

    private:
        static constexpr size_t kKept = 8;
        static constexpr size_t kLargest = 4 * kPageSize;
        std::vector<uint8_t> m_bytes[kKept];
        std::vector<Entry> m_entries[kKept];
        size_t m_count = 0;
    };

    static SpareBuffers& Spares()
    {
        thread_local SpareBuffers spares;
        return spares;
    }

    // Copies the bytes (which may lie in this list's own buffer) and `extra` bytes after them.
    Entry Store(ItemBytes item, size_t extra = 0)
    {
        const auto offset = static_cast<uint32_t>(m_bytes.size());
        const uint8_t* data = item.data();
        const std::less<const uint8_t*> before;
        const bool own =
            !before(data, m_bytes.data()) && before(data, m_bytes.data() + m_bytes.size());
        const size_t from = own ? static_cast<size_t>(data - m_bytes.data()) : 0;
        m_bytes.resize(offset + item.size() + extra);
        if (!item.empty())
            std::memcpy(m_bytes.data() + offset, own ? m_bytes.data() + from : data, item.size());
        return {offset, static_cast<uint32_t>(item.size() + extra)};
    }

    std::vector<uint8_t> m_bytes;
    std::vector<Entry> m_entries;
};

} // namespace qx
