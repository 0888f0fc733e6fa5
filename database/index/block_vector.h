// BlockVector and BytePool: the growing pools of the record-set cache, kept in fixed blocks.
//
// A std::vector that doubles holds up to twice what it needs and, while it moves to a larger
// array, both arrays at once: with nine caches growing side by side those moments set the peak
// memory of a large import, and the freed arrays of every size left the heap fragmented. Blocks
// of one size never move, are counted whole, and are reused as they are freed.
//
// Indexes are uint32_t; elements never move while the pool lives, so references stay valid
// until Clear. Single-threaded.
#pragma once

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

namespace qx {

template <class T> class BlockVector {
public:
    // Elements of a full block (a power of two, so that every pool of the cache frees blocks
    // of about 32 KiB the others can reuse). The first blocks are smaller, each twice the one
    // before, so that a pool of a few elements stays small.
    static constexpr uint32_t kPerBlock =
        std::bit_floor(std::max<uint32_t>(1, static_cast<uint32_t>((32 << 10) / sizeof(T))));
    static constexpr uint32_t kFirstBlock = std::max<uint32_t>(1, kPerBlock / 64);
    // Elements in the growing blocks together.
    static constexpr uint32_t kGrowing = kPerBlock - kFirstBlock;

    uint32_t size() const { return m_size; }
    bool empty() const { return m_size == 0; }
    T& operator[](uint32_t i)
    {
        const auto [block, offset] = Place(i);
        return m_blocks[block][offset];
    }
    const T& operator[](uint32_t i) const
    {
        const auto [block, offset] = Place(i);
        return m_blocks[block][offset];
    }
    T& push_back(T value)
    {
        if (m_size == m_capacity) {
            const uint32_t size = BlockSize(m_blocks.size());
            m_blocks.push_back(std::make_unique<T[]>(size));
            m_capacity += size;
        }
        T& slot = (*this)[m_size++];
        slot = std::move(value);
        return slot;
    }
    // The blocks held (and the list of them).
    size_t Bytes() const
    {
        return size_t{m_capacity} * sizeof(T) + m_blocks.capacity() * sizeof(m_blocks[0]);
    }
    // Frees every block.
    void Clear()
    {
        m_blocks = decltype(m_blocks)();
        m_size = m_capacity = 0;
    }

private:
    // Block b of the growing ones holds kFirstBlock << b elements, from kFirstBlock * (2^b - 1).
    static constexpr size_t kGrowingBlocks = std::bit_width(kPerBlock / kFirstBlock) - 1;
    static uint32_t BlockSize(size_t block)
    {
        return block < kGrowingBlocks ? kFirstBlock << block : kPerBlock;
    }
    static std::pair<size_t, uint32_t> Place(uint32_t i)
    {
        if (i < kGrowing) {
            const size_t block = std::bit_width(i / kFirstBlock + 1) - 1;
            return {block, i - kFirstBlock * ((uint32_t{1} << block) - 1)};
        }
        return {kGrowingBlocks + (i - kGrowing) / kPerBlock, (i - kGrowing) % kPerBlock};
    }

    std::vector<std::unique_ptr<T[]>> m_blocks;
    uint32_t m_size = 0;
    uint32_t m_capacity = 0;
};

// Texts one after another in blocks; a text never spans two blocks (a longer one than a block
// gets a block of its own).
class BytePool {
public:
    // A full block; the first are smaller, each twice the one before.
    static constexpr size_t kBlockBytes = 32 << 10;
    static constexpr size_t kFirstBlockBytes = 512;

    // Copies text in; answers where it lies, for View.
    uint32_t Append(std::string_view text)
    {
        if (text.empty())
            return 0;
        if (m_blocks.empty() || m_used + text.size() > m_blocks.back().size) {
            const size_t size = std::max(m_nextBlock, text.size());
            m_nextBlock = std::min(kBlockBytes, m_nextBlock * 2);
            m_blocks.push_back(Block{std::make_unique<char[]>(size), size});
            m_used = 0;
            m_bytes += size;
        }
        // Offsets within a shared block stay below kBlockBytes; a text of its own starts at 0.
        const auto at = static_cast<uint32_t>((m_blocks.size() - 1) << 16 | m_used);
        std::memcpy(m_blocks.back().bytes.get() + m_used, text.data(), text.size());
        m_used += text.size();
        return at;
    }
    std::string_view View(uint32_t at, uint32_t length) const
    {
        if (length == 0)
            return {};
        return std::string_view(m_blocks[at >> 16].bytes.get() + (at & 0xFFFF), length);
    }
    size_t Bytes() const { return m_bytes + m_blocks.capacity() * sizeof(Block); }
    void Clear()
    {
        m_blocks = decltype(m_blocks)();
        m_used = 0;
        m_bytes = 0;
        m_nextBlock = kFirstBlockBytes;
    }

private:
    struct Block {
        std::unique_ptr<char[]> bytes;
        size_t size;
    };
    std::vector<Block> m_blocks;
    size_t m_used = 0; // bytes of the last block taken
    size_t m_bytes = 0;
    size_t m_nextBlock = kFirstBlockBytes;
};

} // namespace qx
