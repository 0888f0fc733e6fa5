/*
 * Compresses copies of dirty pages on worker threads and later trades each result for the caller's
 * spare buffer. Start fills the entries and launches the job; Take waits for it, then matches by
 * offset and by image bytes. Every path that reuses the entries first goes through Finish, since
 * the workers write into them.
 */
#include "database/storage/page_write_ahead.h"

#include <cstring>

namespace qx {

void PageWriteAhead::Start(PageBuffer* const* pages, size_t count)
{
    Clear();
    if (count > m_capacity) {
        m_entries.reset(new Entry[count]);
        m_capacity = count;
    }
    for (size_t i = 0; i < count; ++i) {
        Entry& entry = m_entries[i];
        entry.offset = pages[i]->offset;
        entry.taken = false;
        if (!entry.stored)
            entry.stored = std::make_unique<StoredPage>();
        std::memcpy(entry.image, pages[i]->image, kPageSize);
    }
    m_count = count;
    Entry* const entries = m_entries.get();
    m_job.Start(count,
                [entries](size_t i) { CompressStoredPage(entries[i].image, *entries[i].stored); });
}

void PageWriteAhead::Finish()
{
    if (!m_job.Pending())
        return;
    try {
        m_job.Wait();
    } catch (...) {
        // Nothing made is trusted; the write-back compresses the pages itself and reports
        // what fails there.
        m_count = 0;
        m_taken = 0;
    }
}

bool PageWriteAhead::Take(const PageBuffer& page, std::unique_ptr<StoredPage>& form)
{
    // Nothing left to hand out: answers before Finish, so no wait.
    if (m_count == m_taken)
        return false;
    Finish();
    for (size_t looked = 0; looked < m_count; ++looked) {
        // Wraps round: with m_count 4 and m_next 3 it looks at 3, 0, 1, 2. A failed job leaves
        // m_count 0, so the modulo is never reached.
        const size_t i = (m_next + looked) % m_count;
        Entry& entry = m_entries[i];
        if (entry.offset != page.offset)
            continue;
        if (entry.taken || entry.stored->length == 0 ||
            std::memcmp(entry.image, page.image, kPageSize) != 0)
            return false;
        entry.taken = true;
        ++m_taken;
        m_next = i + 1 < m_count ? i + 1 : 0;
        // The entry now holds the caller's old buffer, unrelated to its image; taken keeps it from
        // being handed out.
        entry.stored.swap(form);
        return true;
    }
    return false;
}

void PageWriteAhead::Clear()
{
    Finish();
    m_count = 0;
    m_taken = 0;
    m_next = 0;
}

} // namespace qx
