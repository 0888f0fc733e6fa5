// EarlierDatabaseFile: the data file (".DAT") of an earlier-version block database, read in
// 256-byte blocks (block n at byte n x 256). Multi-byte values are little-endian.
//
// Two families, told apart by the header (the first 728 bytes):
// - format 20: byte 0 is 0x80 and byte 1 is 20 (the two magic numbers at 2 and 6 are not
//   required); byte 10 is the Macintosh flag. No underline delimiter.
// - formats 12-14 (block 0): byte 249 is 13 or 14, else format 12 when byte 120 is 7 and byte
//   221 is 0. The Macintosh flag is byte 250 for 13 and 14 (always off for 12); the underline
//   delimiter is byte 49 for 13 and 14 (only when the flag is off), byte 129 for 12.
//
// Records are chains of blocks. Format 20: byte 0 is 1 in a record's first block and 2 in each
// continuation, data bytes 1-251, next block u32 at 252. Formats 12-14: byte 0 is 0xFD in a
// first block, data bytes 1-253, next block u16 at 254; a first block also matches a fixed
// pattern of its first 43 bytes and is not on the free-block list (the chain from block 0).
// Record blocks are found by scanning from block 3 (format 20) or 1 to the last whole block.
//
// The file is outside input: a chain that comes back to a block it passed stops there, and a
// block past the end raises the end-of-file CFileException naming the file.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <set>
#include <span>
#include <vector>

#include "platform/q_file.h"

namespace qx {

// What the header says.
struct EarlierDatabaseHeader {
    int format = 0; // 20, 12, 13 or 14
    bool macintosh = false;
    std::optional<uint8_t> underlineDelimiter;
};

inline constexpr size_t kEarlierHeaderSize = 728;
inline constexpr size_t kEarlierBlockSize = 256;

// The header of the first 728 bytes of a data file, or nothing when it is neither family's.
std::optional<EarlierDatabaseHeader> DetectEarlierDatabaseHeader(std::span<const uint8_t> bytes);

// True when the extension is ".dat" (any case) or empty, the first 728 bytes can be read and
// they hold either family's header. A file with such a name that cannot be opened raises its
// CFileException.
bool IsEarlierDatabaseFile(const std::filesystem::path& path);

class EarlierDatabaseFile : public CQFile {
public:
    // Read-only and exclusive, header read; false on any failure, with no message.
    bool Open(unsigned flags = CFile::modeRead | CFile::shareExclusive);
    // Reads and checks the header (end-of-file CFileException when short, invalidFile when it
    // is neither family's).
    void ReadHeader() override;
    void OnClosed() override { ClearHeader(); }
    void ClearHeader();

    const EarlierDatabaseHeader& GetHeader() const { return m_header; }
    int GetFormat() const { return m_header.format; }
    bool IsDosFormat() const { return m_header.format != 20; }
    // Whole blocks in the file.
    uint32_t GetBlockCount() const { return m_blockCount; }

    // Formats 12-14: follows the chain from block 0; every block it names is free.
    void ReadFreeBlockList();
    bool IsFreeBlock(uint32_t block) const { return m_freeBlocks.count(block) != 0; }

    // The first record block at or after the scan start, and the next one after `block`;
    // 0 when there is none.
    uint32_t FindFirstRecordBlock();
    uint32_t FindNextRecordBlock(uint32_t block);

    // The record's data: the data bytes of the chain from `first`, in order.
    std::vector<uint8_t> ReadRecordStream(uint32_t first);

private:
    using Block = std::array<uint8_t, kEarlierBlockSize>;
    void ReadBlock(uint32_t n, Block& block);
    bool IsRecordStart(uint32_t n, const Block& block) const;
    uint32_t NextInChain(const Block& block) const;

    std::array<uint8_t, kEarlierHeaderSize> m_header20{};
    std::array<uint8_t, kEarlierBlockSize> m_header12{};
    EarlierDatabaseHeader m_header;
    uint32_t m_blockCount = 0;
    std::set<uint32_t> m_freeBlocks;
};

} // namespace qx
