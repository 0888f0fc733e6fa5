// KeyFilter: says for sure that a key is absent from a set of keys, without holding the keys.
//
// A Bloom filter over 64-bit key hashes: MayHold answers false only for a hash never added,
// true for every hash added and for a small share of others (a few in a hundred), so a caller
// still looks a key up when told true and skips the look-up when told false. It grows by adding
// layers of twice the room as keys arrive (one and a half to three bytes a key).
//
// A filter is either trusted (Reset: it knows every key of the set so far, none at first) or
// not (Distrust, the start): untrusted, MayHold answers true for everything and holds no memory.
// Single-threaded.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace qx {

class KeyFilter {
public:
    // The hash Add and MayHold take for a text key.
    static uint64_t Hash(std::string_view key);

    bool IsTrusted() const { return m_trusted; }
    // Trusted and empty: the set is known to hold no key.
    void Reset();
    // Untrusted: the set may hold any key. Frees the layers.
    void Distrust();

    // Adds a hash (a no-op while untrusted).
    void Add(uint64_t hash);
    // False only when trusted and the hash was never added.
    bool MayHold(uint64_t hash) const;

    size_t Bytes() const;
    size_t LayerCount() const { return m_layers.size(); }

private:
    struct Layer {
        std::vector<uint64_t> words;
        size_t keys = 0;
        size_t capacity = 0;
    };
    void AddLayer();

    std::vector<Layer> m_layers;
    bool m_trusted = false;
};

} // namespace qx
