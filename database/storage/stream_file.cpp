/*
 * Keeps a file's contents in memory as a list of equally sized blocks. Write and SetLength call
 * Reserve to add blocks before they touch the length, and Read and Write copy piece by piece
 * across block boundaries. Position and length are 32-bit, and a block size of 0 marks the file as
 * closed.
 */
#include "database/storage/stream_file.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <new>

#include "platform/seek_origin.h"

namespace qx {

QX_IMPLEMENT_DYNAMIC(CStreamFile, CFile)

CStreamFile::CStreamFile(unsigned blockSize) : m_blockSize(blockSize)
{
    m_hFile = hFileNull;
}

uint64_t CStreamFile::Seek(int64_t offset, unsigned from)
{
    const int64_t base = SeekOrigin(from, m_position, m_length, m_strFileName);
    // Offsets beyond 32 bits can not address a stream; refuse them like a negative result.
    if (offset < -base || offset > int64_t{std::numeric_limits<uint32_t>::max()} - base)
        CFileException::Throw(CFileException::badSeek, 0, m_strFileName);
    // The position may lie past the end; no block is added until a Write or SetLength needs it.
    m_position = static_cast<uint32_t>(base + offset);
    return m_position;
}

void CStreamFile::Reserve(uint64_t end)
{
    if (m_blockSize == 0)
        CFileException::Throw(CFileException::invalidFile, 0, m_strFileName);
    if (end > std::numeric_limits<uint32_t>::max())
        CMemoryException::Throw();
    try {
        // New blocks are zeroed. With 1024-byte blocks, an end of 2500 takes three. A block size
        // of 0 would never reach the end, hence the check above.
        while (uint64_t{m_blocks.size()} * m_blockSize < end)
            m_blocks.emplace_back(new uint8_t[m_blockSize]());
    } catch (const std::bad_alloc&) {
        CMemoryException::Throw();
    }
}

void CStreamFile::SetLength(uint64_t length)
{
    Reserve(length);
    if (m_position > length)
        m_position = static_cast<uint32_t>(length);
    m_length = static_cast<uint32_t>(length);
}

unsigned CStreamFile::Read(void* buffer, unsigned count)
{
    // Also keeps the subtraction below from wrapping and, after Close, the division by a block
    // size of 0 from being reached.
    if (m_position >= m_length)
        return 0;
    count = std::min(count, m_length - m_position);
    auto* out = static_cast<uint8_t*>(buffer);
    unsigned done = 0;
    while (done < count) {
        const uint32_t offset = m_position % m_blockSize;
        // With 1024-byte blocks, 100 bytes from position 1000 are read as 24 from the first block
        // and 76 from the second.
        const unsigned n = std::min(count - done, m_blockSize - offset);
        std::memcpy(out + done, m_blocks[m_position / m_blockSize].get() + offset, n);
        done += n;
        m_position += n;
    }
    return done;
}

void CStreamFile::Write(const void* buffer, unsigned count)
{
    // Reserved before anything is copied, so a failure leaves position and length as they were.
    Reserve(uint64_t{m_position} + count);
    const auto* in = static_cast<const uint8_t*>(buffer);
    unsigned done = 0;
    while (done < count) {
        const uint32_t offset = m_position % m_blockSize;
        const unsigned n = std::min(count - done, m_blockSize - offset);
        std::memcpy(m_blocks[m_position / m_blockSize].get() + offset, in + done, n);
        done += n;
        m_position += n;
    }
    m_length = std::max(m_length, m_position);
}

void CStreamFile::Close()
{
    m_blocks.clear();
    m_blockSize = 0;
    m_position = 0;
    m_length = 0;
}

void CStreamFile::Abort()
{
    Close();
}

void CStreamFile::LockRange(uint64_t, uint64_t)
{
    CNotSupportedException::Throw();
}

void CStreamFile::UnlockRange(uint64_t, uint64_t)
{
    CNotSupportedException::Throw();
}

} // namespace qx
