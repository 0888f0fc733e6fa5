// What a B-tree needs of the file that holds its nodes.
//
// BTPagedFile is the real store (pages in a file, through the page cache it is built over); tests
// and tools may put a tree over any other store. Every operation may throw the store's
// exceptions: file errors, and database damage (storage_damage.h) for page offsets that
// cannot name a page of this store.
#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

#include "database/storage/page_ref.h"

namespace qx {

class BTree;

class PageStore {
public:
    PageStore() = default;
    PageStore(const PageStore&) = delete;
    PageStore& operator=(const PageStore&) = delete;
    // Trees still attached are detached (they answer damage "tree without a file" if used), so
    // a tree may outlive its store.
    virtual ~PageStore();

    // The page at offset, pinned, its owner set to owner. With read, the image is the stored
    // one; without, the image is whatever the buffer held (the caller overwrites it).
    virtual PageRef GetPage(uint32_t offset, PageOwner* owner, bool read) = 0;
    // A fresh page for owner: zeroed image, dirty. Taken from the free list when it has pages.
    virtual PageRef AllocatePage(PageOwner* owner) = 0;
    // Puts the page at offset on the free list.
    virtual void FreePage(uint32_t offset) = 0;
    // The same for a page whose bytes nobody needs: it need not be read first (its image
    // becomes zeros but for the free-list fields).
    virtual void FreeUnreadPage(uint32_t offset) { FreePage(offset); }
    // Called when an owner is destroyed: no cached page may keep it.
    virtual void ForgetOwner(const PageOwner* owner) = 0;
    // Many pages are about to be visited once each, in order (a pass writing pending sets):
    // until EndSweep, what they take must not push out the pages the rest of the work keeps
    // using. Calls nest; by default nothing changes.
    virtual void BeginSweep() {}
    virtual void EndSweep() {}
    // The path named in damage reports.
    virtual const std::filesystem::path& DamagePath() const = 0;
    // Copies the first size bytes (at most kPageSize) of page offset's current image into
    // bytes, on any thread, touching no cache and pinning nothing; safe from several threads at
    // once while no thread changes the store. False, with nothing copied, from a store that
    // cannot (the default): its pages are read through GetPage on the owning thread.
    virtual bool CopyPageBytes(uint32_t offset, uint8_t* bytes, uint32_t size) const
    {
        (void)offset, (void)bytes, (void)size;
        return false;
    }

private:
    friend class BTree;
    std::vector<BTree*> m_trees; // trees attached to this store
};

// BeginSweep on a store (none: nothing) for as long as it lives.
class PageSweep {
public:
    explicit PageSweep(PageStore* store) : m_store(store)
    {
        if (m_store)
            m_store->BeginSweep();
    }
    PageSweep(const PageSweep&) = delete;
    PageSweep& operator=(const PageSweep&) = delete;
    ~PageSweep()
    {
        if (m_store)
            m_store->EndSweep();
    }

private:
    PageStore* m_store;
};

} // namespace qx
