#include "database/storage/page_buffer_pool.h"

#include <sys/mman.h>

#include <cstdint>
#include <new>
#include <type_traits>

namespace qx {

namespace {

// MADV_POPULATE_WRITE, which older system headers lack.
constexpr int kPopulateWrite = 23;
// A slab's mapping: one huge page, the buffers at its start.
constexpr size_t kSlabMapBytes = size_t{2} << 20;

// A new slab, or nullptr. A mapping of its own, not from the heap: it goes back whole, with no
// trim. Aligned to and as large as a huge page, and asked to be one: on a virtual machine memory
// touched for the first time cost ~20 us a 4 KB page (0.2-0.5 s for a 48 MB cache), ~0.2 ms a
// slab in huge pages. Filled at once: a fault per page cost more than the one call.
void* MapSlab()
{
    const size_t room = kSlabMapBytes * 2;
    void* mapped = mmap(nullptr, room, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED)
        return nullptr;
    const auto at = reinterpret_cast<uintptr_t>(mapped);
    const uintptr_t start = (at + kSlabMapBytes - 1) & ~uintptr_t{kSlabMapBytes - 1};
    if (start > at)
        munmap(mapped, start - at);
    if (const size_t after = at + room - (start + kSlabMapBytes))
        munmap(reinterpret_cast<void*>(start + kSlabMapBytes), after);
    void* slab = reinterpret_cast<void*>(start);
    madvise(slab, kSlabMapBytes, MADV_HUGEPAGE);
    // Where the system cannot fill it here (before Linux 5.14), the first touches do.
    madvise(slab, kSlabMapBytes, kPopulateWrite);
    return slab;
}

} // namespace

// A buffer given back is made afresh when taken again, never destroyed.
static_assert(std::is_trivially_destructible_v<PageBuffer>);
static_assert(PageBufferPool::kSlabBuffers * sizeof(PageBuffer) <= kSlabMapBytes);

PageBuffer* PageBufferPool::Take()
{
    void* at = nullptr;
    if (!m_free.empty()) {
        at = m_free.back();
        m_free.pop_back();
    } else {
        if (m_fresh == 0) {
            void* slab = MapSlab();
            if (!slab)
                return nullptr;
            try {
                m_slabs.push_back(slab);
                m_free.reserve(m_slabs.size() * kSlabBuffers);
            } catch (const std::bad_alloc&) {
                if (!m_slabs.empty() && m_slabs.back() == slab)
                    m_slabs.pop_back();
                munmap(slab, kSlabMapBytes);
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
        munmap(slab, kSlabMapBytes);
    m_slabs.clear();
    m_free.clear();
    m_free.shrink_to_fit();
    m_fresh = 0;
}

} // namespace qx
