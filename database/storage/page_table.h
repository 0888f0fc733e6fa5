// OffsetTable: values by page offset; as PageTable, a file's cached pages, for the page cache's
// look-up on every node visit, and a paged file's overflow slots by page (8 bytes an entry where
// a node-based map took about 40, with one of every few pages of a large file in it).
//
// Open addressing with linear probing over a power-of-two array, grown at half full, deletion
// by shifting the following run back (no tombstones, so look-ups stay short however many pages
// come and go). Offset 0 is never a page (the header lies there) and marks a free slot.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace qx {

struct PageBuffer;

// Value{} (a null pointer, 0) answers an offset that has no entry.
template <class Value> class OffsetTable {
public:
    Value Find(uint32_t offset) const
    {
        if (m_slots.empty())
            return Value{};
        for (size_t i = Home(offset);; i = Next(i)) {
            if (m_slots[i].offset == offset)
                return m_slots[i].value;
            if (m_slots[i].offset == 0)
                return Value{};
        }
    }

    // Adds or replaces the value at offset (not 0).
    void Set(uint32_t offset, Value value)
    {
        if ((m_count + 1) * 2 > m_slots.size())
            Grow();
        size_t i = Home(offset);
        while (m_slots[i].offset != 0 && m_slots[i].offset != offset)
            i = Next(i);
        if (m_slots[i].offset == 0)
            ++m_count;
        m_slots[i] = {offset, value};
    }

    void Erase(uint32_t offset)
    {
        if (m_slots.empty())
            return;
        size_t hole = Home(offset);
        while (m_slots[hole].offset != offset) {
            if (m_slots[hole].offset == 0)
                return;
            hole = Next(hole);
        }
        // Moves back every later entry of the run that may live in the hole.
        for (size_t i = Next(hole); m_slots[i].offset != 0; i = Next(i)) {
            const size_t home = Home(m_slots[i].offset);
            const bool movable =
                hole <= i ? (home <= hole || home > i) : (home <= hole && home > i);
            if (movable) {
                m_slots[hole] = m_slots[i];
                hole = i;
            }
        }
        m_slots[hole] = {};
        --m_count;
    }

    size_t Size() const { return m_count; }
    // Forgets every entry and gives the array back.
    void Clear()
    {
        std::vector<Slot>().swap(m_slots);
        m_count = 0;
        m_shift = 32;
    }

private:
    struct Slot {
        uint32_t offset = 0;
        Value value{};
    };

    size_t Home(uint32_t offset) const { return (offset * 0x9E3779B1u) >> m_shift; }
    size_t Next(size_t i) const { return (i + 1) & (m_slots.size() - 1); }

    void Grow()
    {
        std::vector<Slot> old;
        old.swap(m_slots);
        m_slots.resize(old.empty() ? 64 : old.size() * 2);
        m_shift = 32;
        for (size_t size = m_slots.size(); size > 1; size >>= 1)
            --m_shift;
        m_count = 0;
        for (const Slot& slot : old) {
            if (slot.offset != 0)
                Set(slot.offset, slot.value);
        }
    }

    std::vector<Slot> m_slots;
    size_t m_count = 0;
    unsigned m_shift = 32;
};

using PageTable = OffsetTable<PageBuffer*>;

} // namespace qx
