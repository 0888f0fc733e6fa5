#include "database/storage/page_buffer_pool.h"

#include <sys/mman.h>

#include <new>
#include <type_traits>

namespace qx {

// A buffer given back is made afresh when taken again, never destroyed.
static_assert(std::is_trivially_destructible_v<PageBuffer>);

PageBuffer* PageBufferPool::Take()
{
    void* at = nullptr;
    if (!m_free.empty()) {
        at = m_free.back();
        m_free.pop_back();
    } else {
        if (m_fresh == 0) {
            // A slab of its own mapping, not from the heap: it goes back whole, with no trim.
            // Filled at once: a fault per page of it cost more than the one call.
            void* slab = mmap(nullptr, kSlabBytes, PROT_READ | PROT_WRITE,
                              MAP_PRIVATE | MAP_ANONYMOUS | MAP_POPULATE, -1, 0);
            if (slab == MAP_FAILED)
                return nullptr;
            try {
                m_slabs.push_back(slab);
                m_free.reserve(m_slabs.size() * kSlabBuffers);
            } catch (const std::bad_alloc&) {
                if (!m_slabs.empty() && m_slabs.back() == slab)
                    m_slabs.pop_back();
                munmap(slab, kSlabBytes);
                return nullptr;
            }
            m_fresh = kSlabBuffers;
        }
        at = static_cast<PageBuffer*>(m_slabs.back()) + (kSlabBuffers - m_fresh);
        --m_fresh;
    }
    ++m_out;
    return new (at) PageBuffer;
}

void PageBufferPool::Give(PageBuffer* buffer)
{
    // The room was reserved when its slab came: this never allocates.
    m_free.push_back(buffer);
    --m_out;
}

void PageBufferPool::ReleaseAll()
{
    if (m_out > 0)
        return;
    for (void* slab : m_slabs)
        munmap(slab, kSlabBytes);
    m_slabs.clear();
    m_free.clear();
    m_free.shrink_to_fit();
    m_fresh = 0;
}

} // namespace qx
