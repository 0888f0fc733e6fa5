#include "database/storage/paged_file.h"

#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "database/storage/journal_writer.h"
#include "database/storage/page_write_ahead.h"
#include "database/storage/storage_damage.h"
#include "platform/archive.h"
#include "platform/file_watch.h"
#include "platform/parallel_for.h"

namespace qx {

namespace {

// Pages written together: a flush of many dirty pages goes in batches of this many, so the
// stored forms take at most 1.4 MB and one batch's writes at most 640 KB.
constexpr size_t kWriteBatch = 256;
// Stored forms a file keeps between batches: an eviction's batch (700 KB).
constexpr size_t kKeptStoredPages = 128;
// Slots worth handing to the background writer: fewer cost less to write than to hand over.
constexpr size_t kBackgroundSlots = 8;

} // namespace

BTPagedFile::BTPagedFile(uint16_t kind, uint16_t version, PageCache& cache)
    : m_cache(cache), m_slots(kind, version, GetPath()),
      m_writer([this](uint32_t offset, const uint8_t* const* slots, size_t count) {
          WriteSlotRun(offset, slots, count);
      })
{
}

BTPagedFile::~BTPagedFile()
{
    m_writer.Stop(); // waits for a write under way: the handle closes after this
    m_cache.Unregister(*this);
    m_mapping.Drop();
}

// Reads of the file's slots for the slot file: through the handle on the owner's thread, or
// as copies on any thread.
class BTPagedFile::SlotReads final : public SlotReader {
public:
    SlotReads(const BTPagedFile& file, bool copies) : m_file(file), m_copies(copies) {}
    void ReadSlot(uint32_t offset, uint8_t* buffer, uint32_t count) const override
    {
        if (m_copies)
            m_file.CopyAt(offset, buffer, count);
        else
            m_file.ReadAt(offset, buffer, count);
    }

private:
    const BTPagedFile& m_file;
    bool m_copies;
};

template <class TakeFn> auto BTPagedFile::NotingRefusal(TakeFn&& take)
{
    // A change is refused before it starts while it might not fit (DBDatabase's margins); one
    // that reaches the limit all the same is left half made, so nothing more may be written.
    try {
        return take();
    } catch (const CFileCapacityException& e) {
        if (!m_writeFailure)
            m_writeFailure = std::make_unique<CFileCapacityException>(e);
        throw;
    }
}

void BTPagedFile::ReadAt(uint32_t offset, uint8_t* buffer, uint32_t count) const
{
    if (const uint8_t* slot = m_writer.InFlight(offset)) {
        std::memcpy(buffer, slot, count);
        return;
    }
    // One positioned read, not a seek and a read: a record test reads a page or two.
    uint32_t done = 0;
    while (done < count) {
        const ssize_t n = ::pread(m_hFile, buffer + done, count - done, off_t{offset} + done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            CFileException::ThrowOsError(errno, GetPath());
        if (n == 0)
            break;
        done += static_cast<uint32_t>(n);
    }
    if (done != count)
        ThrowDamage(GetPath(),
                    "page at " + std::to_string(offset) + " lies past the end of the file");
}

void BTPagedFile::CopyAt(uint32_t offset, uint8_t* buffer, uint32_t count) const
{
    if (const uint8_t* slot = m_writer.InFlight(offset)) {
        std::memcpy(buffer, slot, count);
        return;
    }
    // A page cached by the kernel costs a page fault once, not a system call every copy. A
    // copy that faults (the file cut short under the mapping) is left for pread to report.
    if (const MappedFile* map = m_mapping.Get(m_hFile);
        map && uint64_t{offset} + count <= map->Size())
        if (map->Copy(offset, buffer, count))
            return;
    ReadAt(offset, buffer, count);
}

template <class WriteFn> void BTPagedFile::NotingFailure(WriteFn&& write)
{
    try {
        write();
    } catch (const CFileCapacityException&) {
        throw; // refused before anything was written
    } catch (const CFileException& e) {
        if (!m_writeFailure)
            m_writeFailure = std::make_unique<CFileException>(e);
        throw;
    }
}

void BTPagedFile::WriteAt(uint32_t offset, const uint8_t* buffer, uint32_t count)
{
    NotingFailure([&] {
        FinishWrites();
        m_mapping.DropIfShorter(uint64_t{offset} + count);
        if (m_journal)
            m_journal->BeforeWrite(m_journalIndex, *this, offset, count);
        Seek(offset, begin);
        Write(buffer, count);
    });
}

void BTPagedFile::ReadImage(PageBuffer& page)
{
    if (!m_slots.IsCompressed()) {
        ReadAt(page.offset, page.image, kPageSize);
        return;
    }
    if (!m_inflater)
        m_inflater = std::make_unique<PageInflater>();
    if (const uint32_t slot = m_slots.ReadCompressedPage(page.offset, page.image, *m_inflater,
                                                         SlotReads(*this, false))) {
        page.overflow = true;
        m_slots.NoteOverflowSlot(page.offset, slot);
    }
}

bool BTPagedFile::CopyPageBytes(uint32_t offset, uint8_t* bytes, uint32_t size) const
{
    size = std::min(size, kPageSize);
    if (offset == 0)
        CFileException::Throw(CFileException::badSeek, 0, GetPath());
    if (const PageBuffer* cached = m_cache.Peek(*this, offset)) {
        std::memcpy(bytes, cached->image, size);
        return true;
    }
    m_slots.CheckSlot(offset, "page");
    if (size == 0)
        return true;
    if (!m_slots.IsCompressed()) {
        CopyAt(offset, bytes, size);
        return true;
    }
    thread_local std::unique_ptr<PageInflater> inflater;
    if (!inflater)
        inflater = std::make_unique<PageInflater>();
    m_slots.ReadCompressedPage(offset, bytes, *inflater, SlotReads(*this, true), size);
    return true;
}

void BTPagedFile::PrefetchPage(uint32_t offset) const
{
    const uint8_t* from = nullptr;
    uint32_t size = SlotSize();
    if (const PageBuffer* cached = m_cache.Peek(*this, offset)) {
        from = cached->image;
        size = kPageSize;
    } else if (const MappedFile* map = m_mapping.Current();
               map && uint64_t{offset} + size <= map->Size()) {
        from = map->Data() + offset;
    }
    if (from) {
        __builtin_prefetch(from);
        __builtin_prefetch(from + size - 1);
    }
}

PageRef BTPagedFile::GetPage(uint32_t offset, PageOwner* owner, bool read)
{
    if (offset == 0)
        CFileException::Throw(CFileException::badSeek, 0, GetPath());
    PageCache& cache = m_cache;
    cache.Register(*this);
    if (PageBuffer* cached = cache.Find(*this, offset)) {
        cached->owner = owner;
        return PageRef(cached);
    }
    m_slots.CheckSlot(offset, "page");
    PageBuffer* page = cache.Add(*this, offset);
    page->owner = owner;
    PageRef ref(page);
    if (read) {
        try {
            ReadImage(*page);
        } catch (...) {
            ref = PageRef();
            cache.Discard(*this, page);
            throw;
        }
    }
    return ref;
}

PageRef BTPagedFile::AllocatePage(PageOwner* owner)
{
    PageRef page;
    if (const uint32_t head = m_slots.NextFree()) {
        page = GetPage(head, owner, true);
        m_slots.PopFree(page.Image());
    } else {
        const uint32_t offset = NotingRefusal([&] { return m_slots.TakeSlot(SlotSize()); });
        page = GetPage(offset, owner, false);
    }
    std::memset(page.Image(), 0, kPageSize);
    page.Buffer()->owner = owner;
    page.Buffer()->checked = false;
    page.MarkDirty();
    return page;
}

void BTPagedFile::FreePage(uint32_t offset)
{
    PageRef page = GetPage(offset, nullptr, true);
    m_slots.PushFree(offset, page.Image());
    page.Buffer()->checked = false;
    page.MarkDirty();
}

void BTPagedFile::FreeUnreadPage(uint32_t offset)
{
    PageRef page = GetPage(offset, nullptr, false);
    std::memset(page.Image(), 0, kPageSize);
    m_slots.PushFree(offset, page.Image());
    page.Buffer()->checked = false;
    page.MarkDirty();
}

void BTPagedFile::ForgetOwner(const PageOwner* owner)
{
    m_cache.ForEachPage(*this, [owner](PageBuffer& page) {
        if (page.owner == owner)
            page.owner = nullptr;
    });
}

void BTPagedFile::SaveOldSlots(const PageBuffer& page)
{
    m_journal->Save(m_journalIndex, *this, page.offset, SlotSize());
    if (const uint32_t slot = m_slots.OverflowSlot(page.offset))
        m_journal->Save(m_journalIndex, *this, slot, kCompressedSlotSize);
}

void BTPagedFile::WritePages(PageBuffer* const* pages, size_t count)
{
    NotingFailure([&] {
        FinishWrites();
        if (m_journal) {
            for (size_t i = 0; i < count; ++i)
                SaveOldSlots(*pages[i]);
            m_journal->Sync();
        }
        WriteBatch(pages, count, true);
    });
}

void BTPagedFile::WriteBatch(PageBuffer* const* pages, size_t count, bool evicting)
{
    FinishWrites();
    // Compressing is most of a page write's cost and each page's stream stands alone, so a
    // batch is compressed on the worker threads; everything that touches trees, slots or the
    // file stays on this thread.
    const size_t room = std::min(count, kWriteBatch);
    if (m_slots.IsCompressed() && m_stored.size() < room)
        m_stored.resize(room);
    std::vector<SlotWrite> slots;
    std::vector<size_t> fresh;
    for (size_t start = 0; start < count; start += kWriteBatch) {
        PageBuffer* const* batch = pages + start;
        const size_t size = std::min(count - start, kWriteBatch);
        for (size_t i = 0; i < size; ++i)
            if (batch[i]->owner)
                batch[i]->owner->BeforeWriteBack(*batch[i]);
        slots.clear();
        size_t laidOut = size;
        if (!m_slots.IsCompressed()) {
            for (size_t i = 0; i < size; ++i)
                slots.push_back({batch[i]->offset, batch[i]->image});
        } else {
            // Stored forms made ahead from exactly these images are used as they are.
            fresh.clear();
            for (size_t i = 0; i < size; ++i) {
                if (!m_stored[i])
                    m_stored[i] = std::make_unique<StoredPage>();
                if (!m_writeAhead || !m_writeAhead->Take(*batch[i], m_stored[i]))
                    fresh.push_back(i);
            }
            ParallelFor(fresh.size(), [&](size_t k) {
                CompressStoredPage(batch[fresh[k]]->image, *m_stored[fresh[k]]);
            });
            // Slots are handed out in the batch's order, whatever order they are written in.
            for (size_t i = 0; i < size && laidOut == size; ++i) {
                StoredPage& form = *m_stored[i];
                if (form.length == 0)
                    laidOut = i;
                else
                    batch[i]->overflow = NotingRefusal([&] {
                        return m_slots.LayOutCompressed(batch[i]->offset, form.bytes.data(),
                                                        form.length, form.tail.data(), slots);
                    });
            }
        }
        const bool watched = PrepareSlots(slots);
        // An eviction's whole batch, laid out from forms that stay put until the next write,
        // goes to the background writer; its pages count as written, the forms holding them.
        if (evicting && m_slots.IsCompressed() && !watched && laidOut == size && count == size &&
            m_stored.size() <= kKeptStoredPages && slots.size() >= kBackgroundSlots &&
            BackgroundWrites()) {
            m_writer.Start(slots, SlotSize());
            for (size_t i = 0; i < size; ++i)
                MarkPageClean(*batch[i]);
            return;
        }
        // A failed write leaves the whole batch dirty: pages written already are written again.
        WriteRuns(slots, watched);
        for (size_t i = 0; i < laidOut; ++i)
            MarkPageClean(*batch[i]);
        if (laidOut < size)
            CMemoryException::Throw();
    }
    // A flush's larger batch gives its memory back; an eviction's is kept for the next.
    if (m_stored.size() > kKeptStoredPages)
        std::vector<std::unique_ptr<StoredPage>>().swap(m_stored);
}

void BTPagedFile::PrepareWriteBack(PageBuffer* const* pages, size_t count)
{
    // A single page gains nothing from being compressed while the caller goes on, and on one
    // core nothing can go on meanwhile: the pages would be compressed twice where they change.
    if (!m_slots.IsCompressed() || count < 2 || ParallelThreadCount() < 2)
        return;
    if (!m_writeAhead)
        m_writeAhead = std::make_unique<PageWriteAhead>();
    m_writeAhead->Start(pages, count);
}

void BTPagedFile::WritePage(PageBuffer& page)
{
    PageBuffer* const one = &page;
    NotingFailure([&] { WriteBatch(&one, 1); });
}

bool BTPagedFile::PrepareSlots(std::vector<SlotWrite>& slots)
{
    const uint32_t size = SlotSize();
    std::sort(slots.begin(), slots.end(),
              [](const SlotWrite& a, const SlotWrite& b) { return a.offset < b.offset; });
    if (m_journal)
        for (const SlotWrite& slot : slots)
            m_journal->BeforeWrite(m_journalIndex, *this, slot.offset, size);
    if (!slots.empty())
        m_mapping.DropIfShorter(slots.back().offset + uint64_t{size});
    return GetFileChangeWatcher() != nullptr;
}

void BTPagedFile::WriteRuns(const std::vector<SlotWrite>& slots, bool watched)
{
    const uint32_t size = SlotSize();
    if (!watched) {
        SlotWriter::WriteRuns(slots, size,
                              [this](uint32_t offset, const uint8_t* const* run, size_t count) {
                                  WriteSlotRun(offset, run, count);
                              });
        return;
    }
    // The watcher hears of each run as one Write.
    SlotWriter::WriteRuns(slots, size,
                          [&](uint32_t offset, const uint8_t* const* run, size_t count) {
                              std::vector<uint8_t> bytes(count * size);
                              for (size_t i = 0; i < count; ++i)
                                  std::memcpy(bytes.data() + i * size, run[i], size);
                              CFile::Seek(offset, begin);
                              CFile::Write(bytes.data(), static_cast<uint32_t>(bytes.size()));
                          });
}

void BTPagedFile::FinishWrites()
{
    if (!m_writer.Pending())
        return;
    NotingFailure([&] {
        m_writer.Finish([this](const std::vector<SlotWrite>& slots) {
            WriteRuns(slots, GetFileChangeWatcher() != nullptr);
        });
    });
}

bool BTPagedFile::BackgroundWrites() const
{
    return m_backgroundWrites && ParallelThreadCount() > 2;
}

void BTPagedFile::AwaitWrites() const
{
    m_writer.Await();
}

uint64_t BTPagedFile::GetLength() const
{
    AwaitWrites();
    return CQFile::GetLength();
}

void BTPagedFile::SetLength(uint64_t length)
{
    FinishWrites();
    CQFile::SetLength(length);
}

unsigned BTPagedFile::Read(void* buffer, unsigned count)
{
    FinishWrites();
    return CQFile::Read(buffer, count);
}

void BTPagedFile::Write(const void* buffer, unsigned count)
{
    NotingFailure([&] {
        FinishWrites();
        CQFile::Write(buffer, count);
    });
}

void BTPagedFile::Flush()
{
    NotingFailure([&] {
        FinishWrites();
        CQFile::Flush();
    });
}

void BTPagedFile::Abort()
{
    m_writer.Forget();
    CQFile::Abort();
}

void BTPagedFile::WriteSlotRun(uint32_t offset, const uint8_t* const* slots, size_t count)
{
    SlotWriter::WriteSlotsAt(m_hFile, GetPath(), offset, slots, count, SlotSize());
}

void BTPagedFile::SerializeHeader(CArchive& ar)
{
    if (ar.IsStoring()) {
        m_slots.StoreHeader(ar, GetTitle(), GetComment());
        return;
    }
    std::string title, comment;
    m_slots.LoadHeader(ar, title, comment);
    SetTitle(title);
    SetComment(comment);
}

std::vector<uint8_t> BTPagedFile::HeaderImage()
{
    // The image is made in memory first, so one that outgrows its area is refused before
    // it can overwrite the first page.
    CMemFile image;
    image.SetFilePath(GetPath());
    CArchive ar(&image, CArchive::store);
    SerializeHeader(ar);
    ar.Close();
    if (image.Bytes().size() > kHeaderAreaSize)
        CArchiveException::Throw(CArchiveException::badIndex, GetPath());
    return image.Detach();
}

void BTPagedFile::ArchiveHeader(bool load)
{
    if (load) {
        SeekToBegin();
        CArchive ar(this, CArchive::load);
        SerializeHeader(ar);
        ar.Close();
        SeekToBegin();
        // What storing the header as loaded would write: a close that would write the same
        // and no page can leave the file alone.
        try {
            m_storedHeader = HeaderImage();
        } catch (const CArchiveException&) {
            m_storedHeader.clear();
        }
        return;
    }
    std::vector<uint8_t> image = HeaderImage();
    WriteAt(0, image.data(), static_cast<uint32_t>(image.size()));
    m_storedHeader = std::move(image);
    SeekToBegin();
}

void BTPagedFile::InitHeader()
{
    m_mapping.Drop();
    m_slots.StartNew();
    m_cache.Register(*this);
    const std::vector<uint8_t> zeros(kHeaderAreaSize, 0);
    WriteAt(0, zeros.data(), kHeaderAreaSize);
    ArchiveHeader(false);
}

void BTPagedFile::ReadHeader()
{
    m_mapping.Drop();
    m_cache.Register(*this);
    m_slots.StartExisting(GetLength());
    ArchiveHeader(true);
    m_slots.CheckFreeList();
}

void BTPagedFile::WriteHeader()
{
    NotingFailure([&] { WriteHeaderNow(); });
}

void BTPagedFile::WriteDirtyPages()
{
    NotingFailure([&] {
        FinishWrites();
        std::vector<PageBuffer*> dirty = DirtyPagesInFileOrder();
        if (!dirty.empty())
            JournalAndWrite(dirty, false);
    });
}

void BTPagedFile::WriteHeaderNow()
{
    FinishWrites();
    std::vector<PageBuffer*> dirty = DirtyPagesInFileOrder();
    // Nothing changed since the header was read or written: nothing is written, not even to
    // the journal.
    if (dirty.empty() && !m_storedHeader.empty() && HeaderImage() == m_storedHeader)
        return;
    JournalAndWrite(dirty, true);
    ArchiveHeader(false);
}

void BTPagedFile::JournalAndWrite(const std::vector<PageBuffer*>& dirty, bool header)
{
    if (m_journal) {
        // One sync of the journal covers every slot this flush overwrites.
        if (header)
            m_journal->Save(m_journalIndex, *this, 0, kHeaderAreaSize);
        for (const PageBuffer* page : dirty)
            SaveOldSlots(*page);
        m_journal->Sync();
    }
    WriteBatch(dirty.data(), dirty.size());
}

std::vector<PageBuffer*> BTPagedFile::DirtyPagesInFileOrder()
{
    std::vector<PageBuffer*> dirty;
    dirty.reserve(DirtyPageCount());
    m_cache.ForEachDirtyPage(*this, [&dirty](PageBuffer& page) { dirty.push_back(&page); });
    // In file order, so that the writes of neighbouring pages go out as one.
    std::sort(dirty.begin(), dirty.end(),
              [](const PageBuffer* a, const PageBuffer* b) { return a->offset < b->offset; });
    return dirty;
}

void BTPagedFile::OnClosed()
{
    // A writable file's close has finished its writes (WriteHeader): the writer is idle.
    m_writer.Stop();
    m_writeFailure.reset();
    if (m_writeAhead)
        m_writeAhead->Clear();
    m_cache.Unregister(*this);
    m_mapping.Drop();
    m_slots.Forget();
    m_storedHeader.clear();
}

void BTPagedFile::OnAborted()
{
    BTPagedFile::OnClosed();
}

} // namespace qx
