// StoredSetTails: for the larger record sets a cache has written, where the last chunk begins in
// each stored image. Numbers added at or above a set's last chunk then change only the image's
// count and chunk count (in its first item) and its end: the cache rewrites those items and
// leaves the ones between unread (record_set_cache.cpp).
//
// What is kept is a hint, checked against the tree before it is used: the image's count and
// chunk count fields, its length and the chunk at the place remembered must all agree.
//
// Bounded: past kMaxBytes the sets with the shorter images are forgotten (they cost the least
// to rewrite whole). Keys are cut at their first NUL by the caller. Single-threaded.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "database/index/block_vector.h"
#include "database/index/hash_slots.h"

namespace qx {

template <class Key> class StoredSetTails {
public:
    // Sets with shorter images are rewritten whole: too little to save.
    static constexpr uint32_t kMinImageBytes = 2048;
    static constexpr size_t kMaxBytes = size_t{256} << 10;

    struct Tail {
        uint32_t length = 0;     // bytes of the image
        uint32_t lastAt = 0;     // where the stored form of the last chunk starts
        uint32_t count = 0;      // the image's count field: the members
        uint16_t chunkCount = 0; // the image's chunk count field
    };

    // The tail remembered for key (hash: the key's hash), or nullptr.
    const Tail* Find(const Key& key, uint32_t hash) const
    {
        const uint32_t at = FindEntry(key, hash);
        return at == kNone || m_entries[at].tail.length == 0 ? nullptr : &m_entries[at].tail;
    }
    // Remembers tail for key (a short image makes the key forgotten).
    void Remember(const Key& key, uint32_t hash, const Tail& tail)
    {
        uint32_t at = FindEntry(key, hash);
        if (tail.length < kMinImageBytes) {
            if (at != kNone)
                m_entries[at].tail.length = 0;
            return;
        }
        if (at == kNone) {
            if (Bytes() > kMaxBytes)
                KeepLonger();
            at = static_cast<uint32_t>(m_entries.size());
            Entry entry;
            entry.hash = hash;
            if constexpr (kTextKeys) {
                entry.key = m_keyBytes.Append(key);
                entry.keyLength = static_cast<uint32_t>(key.size());
            } else {
                entry.key = key;
            }
            m_entries.push_back(entry);
            m_slots.Insert(hash, at);
        }
        m_entries[at].tail = tail;
    }
    void Forget(const Key& key, uint32_t hash)
    {
        if (const uint32_t at = FindEntry(key, hash); at != kNone)
            m_entries[at].tail.length = 0;
    }
    void Clear()
    {
        m_entries = std::vector<Entry>();
        m_slots.Clear();
        m_keyBytes.Clear();
    }
    size_t Size() const { return m_slots.Size(); }
    size_t Bytes() const
    {
        return m_entries.capacity() * sizeof(Entry) + m_slots.Bytes() + m_keyBytes.Bytes();
    }

private:
    static constexpr bool kTextKeys = std::is_same_v<Key, std::string>;
    static constexpr uint32_t kNone = HashSlots<uint32_t>::kNone;
    struct Entry {
        Tail tail;
        uint32_t hash = 0;
        uint32_t key = 0; // the number key, or where the text lies in m_keyBytes
        uint32_t keyLength = 0;
    };

    uint32_t FindEntry(const Key& key, uint32_t hash) const
    {
        return m_slots.Find(hash, [&](uint32_t at) {
            const Entry& entry = m_entries[at];
            if constexpr (kTextKeys)
                return m_keyBytes.View(entry.key, entry.keyLength) == std::string_view(key);
            else
                return entry.key == key;
        });
    }

    // Keeps the half of the sets with the longer images.
    void KeepLonger()
    {
        std::vector<uint32_t> lengths;
        lengths.reserve(m_entries.size());
        for (const Entry& entry : m_entries)
            lengths.push_back(entry.tail.length);
        const auto middle = lengths.begin() + static_cast<std::ptrdiff_t>(lengths.size() / 2);
        std::nth_element(lengths.begin(), middle, lengths.end());
        const uint32_t keep = std::max(*middle, kMinImageBytes);
        std::vector<Entry> kept;
        BytePool keyBytes;
        m_slots.Clear();
        for (Entry entry : m_entries) {
            if (entry.tail.length < keep || kept.size() * 2 >= m_entries.size())
                continue;
            if constexpr (kTextKeys)
                entry.key = keyBytes.Append(m_keyBytes.View(entry.key, entry.keyLength));
            m_slots.Insert(entry.hash, static_cast<uint32_t>(kept.size()));
            kept.push_back(entry);
        }
        m_entries = std::move(kept);
        m_keyBytes = std::move(keyBytes);
    }

    std::vector<Entry> m_entries;
    HashSlots<uint32_t> m_slots;
    BytePool m_keyBytes;
};

} // namespace qx
