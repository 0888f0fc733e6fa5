/*
 * Recognises the data file of an earlier-version block database by its first 728 bytes, then walks
 * its blocks and joins a record's chain into one byte stream. ReadHeader has to come first: the
 * block count it sets bounds every block read, and the format selects block marks, link width and
 * scan start. For formats 12-14 ReadFreeBlockList must also run before the scan, which passes over
 * the blocks it lists. FindFirstRecordBlock and FindNextRecordBlock then give the block numbers
 * that ReadRecordStream takes.
 */
#include "exchange/convert/earlier_database_file.h"

#include <algorithm>

#include "platform/docview/doc_host.h"
#include "platform/exceptions.h"

namespace qx {

namespace {

constexpr uint8_t kFormat20Mark = 0x80;
constexpr uint8_t kFirstBlock20 = 1;
constexpr uint8_t kNextBlock20 = 2;
constexpr uint8_t kFirstBlockDos = 0xFD;
// What a block leaves after its first byte and its link: 256 - 1 - 4 = 251 for format 20, 256 - 1
// - 2 = 253 for formats 12-14.
constexpr size_t kData20 = 251;
constexpr size_t kDataDos = 253;

// Formats 12-14: a record's first block starts with these bytes (offset, value); bytes 4 and
// 42 are limits instead.
constexpr std::pair<int, uint8_t> kDosRecordPattern[] = {
    {0, 0xFD}, {1, 0xFF},  {2, 0xFE},  {3, 0x00},  {5, 0xFE},  {6, 0x01},
    {9, 0xFE}, {10, 0x02}, {35, 0xFE}, {36, 0x03}, {41, 0xFE},
};

uint32_t Little32(const uint8_t* p)
{
    return p[0] | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
           static_cast<uint32_t>(p[3]) << 24;
}

uint32_t Little16(const uint8_t* p)
{
    return p[0] | static_cast<uint32_t>(p[1]) << 8;
}

} // namespace

std::optional<EarlierDatabaseHeader> DetectEarlierDatabaseHeader(std::span<const uint8_t> bytes)
{
    if (bytes.size() < kEarlierHeaderSize)
        return std::nullopt;
    EarlierDatabaseHeader header;
    // Tested first, so a format 20 file is settled before the bytes that only the other family
    // defines are looked at.
    if (bytes[0] == kFormat20Mark && bytes[1] == 20) {
        header.format = 20;
        header.macintosh = bytes[10] != 0;
        return header;
    }
    if (bytes[249] == 13 || bytes[249] == 14) {
        header.format = bytes[249];
        header.macintosh = bytes[250] != 0;
        if (!header.macintosh)
            header.underlineDelimiter = bytes[49];
        return header;
    }
    if (bytes[120] == 7 && bytes[221] == 0) {
        header.format = 12;
        header.underlineDelimiter = bytes[129];
        return header;
    }
    return std::nullopt;
}

bool IsEarlierDatabaseFile(const std::filesystem::path& path)
{
    const std::string extension = path.extension().string();
    // Another extension is answered before the file is opened, so such a path cannot raise an
    // exception.
    if (!extension.empty() && !EqualsNoCase(extension, ".dat"))
        return false;
    CFile file;
    CFileException error;
    if (!file.Open(path, CFile::modeRead | CFile::shareDenyWrite, &error)) {
        if (error.m_strFileName.empty())
            error.m_strFileName = path;
        throw error;
    }
    std::array<uint8_t, kEarlierHeaderSize> bytes{};
    size_t got = 0;
    while (got < bytes.size()) {
        const unsigned n = file.Read(bytes.data() + got, static_cast<unsigned>(bytes.size() - got));
        if (n == 0)
            return false;
        got += n;
    }
    return DetectEarlierDatabaseHeader(bytes).has_value();
}

bool EarlierDatabaseFile::Open(unsigned flags)
{
    try {
        CFileException error;
        return OpenFile(flags, &error);
    } catch (const CException&) {
        Abort();
        return false;
    }
}

void EarlierDatabaseFile::ClearHeader()
{
    m_header20.fill(0);
    m_header12.fill(0);
    m_header = {};
    m_blockCount = 0;
    m_freeBlocks.clear();
}

void EarlierDatabaseFile::ReadHeader()
{
    // Old values go first, so a failed read leaves no format, block count or free list of a
    // previous file behind.
    ClearHeader();
    Seek(0, begin);
    if (Read(m_header20.data(), kEarlierHeaderSize) != kEarlierHeaderSize)
        throw CFileException(CFileException::endOfFile, 0, GetPath());
    std::copy_n(m_header20.begin(), kEarlierBlockSize, m_header12.begin());
    const auto header = DetectEarlierDatabaseHeader(m_header20);
    if (!header)
        throw CFileException(CFileException::invalidFile, 0, GetPath());
    m_header = *header;
    // A tail shorter than a block is not counted: 1000 bytes give 3 blocks and leave 232 bytes
    // out. The cap keeps the cast from wrapping.
    m_blockCount =
        static_cast<uint32_t>(std::min<uint64_t>(GetLength() / kEarlierBlockSize, UINT32_MAX));
}

void EarlierDatabaseFile::ReadBlock(uint32_t n, Block& block)
{
    if (n >= m_blockCount)
        throw CFileException(CFileException::endOfFile, 0, GetPath());
    // Widened before multiplying: block 16,777,216 starts at byte 4,294,967,296, which 32 bits
    // cannot hold.
    Seek(static_cast<int64_t>(n) * kEarlierBlockSize, begin);
    if (Read(block.data(), kEarlierBlockSize) != kEarlierBlockSize)
        throw CFileException(CFileException::endOfFile, 0, GetPath());
}

uint32_t EarlierDatabaseFile::NextInChain(const Block& block) const
{
    return IsDosFormat() ? Little16(&block[254]) : Little32(&block[252]);
}

void EarlierDatabaseFile::ReadFreeBlockList()
{
    m_freeBlocks.clear();
    std::set<uint32_t> visited{0};
    Block block;
    ReadBlock(0, block);
    for (uint32_t next = Little16(&block[254]); next != 0; next = Little16(&block[254])) {
        m_freeBlocks.insert(next);
        if (!visited.insert(next).second)
            break; // the chain came back on itself
        ReadBlock(next, block);
    }
}

bool EarlierDatabaseFile::IsRecordStart(uint32_t n, const Block& block) const
{
    if (!IsDosFormat())
        return block[0] == kFirstBlock20;
    for (const auto& [at, value] : kDosRecordPattern)
        if (block[static_cast<size_t>(at)] != value)
            return false;
    // The stream drops byte 0 of the block, so byte 4 is the workform DecodeEarlierRecord reads at
    // offset 3, and byte 42 is the code after the first item mark. A freed block can still carry
    // the whole pattern, hence the last test.
    return block[4] <= 25 && block[42] <= 0x31 && !IsFreeBlock(n);
}

uint32_t EarlierDatabaseFile::FindFirstRecordBlock()
{
    // The scan begins one past the number given, so 0 means block 1 and 2 means block 3.
    return FindNextRecordBlock(IsDosFormat() ? 0 : 2);
}

uint32_t EarlierDatabaseFile::FindNextRecordBlock(uint32_t block)
{
    Block bytes;
    // `n > block` ends the scan when `block + 1` wraps to 0. Block 0 is never tested, which leaves
    // 0 free to mean "none".
    for (uint32_t n = block + 1; n < m_blockCount && n > block; ++n) {
        ReadBlock(n, bytes);
        if (IsRecordStart(n, bytes))
            return n;
    }
    return 0;
}

std::vector<uint8_t> EarlierDatabaseFile::ReadRecordStream(uint32_t first)
{
    std::vector<uint8_t> stream;
    std::set<uint32_t> visited;
    const size_t data = IsDosFormat() ? kDataDos : kData20;
    Block block;
    for (uint32_t n = first; n != 0 && visited.insert(n).second;) {
        ReadBlock(n, block);
        // A format 20 block with the wrong mark ends the record with the data gathered so far; if
        // it is the first block, the stream is empty and DecodeEarlierRecord refuses it. Formats
        // 12-14 have no such check here.
        if (!IsDosFormat() && block[0] != (n == first ? kFirstBlock20 : kNextBlock20))
            break;
        stream.insert(stream.end(), block.begin() + 1,
                      block.begin() + 1 + static_cast<std::ptrdiff_t>(data));
        n = NextInChain(block);
    }
    return stream;
}

} // namespace qx
