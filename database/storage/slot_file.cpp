/*
 * Works out where a paged file's slots lie and tracks its free list and the overflow slots of
 * compressed pages. StartNew or StartExisting fixes the end of the slots, against which offsets
 * are later checked, so it comes before CheckFreeList, CheckSlot or TakeSlot. LayOutCompressed
 * splits a long stream over two slots and lists the bytes to write; ReadCompressedPage joins the
 * two parts again through the reader.
 */
#include "database/storage/slot_file.h"

#include <cstring>

#include "database/storage/storage_damage.h"
#include "platform/archive.h"

namespace qx {

void SlotFile::StartNew()
{
    m_freeCount = 0;
    m_freeHead = 0;
    m_overflow.Clear();
    m_end = kHeaderAreaSize;
}

void SlotFile::StartExisting(uint64_t length)
{
    m_overflow.Clear();
    const uint32_t slot = SlotSize();
    // A part slot at the end counts as a whole one: with 2048-byte slots, a length of 3000 gives
    // 1024 + (1976 + 2047) / 2048 * 2048 = 3072. SetCompressed must come first, as it decides the
    // slot size.
    m_end = length <= kHeaderAreaSize
                ? kHeaderAreaSize
                : kHeaderAreaSize + (length - kHeaderAreaSize + slot - 1) / slot * slot;
}

void SlotFile::StoreHeader(CArchive& ar, const std::string& title, const std::string& comment) const
{
    ar << kPagedFileMagic1 << kPagedFileMagic2 << uint16_t{0} << uint16_t{0} << m_kind << m_version;
    ar << title << comment << m_freeCount << m_freeHead;
}

void SlotFile::LoadHeader(CArchive& ar, std::string& title, std::string& comment)
{
    uint32_t magic1 = 0, magic2 = 0;
    uint16_t reserved1 = 0, reserved2 = 0, kind = 0, version = 0;
    ar >> magic1 >> magic2;
    if (magic1 != kPagedFileMagic1 || magic2 != kPagedFileMagic2)
        CArchiveException::Throw(CArchiveException::badSchema, m_path);
    ar >> reserved1 >> reserved2;
    if (reserved1 != 0 || reserved2 != 0)
        CArchiveException::Throw(CArchiveException::badSchema, m_path);
    ar >> kind >> version;
    if (kind != m_kind || version > m_version)
        CArchiveException::Throw(CArchiveException::badSchema);
    // From here on StoreHeader writes the file's own version back, not the newest one understood.
    m_version = version;
    ar >> title >> comment >> m_freeCount >> m_freeHead;
}

void SlotFile::CheckFreeList() const
{
    if ((m_freeCount == 0) != (m_freeHead == 0) ||
        m_freeCount > (m_end - kHeaderAreaSize) / SlotSize())
        ThrowDamage(m_path, "free list count and head do not agree");
    if (m_freeHead != 0)
        CheckSlot(m_freeHead, "free list head");
}

void SlotFile::CheckSlot(uint32_t offset, const char* what) const
{
    const uint32_t slot = SlotSize();
    // The sum is made in 64 bits, as an offset near the top of the 32-bit range would wrap and
    // pass.
    if (offset < kHeaderAreaSize || (offset - kHeaderAreaSize) % slot != 0 ||
        offset + uint64_t{slot} > m_end)
        ThrowDamage(m_path, std::string(what) + " " + std::to_string(offset) +
                                " is not a slot of the file");
}

uint32_t SlotFile::TakeSlot(uint32_t size)
{
    // Offsets are 32-bit: a slot past the limit would wrap onto the header and first pages.
    if (m_end + size > m_sizeLimit)
        ThrowAtLimit();
    const auto offset = static_cast<uint32_t>(m_end);
    m_end += size;
    return offset;
}

uint32_t SlotFile::NextFree() const
{
    if (m_freeCount == 0)
        return 0;
    CheckSlot(m_freeHead, "free page");
    return m_freeHead;
}

void SlotFile::PopFree(const uint8_t* headImage)
{
    const uint32_t next = LoadU32(headImage + kFreeNextAt);
    // A link of 0 belongs to the last page alone: with a count of 3 the link must be non-zero,
    // with 1 it must be 0. The new head is checked as a slot by the next call of NextFree.
    if (headImage[0] != kFreePageType || (next == 0) != (m_freeCount == 1))
        ThrowDamage(m_path, "free list is damaged at " + std::to_string(m_freeHead));
    m_freeHead = next;
    --m_freeCount;
}

void SlotFile::PushFree(uint32_t offset, uint8_t* image)
{
    image[0] = kFreePageType;
    // The old head is stored before m_freeHead changes, or the page would link to itself. For an
    // empty list it is 0, which ends the chain.
    StoreU32(image + kFreeNextAt, m_freeHead);
    m_freeHead = offset;
    ++m_freeCount;
}

uint32_t SlotFile::TakeOverflowSlot(uint32_t page)
{
    if (const uint32_t known = m_overflow.Find(page))
        return known;
    const uint32_t slot = TakeSlot(kCompressedSlotSize);
    m_overflow.Set(page, slot);
    return slot;
}

bool SlotFile::LayOutCompressed(uint32_t page, uint8_t* stored, uint32_t length, uint8_t* tail,
                                std::vector<SlotWrite>& slots)
{
    const bool overflows = length > kSlotStreamRoom;
    if (!overflows) {
        m_overflow.Erase(page);
    } else {
        const uint32_t slot = TakeOverflowSlot(page);
        // Copied before the slot offset overwrites stream bytes 1274-1277. A stream of 1500 bytes
        // leaves 226 for the tail, but a full slot is copied, so stored must be readable, and zero
        // after the stream, up to byte 2555.
        std::memcpy(tail, stored + 2 + kSlotFirstPart, kCompressedSlotSize);
        StoreU32(stored + kOverflowOffsetAt, slot);
        slots.push_back({slot, tail});
    }
    // The overflow slot was added first, so slots is not in offset order here; SlotWriter::Start
    // needs it sorted.
    slots.push_back({page, stored});
    return overflows;
}

uint32_t SlotFile::ReadCompressedPage(uint32_t offset, uint8_t* image, PageInflater& inflater,
                                      const SlotReader& reader, uint32_t size) const
{
    uint8_t* stream = inflater.Buffer();
    reader.ReadSlot(offset, stream, kCompressedSlotSize);
    const uint32_t length = LoadU16(stream);
    if (length == 0 || length > kMaxStreamLength) {
        const bool zeroed =
            std::all_of(stream, stream + kCompressedSlotSize, [](uint8_t b) { return b == 0; });
        ThrowDamage(m_path, "compressed page at " + std::to_string(offset) +
                                (zeroed ? " holds only zeros" : " has a bad length"));
    }
    uint32_t slot = 0;
    if (length > kSlotStreamRoom) {
        slot = LoadU32(stream + kOverflowOffsetAt);
        CheckSlot(slot, "overflow slot");
        if (slot == offset)
            ThrowDamage(m_path,
                        "compressed page at " + std::to_string(offset) + " overflows into itself");
        // The stream continues at byte 1274 of the buffer, over the slot offset just read.
        reader.ReadSlot(slot, stream + 2 + kSlotFirstPart, kCompressedSlotSize);
    }
    if (!inflater.Decompress(stream + 2, length, image, size))
        ThrowDamage(m_path,
                    "compressed page at " + std::to_string(offset) + " does not decompress");
    // Nothing is recorded here, as the method is const. Unless the caller passes the slot to
    // NoteOverflowSlot, a later write of the page takes a new one at the end of the file.
    return slot;
}

} // namespace qx
