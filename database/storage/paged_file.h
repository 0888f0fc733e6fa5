// BTPagedFile: the file under every B-tree. It composes the units that do the work: the
// layout of slot_file.h (header, page slots, overflow slots, free list, checked reads), the
// page codec for compressed files, a SlotWriter for batches written in the background, a
// LazyMapping for copies on worker threads, and the PageCache it is built over (the
// program's by default), which holds its pages.
//
// Errors: those of slot_file.h; a header image that would not fit in its 1024 bytes raises
// CArchiveException badIndex before anything is written; page offset 0 raises CFileException
// badSeek; a slot refused at the size limit is kept as the write failure (a change may be
// half made then); no free buffer (every cached page pinned) raises CMemoryException; file
// errors are the platform's CFileException.
#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include "database/storage/file_capacity.h"
#include "database/storage/page_cache.h"
#include "database/storage/page_store.h"
#include "database/storage/slot_file.h"
#include "database/storage/slot_writer.h"
#include "platform/mapped_file.h"
#include "platform/q_file.h"

namespace qx {

class CArchive;
class PageWriteAhead;
class JournalWriter;

// Dirty pages an eviction writes back together when a journal guards the file: one journal
// sync covers them all instead of one sync per page. A pass that changes most pages (deleting
// a tenth of the records) writes hundreds of thousands, at two syncs a batch.
inline constexpr uint32_t kJournalWriteBatch = 1024;

class BTPagedFile : public CQFile, public PageStore, public PageCacheClient {
public:
    // A closed, uncompressed file of the given kind, whose newest understood version is version,
    // caching its pages in cache (which outlives it).
    BTPagedFile(uint16_t kind, uint16_t version, PageCache& cache = PageCache::Instance());
    PageCache& Cache() const { return m_cache; }
    // Cached pages are discarded unwritten; the file leaves the list of open files.
    ~BTPagedFile() override;

    // Set before the file is created or opened.
    void SetCompressed(bool compressed) { m_slots.SetCompressed(compressed); }
    // What maps the file for copies (CopyPageImage); the system's unless a test hands a fake.
    void SetFileMapper(FileMapper& mapper) { m_mapping.SetMapper(mapper); }
    uint32_t SlotSize() const { return m_slots.SlotSize(); }
    // The file's layout, for what it tells (free list, slots' end, size limit).
    const SlotFile& Slots() const { return m_slots; }

    uint16_t GetKind() const { return m_slots.Kind(); }
    // The newest version before a header is read; the file's own version after.
    uint16_t GetVersion() const { return m_slots.Version(); }
    void SetVersion(uint16_t version) { m_slots.SetVersion(version); }

    // PageStore.
    PageRef GetPage(uint32_t offset, PageOwner* owner, bool read) override;
    // Copies page offset's current image (kPageSize bytes) into image: the cached buffer's when
    // the cache holds the page, written back or not, else the stored slots read and inflated on
    // the calling thread. Nothing is cached or recorded, and the image is not checked as a node.
    // Safe from several threads at once while no thread changes this file or the page cache
    // (a ParallelFor while the main thread waits); damage raises what GetPage raises.
    // Pages not cached are read from a read-only mapping of the file (made by the first such
    // copy, over the file's size then), past its end with pread.
    void CopyPageImage(uint32_t offset, uint8_t* image) const
    {
        CopyPageBytes(offset, image, kPageSize);
    }
    // The first size bytes of the image, as CopyPageImage; a compressed page is inflated only
    // as far as they reach. Always true.
    bool CopyPageBytes(uint32_t offset, uint8_t* bytes, uint32_t size) const override;
    // Starts the processor loading the first and last bytes of what a CopyPageImage of the
    // page will read (its address translation with them), so that a reader going through
    // pages can fetch ahead while it works on this one. Reads, checks and faults in nothing:
    // any offset is harmless. Safe from several threads as CopyPageImage is.
    void PrefetchPage(uint32_t offset) const;
    PageRef AllocatePage(PageOwner* owner) override;
    void FreePage(uint32_t offset) override;
    // Not read: a compressed page's overflow slot, unknown then, is left unused.
    void FreeUnreadPage(uint32_t offset) override;
    void ForgetOwner(const PageOwner* owner) override;
    void BeginSweep() override { m_cache.BeginSweep(*this); }
    void EndSweep() override { m_cache.EndSweep(*this); }
    const std::filesystem::path& DamagePath() const override { return GetPath(); }

    // PageCacheClient: writes the page (compressed when the file is) and marks it clean. The
    // page's owner is told first (PageOwner::BeforeWriteBack).
    void WritePage(PageBuffer& page) override;
    // With a journal: saves what every page overwrites, syncs the journal once, then writes.
    // Compressed pages are compressed on worker threads (ParallelFor); the slots of each batch
    // are written in offset order, neighbours with one write. With more than two cores, a
    // compressed batch's writes go on in the background (see FinishWrites) and its pages are
    // marked clean at once: their stored forms are kept until the write is known good, and
    // reads of those slots meanwhile are served from them.
    void WritePages(PageBuffer* const* pages, size_t count) override;
    uint32_t WriteBatchSize() const override { return m_journal ? kJournalWriteBatch : 1; }
    // Whether an eviction's batch may be written in the background (the default); off, every
    // write is made before WritePages returns.
    void SetBackgroundWrites(bool on) { m_backgroundWrites = on; }
    // Whether it is written there: allowed, and more than two cores (on two the writer would
    // take a core from the main thread or the worker compressing ahead).
    bool BackgroundWrites() const;
    // Compressed files start compressing the pages on the workers (PageWriteAhead); the
    // write-back that takes them uses what was made from images that have not changed since.
    void PrepareWriteBack(PageBuffer* const* pages, size_t count) override;
    bool IsWritable() const override { return CQFile::IsWritable(); }

    // Every later write of the file first saves what it overwrites in the journal (not owned;
    // nullptr stops it), as file `index` of the journal.
    void SetJournal(JournalWriter* journal, unsigned index)
    {
        m_journal = journal;
        m_journalIndex = index;
    }

    // The header fields of slot_file.h; a subclass archives its own fields after calling this.
    virtual void SerializeHeader(CArchive& ar);

    // The end of the slots in use and the room left before the size limit (slot_file.h). A
    // slot past the limit raises CFileCapacityException with the file's message id before
    // anything is written.
    uint64_t SlotsEnd() const { return m_slots.End(); }
    uint64_t Room() const { return m_slots.Room(); }
    void SetSizeLimit(uint64_t limit) { m_slots.SetSizeLimit(limit); }
    void SetCapacityMessage(unsigned messageId) { m_slots.SetCapacityMessage(messageId); }
    // Room left once every cached page is written back, each perhaps into an overflow slot.
    uint64_t RoomAfterWriteBack() const
    {
        const uint64_t overflow =
            m_slots.IsCompressed() ? uint64_t{CachedPageCount()} * kCompressedSlotSize : 0;
        return Room() > overflow ? Room() - overflow : 0;
    }
    // Throws the file's CFileCapacityException.
    [[noreturn]] void ThrowAtLimit() const { m_slots.ThrowAtLimit(); }
    // Writes every dirty page back (not the header), journalled as a flush is, so that
    // SlotsEnd is where the file will end; failures as a flush's.
    void WriteDirtyPages();

    // CQFile hooks.
    void InitHeader() override;
    void ReadHeader() override;
    // Writes the dirty pages, then the header; nothing at all (no journal entry either) when no
    // page is dirty and the header image is the one the file holds.
    void WriteHeader() override;
    void OnClosed() override;
    void OnAborted() override;

    // Waits for the background write of the last batch. When it failed, its error is thrown
    // (once) and its slots are kept: reads are still served from them and the next call
    // writes them again on this thread, throwing again while that fails. Every write of the
    // file, journal save, sync, length change and read through CFile calls it first.
    void FinishWrites();
    // The first write of this file (or of its journal) that failed since it was opened: a
    // full disk, an input/output error. Pages may have reached the file in part; what the
    // cache holds may be half of a change that was under way. Null when none failed.
    const CFileException* GetWriteFailure() const { return m_writeFailure.get(); }
    uint64_t GetLength() const override;
    void SetLength(uint64_t length) override;
    unsigned Read(void* buffer, unsigned count) override;
    void Write(const void* buffer, unsigned count) override;
    void Flush() override;
    // The background write is waited for (its error dropped) before the handle closes.
    void Abort() override;

protected:
    // WriteHeader's work, without noting its failure.
    void WriteHeaderNow();
    // Writes count slots (SlotSize() bytes each, from slots[i]) to the neighbouring slots from
    // offset with positioned writes; CFileException on failure. Runs on the background writer
    // too: it touches nothing of the file's but the handle.
    virtual void WriteSlotRun(uint32_t offset, const uint8_t* const* slots, size_t count);

private:
    class SlotReads;

    // Stores (load false) or loads the header at offset 0.
    void ArchiveHeader(bool load);
    // What storing the header writes; CArchiveException badIndex when it outgrows its area.
    std::vector<uint8_t> HeaderImage();
    std::vector<PageBuffer*> DirtyPagesInFileOrder();
    // Runs take, which may take slots: a slot refused at the limit becomes the file's write
    // failure, since the change under way may be half made.
    template <class TakeFn> auto NotingRefusal(TakeFn&& take);
    // Journals what a write-back of the page may overwrite (its slot and a known overflow
    // slot) without syncing.
    void SaveOldSlots(const PageBuffer& page);
    // Waits for the background write without taking its outcome.
    void AwaitWrites() const;
    void ReadImage(PageBuffer& page);
    void ReadAt(uint32_t offset, uint8_t* buffer, uint32_t count) const;
    // ReadAt for copies on any thread: from the mapping when it covers the bytes.
    void CopyAt(uint32_t offset, uint8_t* buffer, uint32_t count) const;
    void WriteAt(uint32_t offset, const uint8_t* buffer, uint32_t count);
    // Writes the pages (compressed when the file is) and marks them clean, in batches; a failure
    // leaves the pages of its batch and the later ones dirty. A page that cannot be compressed
    // raises CMemoryException after the batch's pages before it are written. An eviction's
    // batch may be written in the background (WritePages).
    void WriteBatch(PageBuffer* const* pages, size_t count, bool evicting = false);
    // Sorts the slots by offset and does what must precede their writes on this thread
    // (journal, mapping); answers whether a FileChangeWatcher listens.
    bool PrepareSlots(std::vector<SlotWrite>& slots);
    // Writes the dirty pages (in file order) after saving what they and, with header, the
    // header area overwrite in the journal, with one sync.
    void JournalAndWrite(const std::vector<PageBuffer*>& dirty, bool header);
    // Runs a write of this file, keeping the first failure (GetWriteFailure).
    template <class WriteFn> void NotingFailure(WriteFn&& write);
    // Writes sorted slots, each run of adjacent slots (up to 64) with one write; through
    // CFile::Write where a watcher hears of them (this thread only).
    void WriteRuns(const std::vector<SlotWrite>& slots, bool watched);

    PageCache& m_cache;
    SlotFile m_slots;
    // Read-only shared mapping of the file for copies, made by the first one; dropped by
    // writes past its end. Nothing can shrink the file under it: every open holds a flock,
    // and our only truncation (the journal's rollback) runs under an exclusive one; growth is
    // read past it with pread.
    LazyMapping m_mapping;
    std::unique_ptr<PageInflater> m_inflater;     // made by the first compressed read
    std::unique_ptr<PageWriteAhead> m_writeAhead; // made by the first PrepareWriteBack
    // Stored forms of an eviction's batch, kept for the next one (and, while its write goes
    // on or failed, for the slots of m_flight).
    std::vector<std::unique_ptr<StoredPage>> m_stored;
    // Writes an eviction's batch in the background; reads of its slots are served from it
    // meanwhile.
    SlotWriter m_writer;
    std::unique_ptr<CFileException> m_writeFailure; // the first failed write; null when none
    bool m_backgroundWrites = true;
    JournalWriter* m_journal = nullptr;
    unsigned m_journalIndex = 0;
    std::vector<uint8_t> m_storedHeader; // the header image the file holds; empty when unknown
};

} // namespace qx
