#include "database/index/pending_set_budget.h"

#include <malloc.h>

#include <algorithm>

namespace qx {

// Beside the page cache's 48 MB this keeps a large import under 150 MB in all. The author and
// title indexes fill it first; each write of one is a pass over its tree, so a smaller budget
// costs more passes (and leaves less full) for little memory.
const size_t kDefaultPendingBudgetBytes = size_t{56} << 20;

size_t PendingSetBudget::Join(PendingSets& member)
{
    m_members.push_back(Member{&member, 0});
    return m_members.size() - 1;
}

bool PendingSetBudget::Report(size_t place, size_t bytes)
{
    Member& member = m_members.at(place);
    m_used = m_used - std::min(m_used, member.bytes) + bytes;
    member.bytes = bytes;
    return m_used > m_limit && !m_writing;
}

void PendingSetBudget::WriteLargest()
{
    if (m_writing)
        return;
    m_writing = true;
    try {
        while (m_used > m_limit) {
            const auto largest = std::max_element(
                m_members.begin(), m_members.end(),
                [](const Member& a, const Member& b) { return a.bytes < b.bytes; });
            const size_t before = largest->bytes;
            if (before == 0)
                break;
            largest->sets->WritePending();
            if (largest->bytes >= before)
                break; // nothing freed: the member does not defer
        }
    } catch (...) {
        m_writing = false;
        throw;
    }
    m_writing = false;
    // The written sets freed their pools, read images and decoded chunks, in sizes the next
    // fill does not reuse at once: handed back, they no longer add to the peak of a large
    // import (at 500,000 records the heap held 290 MB for 155 MB in use).
    malloc_trim(0);
}

} // namespace qx
