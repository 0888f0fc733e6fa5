// HashSlots: entry numbers found by a 32-bit hash, for an owner that keeps the entries and
// their keys itself (a vector of entries, a pool of key bytes).
//
// Open addressing with linear probing over a power-of-two array grown at half full. Find is
// given a predicate that compares the owner's entry with the key sought; it is called only for
// entries whose hash matches. There is no erase: the owner clears the table and inserts again.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <type_traits>
#include <vector>

namespace qx {

template <class Index = uint32_t> class HashSlots {
    static_assert(std::is_unsigned_v<Index>);

public:
    // Answered by Find for a key that is not there; never an entry number.
    static constexpr Index kNone = std::numeric_limits<Index>::max();

    // The entry under hash for which same(entry) holds, or kNone.
    template <class Same> Index Find(uint32_t hash, Same&& same) const
    {
        if (m_slots.empty())
            return kNone;
        for (size_t i = hash & Mask();; i = (i + 1) & Mask()) {
            const Slot& slot = m_slots[i];
            if (slot.entry == kNone)
                return kNone;
            if (slot.hash == hash && same(slot.entry))
                return slot.entry;
        }
    }

    // Adds entry under hash; the caller has found that its key is not there.
    void Insert(uint32_t hash, Index entry)
    {
        if ((m_count + 1) * 2 > m_slots.size())
            Grow(std::max<size_t>(kMinSlots, m_slots.size() * 2));
        Place(Slot{hash, entry});
        ++m_count;
    }

    // Room for `entries` entries without growing.
    void Reserve(size_t entries)
    {
        size_t slots = kMinSlots;
        while (slots < entries * 2)
            slots *= 2;
        if (slots > m_slots.size())
            Grow(slots);
    }

    size_t Size() const { return m_count; }
    // The bytes of the table.
    size_t Bytes() const { return m_slots.capacity() * sizeof(Slot); }
    // Empties the table and frees its room.
    void Clear()
    {
        m_slots = std::vector<Slot>();
        m_count = 0;
    }

private:
    static constexpr size_t kMinSlots = 64;
    struct Slot {
        uint32_t hash;
        Index entry;
    };

    size_t Mask() const { return m_slots.size() - 1; }

    void Place(const Slot& slot)
    {
        size_t i = slot.hash & Mask();
        while (m_slots[i].entry != kNone)
            i = (i + 1) & Mask();
        m_slots[i] = slot;
    }

    void Grow(size_t slots)
    {
        std::vector<Slot> old(slots, Slot{0, kNone});
        old.swap(m_slots);
        for (const Slot& slot : old)
            if (slot.entry != kNone)
                Place(slot);
    }

    std::vector<Slot> m_slots;
    size_t m_count = 0;
};

} // namespace qx
