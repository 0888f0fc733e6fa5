// PageCache: a pool of page buffers shared by the paged files built over it (the program's
// files share Instance()).
//
// Each file (a PageCacheClient) keeps its own cached pages in a least-recently-used list with a
// page limit; the cache keeps the list of open files, most recently used first, and buffers
// up to a limit in bytes (each counted at kBytesPerBuffer, its bookkeeping included). When a file
// needs a buffer and may not take a new one, the cache evicts: files from the front of the list
// (the asking file is moved there first), within a file from its least recently used page on; the
// first unpinned page is taken, written back first when it is dirty and its file is writable (with
// the next oldest dirty pages of the file, up to its WriteBatchSize).
//
// Each file also links its dirty pages in a list of their own, in the order of its page list, so
// that a write-back or a flush finds them without passing the clean pages between (nearly all of
// a large cache while each change is written through). MarkPageDirty places a page there by
// walking from it to the nearest dirty page or end of the page list either way: no walk for a
// page just used, which stands at the front.
//
// A file may sweep (BeginSweep): visit many pages once each, in order, as a pass that writes
// the pending sets of an index does. Pages it adds then would push out everything the rest of
// the work keeps using and be of no use once passed, so they form a group at the file's least
// recently used end instead, least recently used first within it: the group takes buffers from
// the other pages until it holds SweepPages(), then recycles its own, written back together.
// Pages cached before the sweep move to the front when found, as ever.
//
// Used from the main thread only; nothing is locked.
#pragma once

#include <cstddef>
#include <cstdint>
#include <list>

#include "database/storage/page_buffer_pool.h"
#include "database/storage/page_ref.h"
#include "database/storage/page_table.h"

namespace qx {

class PageCacheClient {
public:
    virtual ~PageCacheClient() = default;
    // Writes a dirty page back to the file and marks it clean.
    virtual void WritePage(PageBuffer& page) = 0;
    // Writes dirty pages back, oldest first; by default one WritePage each. The pages are
    // pinned meanwhile. A failure leaves the pages not yet written dirty.
    virtual void WritePages(PageBuffer* const* pages, size_t count)
    {
        for (size_t i = 0; i < count; ++i)
            WritePage(*pages[i]);
    }
    // How many dirty pages an eviction writes back at once (the oldest unpinned ones; the
    // others stay cached, clean): more than one where each write-back has a fixed cost.
    virtual uint32_t WriteBatchSize() const { return 1; }
    // Dirty pages a write-back is likely to take next, oldest first: the file may start
    // preparing their writes. It keeps no pointer to them; they may change or go meanwhile.
    virtual void PrepareWriteBack(PageBuffer* const* /*pages*/, size_t /*count*/) {}
    virtual bool IsWritable() const = 0;

    uint32_t CachedPageCount() const { return m_count; }
    uint32_t DirtyPageCount() const { return m_dirtyCount; }
    uint32_t PageLimit() const { return m_limit; }
    void SetPageLimit(uint32_t limit) { m_limit = limit; }

private:
    friend class PageCache;
    friend void MarkPageDirty(PageBuffer& page);
    friend void MarkPageClean(PageBuffer& page);
    uint32_t m_count = 0;
    uint32_t m_limit = 2147483647;
    PageBuffer* m_newest = nullptr;
    PageBuffer* m_oldest = nullptr;
    uint32_t m_dirtyCount = 0;
    PageBuffer* m_dirtyNewest = nullptr;
    PageBuffer* m_dirtyOldest = nullptr;
    uint32_t m_sweeps = 0;               // BeginSweep calls not ended yet
    uint32_t m_swept = 0;                // pages in the sweep group
    PageBuffer* m_sweepNewest = nullptr; // the group's newest page; the group ends at m_oldest
    PageTable m_table;
};

class PageCache {
public:
    // Buffers worth 48 MB: the pages of the busiest index trees while adding.
    static constexpr size_t kDefaultByteLimit = size_t{48} << 20;
    static constexpr size_t kBytesPerBuffer = sizeof(PageBuffer) + 32;
    // Buffers a sweep takes at least before it recycles its own: room for the path of the tree
    // it walks and a write-back of its oldest half in one batch.
    static constexpr uint32_t kSweepPages = 256;

    explicit PageCache(size_t byteLimit = kDefaultByteLimit) : m_byteLimit(byteLimit) {}
    PageCache(const PageCache&) = delete;
    PageCache& operator=(const PageCache&) = delete;
    // The files built over the cache are closed first.
    ~PageCache() = default;
    // The program's cache.
    static PageCache& Instance();

    // At least one buffer is always allowed. Lowering the limit frees nothing at once: later
    // requests for buffers reuse evicted ones until the cache fits.
    void SetByteLimit(size_t bytes) { m_byteLimit = bytes; }
    size_t ByteLimit() const { return m_byteLimit; }

    // Puts the file at the front of the list of open files (once, however often called).
    void Register(PageCacheClient& file);
    // Drops every cached page of the file unwritten and takes it off the list.
    void Unregister(PageCacheClient& file);
    bool IsRegistered(const PageCacheClient& file) const;

    // The cached page at offset (now the file's most recently used), or nullptr.
    PageBuffer* Find(PageCacheClient& file, uint32_t offset);
    // The same without making it the most recently used: changes nothing, so threads may peek
    // at once while no thread changes the cache.
    const PageBuffer* Peek(const PageCacheClient& file, uint32_t offset) const
    {
        return file.m_table.Find(offset);
    }
    // A buffer for a page that is not cached, set up clean, unpinned, with no owner and its
    // image undefined, at the front of the file's list. Throws CMemoryException when no buffer
    // can be had because every cached page of every file is pinned.
    PageBuffer* Add(PageCacheClient& file, uint32_t offset);
    // Pages the file adds until the matching EndSweep form its sweep group (see above); calls
    // nest. Ending the last leaves the group's pages where they are, as ordinary pages: the
    // next the file gives up.
    void BeginSweep(PageCacheClient& file) { ++file.m_sweeps; }
    void EndSweep(PageCacheClient& file);
    bool IsSweeping(const PageCacheClient& file) const { return file.m_sweeps > 0; }

    // Forgets one page of the file unwritten (a page whose read failed).
    void Discard(PageCacheClient& file, PageBuffer* page);
    // Forgets every page of the file unwritten; the file stays registered.
    void DiscardAll(PageCacheClient& file);
    // Frees the file's clean unpinned pages, least recently used first, until it holds no more
    // than its page limit (after the limit was lowered); dirty pages stay until written.
    void ShedToLimit(PageCacheClient& file);

    // Every cached page of the file, most recently used first.
    template <typename Visit> void ForEachPage(PageCacheClient& file, Visit visit)
    {
        for (PageBuffer* page = file.m_newest; page;) {
            PageBuffer* older = page->older;
            visit(*page);
            page = older;
        }
    }

    // Every dirty cached page of the file, least recently used first.
    template <typename Visit> void ForEachDirtyPage(PageCacheClient& file, Visit visit)
    {
        for (PageBuffer* page = file.m_dirtyOldest; page;) {
            PageBuffer* newer = page->dirtyNewer;
            visit(*page);
            page = newer;
        }
    }

    uint32_t BuffersInUse() const { return m_inUse; }
    // The buffers a sweep takes: a twelfth of the limit, from kSweepPages to eight times it.
    // A journaled write-back costs two syncs (~5 ms on a virtual disk), and a pass over a
    // large index writes most of its pages: 1,000 pages a batch at the default 48 MB.
    uint32_t SweepPages() const;
    size_t BytesInUse() const { return size_t{m_inUse} * kBytesPerBuffer; }
    // Memory the buffers take from the system: buffers dropped wait for reuse (never more than
    // the most in use at once), and all of it goes back when no page of any file is cached.
    size_t BytesHeld() const { return m_pool.HeldBytes(); }

private:
    friend void MarkPageDirty(PageBuffer& page);
    friend void MarkPageClean(PageBuffer& page);
    // Takes the page off the file's page list, and off its dirty list when it is dirty (the
    // mark stays).
    void Unlink(PageCacheClient& file, PageBuffer* page);
    // Puts a dirty page linked in the page list into the dirty list at the matching place.
    static void LinkDirty(PageCacheClient& file, PageBuffer* page);
    static void UnlinkDirty(PageCacheClient& file, PageBuffer* page);
    void LinkFront(PageCacheClient& file, PageBuffer* page);
    // Links the page as the newest of the file's sweep group.
    void LinkSwept(PageCacheClient& file, PageBuffer* page);
    // Frees the first unpinned page, files from the front of the list, each from its oldest
    // page. While sweeper's group is below SweepPages(), the group's pages go last.
    PageBuffer* Evict(PageCacheClient* sweeper);
    // Takes page out of file's cache for reuse, written back first when it must be.
    PageBuffer* Reuse(PageCacheClient& file, PageBuffer* page);
    // Writes back the dirty page oldest and the batch that goes with it.
    void WriteBack(PageCacheClient& file, PageBuffer* oldest);

    std::list<PageCacheClient*> m_files;
    PageBufferPool m_pool;
    uint32_t m_inUse = 0;
    size_t m_byteLimit;
};

} // namespace qx
