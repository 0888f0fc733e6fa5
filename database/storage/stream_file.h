// CStreamFile: a CFile kept wholly in memory as a table of fixed-size blocks.
//
// The key kinds archive an object into a stream and read it back in chunks. Seeking past the
// length is allowed; blocks are added zero-filled, so a gap left by such a seek reads as zeros.
// SetLength never frees blocks. Close and Abort free everything; a closed stream refuses
// writes (CFileException invalidFile). Positions and lengths are 32-bit: a seek outside them
// raises badSeek, growth past them the memory exception. LockRange and UnlockRange are not
// supported. The handle always holds hFileNull.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/file.h"

namespace qx {

class CStreamFile : public CFile {
    QX_DECLARE_DYNAMIC(CStreamFile)
public:
    static constexpr unsigned kDefaultBlockSize = 1024;

    explicit CStreamFile(unsigned blockSize = kDefaultBlockSize);

    uint64_t GetPosition() const override { return m_position; }
    uint64_t Seek(int64_t offset, unsigned from) override;
    void SetLength(uint64_t length) override;
    unsigned Read(void* buffer, unsigned count) override;
    void Write(const void* buffer, unsigned count) override;
    void Flush() override {}
    void Close() override;
    void Abort() override;
    void LockRange(uint64_t position, uint64_t count) override;
    void UnlockRange(uint64_t position, uint64_t count) override;

    size_t GetBlockCount() const { return m_blocks.size(); }
    unsigned GetBlockSize() const { return m_blockSize; }

private:
    // Adds zero-filled blocks until they cover `end` bytes.
    void Reserve(uint64_t end);

    unsigned m_blockSize;
    uint32_t m_position = 0;
    uint32_t m_length = 0;
    std::vector<std::unique_ptr<uint8_t[]>> m_blocks;
};

} // namespace qx
