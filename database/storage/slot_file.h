// SlotFile: the layout of a paged file, and the checks that keep a damaged file from being
// read as a good one. It hands out slots, knows each compressed page's overflow slot, keeps
// the free list's count and head, archives the header's own fields and reads pages back
// through the reader it is handed; it does no input or output of its own, holds no pages and
// knows no cache, so a test can hand it bytes in memory.
//
// Header (little-endian), written at offset 0; the rest of the 1024-byte area is zero when the
// file is created and later header writes overwrite only the image's own bytes:
//
// | offset | size | field                                                               |
// |--------|------|---------------------------------------------------------------------|
// | 0      | 4    | kPagedFileMagic1 0x005CF4B4 (bytes B4 F4 5C 00)                     |
// | 4      | 4    | kPagedFileMagic2 0x009AC10C (bytes 0C C1 9A 00)                     |
// | 8      | 2    | reserved, 0                                                         |
// | 10     | 2    | reserved, 0                                                         |
// | 12     | 2    | file kind                                                           |
// | 14     | 2    | version                                                             |
// | 16     | var  | title, archive string                                               |
// | var    | var  | comment, archive string                                             |
// | var    | 4    | free-page count                                                     |
// | var    | 4    | free-list head: offset of the first free page, 0 when none          |
// | var    | var  | the owner's own fields (BTPagedFile::SerializeHeader overrides)     |
//
// Pages are named by their file offset. Uncompressed, every slot is a 2048-byte page image
// (slots at 1024, 3072, ...). Compressed, every slot is 1280 bytes (1024, 2304, ...), used for
// pages and their overflow slots alike; a page is stored as one zlib stream of length L
// (page_codec.h):
//
// | slot bytes | L <= 1278                | L > 1278                                        |
// |------------|--------------------------|-------------------------------------------------|
// | 0-1        | u16 L                    | u16 L                                           |
// | 2-1279     | the stream, then zeros   | 2-1275: stream bytes 0-1273;                    |
// |            |                          | 1276-1279: u32 offset of the overflow slot      |
// | overflow   | -                        | stream bytes 1274 to L-1, then zeros            |
//
// Byte 0 of a page image is its type: 1 branch, 2 leaf (btree_node.h), kFreePageType free. A
// free page holds the offset of the next free page at bytes 2-5 (0 ends the list).
//
// Errors: a header that does not match raises CArchiveException badSchema (with the path for
// bad magic or reserved words, without it for another kind or a newer version); an offset
// that is not a whole slot of the file, a damaged free list and a damaged compressed page
// raise CDatabaseDamageException naming the file; a slot past the size limit raises
// CFileCapacityException (file_capacity.h) and nothing is taken.
//
// Single-threaded: one thread changes it. The const reads (CheckSlot, ReadPage) may run on
// several threads at once while nothing changes it.
#pragma once

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "database/storage/file_capacity.h"
#include "database/storage/page_codec.h"
#include "database/storage/page_table.h"
#include "database/storage/slot_writer.h"
#include "resources/strings_database.h"

namespace qx {

class CArchive;

inline constexpr uint32_t kPagedFileMagic1 = 0x005CF4B4;
inline constexpr uint32_t kPagedFileMagic2 = 0x009AC10C;
inline constexpr uint32_t kHeaderAreaSize = 1024;
inline constexpr uint8_t kFreePageType = 0x80;
inline constexpr uint32_t kFreeNextAt = 2;

// Where a slot file's bytes come from: count bytes at offset into buffer, or the reader's
// exception (damage when the file ends before them).
class SlotReader {
public:
    virtual void ReadSlot(uint32_t offset, uint8_t* buffer, uint32_t count) const = 0;

protected:
    ~SlotReader() = default;
};

class SlotFile {
public:
    // A file of the given kind whose newest understood version is version; path names it in
    // errors and outlives this.
    SlotFile(uint16_t kind, uint16_t version, const std::filesystem::path& path)
        : m_path(path), m_kind(kind), m_version(version)
    {
    }

    // Set before the file is created or opened.
    void SetCompressed(bool compressed) { m_compressed = compressed; }
    bool IsCompressed() const { return m_compressed; }
    uint32_t SlotSize() const { return m_compressed ? kCompressedSlotSize : kPageSize; }

    uint16_t Kind() const { return m_kind; }
    // The newest version before a header is loaded; the file's own version after.
    uint16_t Version() const { return m_version; }
    void SetVersion(uint16_t version) { m_version = version; }
    uint32_t FreeCount() const { return m_freeCount; }
    uint32_t FreeHead() const { return m_freeHead; }

    // A new file's layout: no slots, an empty free list.
    void StartNew();
    // An existing file of length bytes, before its header is loaded: its slots reach the
    // slot boundary at or after its end.
    void StartExisting(uint64_t length);
    // Forgets what was known of the file's overflow slots (it was closed).
    void Forget() { m_overflow.Clear(); }

    // The header's fields in the table above, between the owner's title and comment.
    void StoreHeader(CArchive& ar, const std::string& title, const std::string& comment) const;
    // Loads them, checking magic, reserved words, kind and version.
    void LoadHeader(CArchive& ar, std::string& title, std::string& comment);
    // Once the header is loaded: damage unless the free list's count and head agree with each
    // other and with the slots.
    void CheckFreeList() const;

    // The end of the slots in use (pages and overflow slots handed out, written or not) and
    // the most it may reach: kSlotOffsetLimit, lower in tests.
    uint64_t End() const { return m_end; }
    uint64_t SizeLimit() const { return m_sizeLimit; }
    uint64_t Room() const { return m_sizeLimit > m_end ? m_sizeLimit - m_end : 0; }
    void SetSizeLimit(uint64_t limit) { m_sizeLimit = std::min(limit, kSlotOffsetLimit); }
    unsigned CapacityMessage() const { return m_capacityMessage; }
    void SetCapacityMessage(unsigned messageId) { m_capacityMessage = messageId; }
    // Throws the file's CFileCapacityException.
    [[noreturn]] void ThrowAtLimit() const { ThrowCapacity(m_path, m_capacityMessage); }

    // Throws damage unless offset names a whole slot of the file; what names it.
    void CheckSlot(uint32_t offset, const char* what) const;
    // A new slot of size bytes at the end of the file; CFileCapacityException past the limit.
    uint32_t TakeSlot(uint32_t size);

    // The free page PopFree takes next (checked as a slot), 0 when the list is empty.
    uint32_t NextFree() const;
    // Takes the head of the free list, whose image (kPageSize bytes) is headImage; damage when
    // it is not a free page or its link disagrees with the count.
    void PopFree(const uint8_t* headImage);
    // Makes the page at offset, image its image, the free list's head.
    void PushFree(uint32_t offset, uint8_t* image);

    // Overflow slots of compressed pages, known from reads and writes since the file was
    // opened; a page whose stream needs one and has none takes a new slot at the end.
    uint32_t OverflowSlot(uint32_t page) const { return m_overflow.Find(page); }
    // Gives a compressed page's stored form (u16 length, the stream; length bytes of stream)
    // its slot and, when it overflows, its overflow slot, whose bytes are copied to tail
    // (kCompressedSlotSize bytes) and the slot's offset stored over them; adds both to slots.
    // Answers whether the page overflows. A slot used before for the page's overflow is
    // abandoned when it no longer does, never handed to another page.
    bool LayOutCompressed(uint32_t page, uint8_t* stored, uint32_t length, uint8_t* tail,
                          std::vector<SlotWrite>& slots);

    // Reads compressed page offset's image (its first size bytes) through reader: its slots
    // checked and inflated with inflater. Answers the page's overflow slot, 0 when none.
    // Damage for a page whose length, overflow slot or stream is wrong; the page's own offset
    // is the caller's to check. An uncompressed page's slot is its image, read as it is.
    uint32_t ReadCompressedPage(uint32_t offset, uint8_t* image, PageInflater& inflater,
                                const SlotReader& reader, uint32_t size = kPageSize) const;
    // The overflow slot found by a read of the page, kept for its later writes.
    void NoteOverflowSlot(uint32_t page, uint32_t slot) { m_overflow.Set(page, slot); }

private:
    uint32_t TakeOverflowSlot(uint32_t page);

    const std::filesystem::path& m_path;
    uint16_t m_kind;
    uint16_t m_version;
    bool m_compressed = false;
    uint32_t m_freeCount = 0;
    uint32_t m_freeHead = 0;
    uint64_t m_end = kHeaderAreaSize; // end of the last slot in use, written or not
    uint64_t m_sizeLimit = kSlotOffsetLimit;
    unsigned m_capacityMessage = IDS_DATA_FILE_AT_LIMIT;
    OffsetTable<uint32_t> m_overflow; // overflow slots by page (slots are never at offset 0)
};

} // namespace qx
