/*
 * Finds, adds, evicts and writes back the cached pages of the registered files. Add serves an
 * offset that Find misses: it takes a buffer from the pool, or has Evict choose a page that Reuse
 * writes back if need be and detaches. A cached page stands in its file's offset table and page
 * list, and while dirty also in the dirty list, which keeps the same order. Moving a page
 * therefore means taking it off both lists and linking it into both again. A file's sweep group is
 * the run of swept pages at the oldest end of its page list.
 */
#include "database/storage/page_cache.h"

#include <algorithm>
#include <new>
#include <vector>

#include "platform/exceptions.h"

namespace qx {

PageCache& PageCache::Instance()
{
    static PageCache cache;
    return cache;
}

void PageCache::Register(PageCacheClient& file)
{
    auto it = std::find(m_files.begin(), m_files.end(), &file);
    // Moving a known file with splice relinks its list node, so only a file's first registration
    // allocates.
    if (it == m_files.end())
        m_files.push_front(&file);
    else if (it != m_files.begin())
        m_files.splice(m_files.begin(), m_files, it);
}

void PageCache::Unregister(PageCacheClient& file)
{
    DiscardAll(file);
    m_files.remove(&file);
}

bool PageCache::IsRegistered(const PageCacheClient& file) const
{
    return std::find(m_files.begin(), m_files.end(), &file) != m_files.end();
}

// The page must already stand in its file's page list, because LinkDirty finds its place from the
// neighbours there. A page without a file only gets the mark.
void MarkPageDirty(PageBuffer& page)
{
    if (page.dirty)
        return;
    page.dirty = true;
    if (page.file)
        PageCache::LinkDirty(*page.file, &page);
}

void MarkPageClean(PageBuffer& page)
{
    if (!page.dirty)
        return;
    if (page.file)
        PageCache::UnlinkDirty(*page.file, &page);
    page.dirty = false;
}

void PageCache::LinkDirty(PageCacheClient& file, PageBuffer* page)
{
    // The dirty neighbours: the nearest dirty page either way in the page list decides.
    PageBuffer* newer = page->newer;
    PageBuffer* older = page->older;
    // Both directions advance together, so the nearer dirty page or list end stops the walk. With
    // pages A B C D from newest to oldest, A and D dirty and C being linked, B is clean but D is
    // dirty: C goes between D and D's dirtyNewer, A.
    for (;;) {
        if (!newer || newer->dirty) {
            older = newer ? newer->dirtyOlder : file.m_dirtyNewest;
            break;
        }
        if (!older || older->dirty) {
            newer = older ? older->dirtyNewer : file.m_dirtyOldest;
            break;
        }
        newer = newer->newer;
        older = older->older;
    }
    page->dirtyNewer = newer;
    page->dirtyOlder = older;
    (newer ? newer->dirtyOlder : file.m_dirtyNewest) = page;
    (older ? older->dirtyNewer : file.m_dirtyOldest) = page;
    ++file.m_dirtyCount;
}

void PageCache::UnlinkDirty(PageCacheClient& file, PageBuffer* page)
{
    (page->dirtyNewer ? page->dirtyNewer->dirtyOlder : file.m_dirtyNewest) = page->dirtyOlder;
    (page->dirtyOlder ? page->dirtyOlder->dirtyNewer : file.m_dirtyOldest) = page->dirtyNewer;
    page->dirtyNewer = page->dirtyOlder = nullptr;
    --file.m_dirtyCount;
}

void PageCache::Unlink(PageCacheClient& file, PageBuffer* page)
{
    if (page->dirty)
        UnlinkDirty(file, page);
    // This must come before the page's own links are cleared below. When the page was alone in the
    // group, its older link is null and the group becomes empty.
    if (page->swept) {
        // The group lies at the oldest end: what is older than its newest page is in it too.
        if (file.m_sweepNewest == page)
            file.m_sweepNewest = page->older;
        --file.m_swept;
        page->swept = false;
    }
    (page->newer ? page->newer->older : file.m_newest) = page->older;
    (page->older ? page->older->newer : file.m_oldest) = page->newer;
    page->newer = page->older = nullptr;
}

void PageCache::LinkFront(PageCacheClient& file, PageBuffer* page)
{
    page->newer = nullptr;
    page->older = file.m_newest;
    (file.m_newest ? file.m_newest->newer : file.m_oldest) = page;
    file.m_newest = page;
}

// Inserts the page just on the newer side of the group: with X Y s2 s1 from newest to oldest, s3
// goes between Y and s2. An empty group puts it at the very oldest end.
void PageCache::LinkSwept(PageCacheClient& file, PageBuffer* page)
{
    PageBuffer* const older = file.m_sweepNewest; // nullptr: the group starts at the oldest end
    page->older = older;
    page->newer = older ? older->newer : file.m_oldest;
    (older ? older->newer : file.m_oldest) = page;
    (page->newer ? page->newer->older : file.m_newest) = page;
    page->swept = true;
    file.m_sweepNewest = page;
    ++file.m_swept;
}

void PageCache::EndSweep(PageCacheClient& file)
{
    if (file.m_sweeps == 0 || --file.m_sweeps > 0)
        return;
    // The group is one unbroken run from the oldest page, so the first page not swept ends the
    // walk.
    for (PageBuffer* page = file.m_oldest; page && page->swept; page = page->newer)
        page->swept = false;
    file.m_swept = 0;
    file.m_sweepNewest = nullptr;
}

PageBuffer* PageCache::Find(PageCacheClient& file, uint32_t offset)
{
    PageBuffer* page = file.m_table.Find(offset);
    if (!page)
        return nullptr;
    // A swept page that is found again moves only to the newest place of its group, so a sweep's
    // repeated visits do not push it among the ordinary pages.
    if (page->swept) {
        if (file.m_sweepNewest != page) {
            Unlink(file, page);
            LinkSwept(file, page);
            if (page->dirty)
                LinkDirty(file, page);
        }
    } else if (file.m_newest != page) {
        Unlink(file, page);
        LinkFront(file, page);
        // Unlink took the page off the dirty list but left its mark, so it has to be linked there
        // again, after its new place in the page list is set.
        if (page->dirty)
            LinkDirty(file, page);
    }
    return page;
}

void PageCache::WriteBack(PageCacheClient& file, PageBuffer* oldest)
{
    // A swept page goes with the older half of its group, which the sweep has passed: the
    // batch is compressed on the workers and written in offset order.
    const bool swept = oldest->swept;
    // The larger number wins: with SweepPages() at 256 and a WriteBatchSize of 64, a swept page
    // takes up to 128 pages along, any other page up to 64.
    const uint32_t limit = std::max<uint32_t>(swept ? SweepPages() / 2 : 1, file.WriteBatchSize());
    if (limit == 1) {
        file.WritePage(*oldest);
        return;
    }
    std::vector<PageRef> pinned;
    std::vector<PageBuffer*> batch;
    PageBuffer* page = oldest;
    for (; page && batch.size() < limit && (!swept || page->swept); page = page->dirtyNewer) {
        if (page->pins == 0) {
            pinned.emplace_back(page);
            batch.push_back(page);
        }
    }
    file.WritePages(batch.data(), batch.size());
    if (swept) {
        // The group's next write-back takes the dirty pages after these.
        batch.clear();
        for (; page && batch.size() < limit && page->swept; page = page->dirtyNewer)
            batch.push_back(page);
        file.PrepareWriteBack(batch.data(), batch.size());
    }
}

uint32_t PageCache::SweepPages() const
{
    // A limit worth 12,000 buffers gives 1,000 pages; one worth 1,200 gives 100, raised to 256;
    // one worth 60,000 gives 5,000, cut to 2,048.
    const size_t twelfth = m_byteLimit / kBytesPerBuffer / 12;
    return static_cast<uint32_t>(std::clamp<size_t>(twelfth, kSweepPages, size_t{8} * kSweepPages));
}

PageBuffer* PageCache::Reuse(PageCacheClient& file, PageBuffer* page)
{
    // Writing comes before unlinking, as WriteBack follows the page's dirty links, which Unlink
    // clears. A dirty page of a file that is not writable is dropped unwritten.
    if (page->dirty && file.IsWritable())
        WriteBack(file, page);
    Unlink(file, page);
    file.m_table.Erase(page->offset);
    page->file = nullptr;
    --file.m_count;
    --m_inUse;
    return page;
}

PageBuffer* PageCache::Evict(PageCacheClient* sweeper)
{
    for (PageCacheClient* file : m_files) {
        // For the sweeper the search starts just past its group; when the group is the whole list,
        // that start is null and the next file is tried.
        PageBuffer* from = file->m_oldest;
        if (file == sweeper && file->m_sweepNewest)
            from = file->m_sweepNewest->newer;
        for (PageBuffer* page = from; page; page = page->newer)
            if (page->pins == 0)
                return Reuse(*file, page);
    }
    if (sweeper) // every other page is pinned
        for (PageBuffer* page = sweeper->m_oldest; page && page->swept; page = page->newer)
            if (page->pins == 0)
                return Reuse(*sweeper, page);
    return nullptr;
}

PageBuffer* PageCache::Add(PageCacheClient& file, uint32_t offset)
{
    // Puts the file at the front, so that Evict looks at its pages before those of other files.
    Register(file);
    PageBuffer* page = nullptr;
    if (file.m_count < file.m_limit &&
        (m_inUse == 0 || BytesInUse() + kBytesPerBuffer <= m_byteLimit))
        page = m_pool.Take();
    const bool sweeping = file.m_sweeps > 0;
    // Also reached when the pool has no memory to give. Once the group has reached SweepPages(),
    // Evict gets no sweeper and starts at the file's oldest page, which recycles the group.
    if (!page)
        page = Evict(sweeping && file.m_swept < SweepPages() ? &file : nullptr);
    if (!page)
        CMemoryException::Throw();
    // An evicted buffer still carries the state of its former page, so every mark is set anew.
    page->file = &file;
    page->owner = nullptr;
    page->dirty = false;
    page->overflow = false;
    page->checked = false;
    page->swept = false;
    page->pins = 0;
    page->offset = offset;
    if (sweeping)
        LinkSwept(file, page);
    else
        LinkFront(file, page);
    file.m_table.Set(offset, page);
    ++file.m_count;
    ++m_inUse;
    return page;
}

// Pins are not checked: the buffer goes back to the pool at once, so nothing may still use the
// page.
void PageCache::Discard(PageCacheClient& file, PageBuffer* page)
{
    Unlink(file, page);
    file.m_table.Erase(page->offset);
    --file.m_count;
    --m_inUse;
    m_pool.Give(page);
}

void PageCache::ShedToLimit(PageCacheClient& file)
{
    for (PageBuffer* page = file.m_oldest; page && file.m_count > file.m_limit;) {
        // Read first, because Discard clears the page's links and gives its buffer away.
        PageBuffer* const newer = page->newer;
        if (!page->dirty && page->pins == 0)
            Discard(file, page);
        page = newer;
    }
}

void PageCache::DiscardAll(PageCacheClient& file)
{
    while (file.m_newest)
        Discard(file, file.m_newest);
    // The buffers wait for the next file's pages while any file keeps some; when none does
    // (the last database closed) their memory goes back.
    if (m_inUse == 0)
        m_pool.ReleaseAll();
}

} // namespace qx
