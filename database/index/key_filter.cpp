#include "database/index/key_filter.h"

#include <functional>

namespace qx {
namespace {

// Twelve bits a key, eight of them set anywhere in the layer: about 0.3% of absent keys pass a
// full layer, most turned away at the first or second bit looked at.
constexpr size_t kBitsPerKey = 12;
constexpr int kProbes = 8;
constexpr size_t kFirstCapacity = size_t{1} << 15;

// Each layer probes with its own bits, so that a key passing one layer says little of the next
// (the key hash is already well mixed: one multiply spreads the layer's seed).
uint64_t LayerHash(uint64_t hash, size_t layer)
{
    uint64_t h = (hash ^ (0x9E3779B97F4A7C15ull * (layer + 1))) * 0xD6E8FEB86659FD93ull;
    return h ^ (h >> 32);
}

// Bit j of a key's probes (double hashing), within the layer's bits.
size_t ProbeBit(uint64_t h, int j, size_t bits)
{
    const uint32_t x =
        static_cast<uint32_t>(h) + static_cast<uint32_t>(j) * static_cast<uint32_t>((h >> 32) | 1);
    return static_cast<size_t>((uint64_t{x} * bits) >> 32);
}

} // namespace

uint64_t KeyFilter::Hash(std::string_view key)
{
    return std::hash<std::string_view>{}(key);
}

void KeyFilter::Reset()
{
    m_layers.clear();
    m_trusted = true;
}

void KeyFilter::Distrust()
{
    m_layers.clear();
    m_layers.shrink_to_fit();
    m_trusted = false;
}

void KeyFilter::AddLayer()
{
    const size_t capacity = m_layers.empty() ? kFirstCapacity : m_layers.back().capacity * 2;
    Layer layer;
    layer.capacity = capacity;
    layer.words.assign(capacity * kBitsPerKey / 64, 0);
    m_layers.push_back(std::move(layer));
}

void KeyFilter::Add(uint64_t hash)
{
    if (!m_trusted)
        return;
    if (m_layers.empty() || m_layers.back().keys >= m_layers.back().capacity)
        AddLayer();
    Layer& layer = m_layers.back();
    const uint64_t h = LayerHash(hash, m_layers.size() - 1);
    const size_t bits = layer.words.size() * 64;
    for (int j = 0; j < kProbes; ++j) {
        const size_t bit = ProbeBit(h, j, bits);
        layer.words[bit / 64] |= uint64_t{1} << (bit % 64);
    }
    ++layer.keys;
}

bool KeyFilter::MayHold(uint64_t hash) const
{
    if (!m_trusted)
        return true;
    for (size_t i = 0; i < m_layers.size(); ++i) {
        const Layer& layer = m_layers[i];
        const uint64_t h = LayerHash(hash, i);
        const size_t bits = layer.words.size() * 64;
        int j = 0;
        for (; j < kProbes; ++j) {
            const size_t bit = ProbeBit(h, j, bits);
            if ((layer.words[bit / 64] >> (bit % 64) & 1) == 0)
                break;
        }
        if (j == kProbes)
            return true;
    }
    return false;
}

size_t KeyFilter::Bytes() const
{
    size_t bytes = 0;
    for (const Layer& layer : m_layers)
        bytes += layer.words.capacity() * sizeof(uint64_t);
    return bytes;
}

} // namespace qx
