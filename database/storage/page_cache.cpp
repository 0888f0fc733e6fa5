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

void PageCache::Unlink(PageCacheClient& file, PageBuffer* page)
{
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

PageBuffer* PageCache::Find(PageCacheClient& file, uint32_t offset)
{
    PageBuffer* page = file.m_table.Find(offset);
    if (!page)
        return nullptr;
    if (file.m_newest != page) {
        Unlink(file, page);
        LinkFront(file, page);
    }
    return page;
}

void PageCache::WriteBack(PageCacheClient& file, PageBuffer* oldest)
{
    const uint32_t limit = std::max<uint32_t>(1, file.WriteBatchSize());
    if (limit == 1) {
        file.WritePage(*oldest);
        return;
    }
    std::vector<PageRef> pinned;
    std::vector<PageBuffer*> batch;
    for (PageBuffer* page = oldest; page && batch.size() < limit; page = page->newer) {
        if (page->pins == 0 && page->dirty) {
            pinned.emplace_back(page);
            batch.push_back(page);
        }
    }
    file.WritePages(batch.data(), batch.size());
}

PageBuffer* PageCache::Evict()
{
    for (PageCacheClient* file : m_files) {
        for (PageBuffer* page = file->m_oldest; page; page = page->newer) {
            if (page->pins != 0)
                continue;
            if (page->dirty && file->IsWritable())
                WriteBack(*file, page);
            Unlink(*file, page);
            file->m_table.Erase(page->offset);
            --file->m_count;
            --m_inUse;
            return page;
        }
    }
    return nullptr;
}

PageBuffer* PageCache::Add(PageCacheClient& file, uint32_t offset)
{
    Register(file);
    PageBuffer* page = nullptr;
    if (file.m_count < file.m_limit &&
        (m_inUse == 0 || BytesInUse() + kBytesPerBuffer <= m_byteLimit))
        page = new (std::nothrow) PageBuffer;
    if (!page)
        page = Evict();
    if (!page)
        CMemoryException::Throw();
    page->owner = nullptr;
    page->dirty = false;
    page->overflow = false;
    page->checked = false;
    page->pins = 0;
    page->offset = offset;
    LinkFront(file, page);
    file.m_table.Set(offset, page);
    ++file.m_count;
    ++m_inUse;
    return page;
}

void PageCache::Discard(PageCacheClient& file, PageBuffer* page)
{
    Unlink(file, page);
    file.m_table.Erase(page->offset);
    --file.m_count;
    --m_inUse;
    delete page;
}

void PageCache::DiscardAll(PageCacheClient& file)
{
    while (file.m_newest)
        Discard(file, file.m_newest);
}

} // namespace qx
