#include "database/index/pending_set_budget.h"

#include <malloc.h>

#include <algorithm>

#include "database/storage/page_cache.h"

namespace qx {

// Beside the page cache's 48 MB this keeps a large import under 150 MB in all. The author and
// title indexes fill it first; each write of one is a pass over its tree, so a smaller budget
// costs more passes (and leaves less full) for little memory.
const size_t kDefaultPendingBudgetBytes = size_t{56} << 20;

namespace {

// While the program's page cache is full as well (both at their limits is the peak of a large
// import), the pending sets of every database get at most this: with 56 MB a 500,000-record
// import reached 160 MB, 40 MB 153 MB at 700,000 records; 32 MB keeps that under 150 MB for
// 4-6% more processor time while adding (more passes read more leaves back).
constexpr size_t kPendingBytesBesideFullCache = size_t{32} << 20;

// A member whose own write (a close, a flush) freed at least this much hands it back at once.
constexpr size_t kHandBackAfterBytes = size_t{4} << 20;

size_t CurrentLimit(size_t limit)
{
    const PageCache& cache = PageCache::Instance();
    if (cache.BytesInUse() + PageCache::kBytesPerBuffer > cache.ByteLimit())
        return std::min(limit, kPendingBytesBesideFullCache);
    return limit;
}

} // namespace

size_t PendingSetBudget::Join(PendingSets& member)
{
    m_members.push_back(Member{&member, 0});
    return m_members.size() - 1;
}

bool PendingSetBudget::Report(size_t place, size_t bytes)
{
    Member& member = m_members.at(place);
    const bool freedMuch = member.bytes >= bytes + kHandBackAfterBytes;
    if (member.bytes > bytes)
        m_freedSinceHandBack += member.bytes - bytes;
    m_used = m_used - std::min(m_used, member.bytes) + bytes;
    member.bytes = bytes;
    if (m_writing)
        return false;
    if (freedMuch) {
        if (m_holds > 0)
            m_handBackDue = true;
        else
            HandBack();
    }
    return m_used > CurrentLimit(m_limit);
}

void PendingSetBudget::WriteLargest()
{
    if (m_writing)
        return;
    m_writing = true;
    try {
        const size_t limit = CurrentLimit(m_limit);
        while (m_used > limit) {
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
    // Every budget write hands back what it freed. Waiting for a budget's worth let the heap
    // keep 25-45 MB free but resident at 700,000 records (a large import's peak was 170 MB);
    // the hand-backs cost no processor time that could be measured at 300,000 or 700,000.
    if (m_freedSinceHandBack > 0)
        HandBack();
}

PendingSetBudget::HandBackHold::HandBackHold(PendingSetBudget& budget) : m_budget(budget)
{
    ++m_budget.m_holds;
}

PendingSetBudget::HandBackHold::~HandBackHold()
{
    if (--m_budget.m_holds == 0 && m_budget.m_handBackDue)
        m_budget.HandBack();
}

void PendingSetBudget::HandBack()
{
    m_handBackDue = false;
    m_freedSinceHandBack = 0;
    // The written sets freed their pools, read images and decoded chunks, in sizes the next
    // fill does not reuse at once: handed back, they no longer add to the peak of a large
    // import (at 500,000 records the heap held 290 MB for 155 MB in use). Writing every set
    // before a header frees the most; what the header then stores (the leaf counts of a large
    // key file) would otherwise come on top of it.
    malloc_trim(0);
}

} // namespace qx
