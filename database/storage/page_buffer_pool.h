// PageBufferPool: the memory of a page cache's buffers, taken from the system in slabs of many
// buffers and reused from buffer to buffer.
//
// Page buffers freed one by one went back to the heap in scattered order, and only a trim of the
// whole heap (an madvise per hole, each flushing every core's TLB) gave them back to the system:
// closing a large file spent up to a second there. Here a buffer given back waits for the next
// Take; the slabs go back to the system together, by ReleaseAll, when no buffer is out.
//
// Single-threaded, as the page cache is.
#pragma once

#include <cstddef>
#include <vector>

#include "database/storage/page_ref.h"

namespace qx {

class PageBufferPool {
public:
    // Buffers in a slab: 2 MB of memory, mapped in one call.
    static constexpr size_t kSlabBuffers = (size_t{2} << 20) / sizeof(PageBuffer);

    PageBufferPool() = default;
    PageBufferPool(const PageBufferPool&) = delete;
    PageBufferPool& operator=(const PageBufferPool&) = delete;
    // Every buffer must have been given back.
    ~PageBufferPool() { ReleaseAll(); }

    // A default-made buffer; nullptr when the system has no memory for another slab.
    PageBuffer* Take();
    // A buffer from Take, no longer used.
    void Give(PageBuffer* buffer);
    // Hands every slab back to the system; only while no buffer is out.
    void ReleaseAll();

    size_t OutCount() const { return m_out; }
    // Memory taken from the system, buffers out and waiting alike.
    size_t HeldBytes() const { return m_slabs.size() * kSlabBytes; }

private:
    static constexpr size_t kSlabBytes = kSlabBuffers * sizeof(PageBuffer);

    std::vector<void*> m_slabs;
    std::vector<PageBuffer*> m_free;
    size_t m_fresh = 0; // buffers of the newest slab never taken yet
    size_t m_out = 0;
};

} // namespace qx
