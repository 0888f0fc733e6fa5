// Files of the framework stand-in: CFile over a POSIX descriptor, and CMemFile in memory.
//
// CFile is the base that archives run over; subclasses (in-memory files, the database's own
// file classes) override the virtual operations. Failures throw CFileException with the cause
// mapped from errno, the errno value and the file's path, except Open, which answers false and
// fills the caller's exception object.
//
// Share modes become flock(2) locks taken without waiting when the file is opened:
// shareExclusive and shareDenyRead take an exclusive lock, every other mode a shared lock, so
// a second open of a file held exclusively (and an exclusive open of a file held by anyone)
// fails with sharingViolation. modeCreate truncates only after the lock is held.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/exceptions.h"
#include "platform/object.h"

namespace qx {

class CFile : public CObject {
    QX_DECLARE_DYNAMIC(CFile)
public:
    enum OpenFlags : unsigned {
        modeRead = 0x0000,
        modeWrite = 0x0001,
        modeReadWrite = 0x0002,
        shareCompat = 0x0000,
        shareExclusive = 0x0010,
        shareDenyWrite = 0x0020,
        shareDenyRead = 0x0030,
        shareDenyNone = 0x0040,
        modeNoInherit = 0x0080,
        modeCreate = 0x1000,
        modeNoTruncate = 0x2000,
        // A new file only (modeCreate included): fails when anything, a link too, is at the
        // path; readable and writable by this user only. For temporary files.
        modeCreateNew = 0x11000,
        typeText = 0x4000,
        typeBinary = 0x8000,
    };
    enum SeekPosition { begin = 0, current = 1, end = 2 };
    static constexpr int hFileNull = -1;

    CFile() = default;
    // Closes the descriptor if still open; errors are ignored here.
    ~CFile() override;
    CFile(const CFile&) = delete;
    CFile& operator=(const CFile&) = delete;

    // Opens path with the flags. False on failure, with *error (when given) describing it;
    // the file stays closed then.
    virtual bool Open(const std::filesystem::path& path, unsigned flags,
                      CFileException* error = nullptr);

    virtual uint64_t GetPosition() const;
    // Moves to offset from the origin and answers the new position; badSeek for a bad origin
    // or a position before the start.
    virtual uint64_t Seek(int64_t offset, unsigned from);
    uint64_t SeekToBegin() { return Seek(0, begin); }
    uint64_t SeekToEnd() { return Seek(0, end); }
    // The length, found through Seek so subclasses need only override Seek.
    virtual uint64_t GetLength() const;
    virtual void SetLength(uint64_t length);
    // Reads up to count bytes; answers how many were read (fewer only at the end of the file).
    virtual unsigned Read(void* buffer, unsigned count);
    // Writes all count bytes or throws.
    virtual void Write(const void* buffer, unsigned count);
    // Makes written data durable (fsync).
    virtual void Flush();
    // Closes the file; throws when the close reports an error. Closing a closed file does nothing.
    virtual void Close();
    // Closes without reporting errors.
    virtual void Abort();
    virtual void LockRange(uint64_t position, uint64_t count);
    virtual void UnlockRange(uint64_t position, uint64_t count);

    virtual void SetFilePath(const std::filesystem::path& path) { m_strFileName = path; }
    const std::filesystem::path& GetFilePath() const { return m_strFileName; }
    std::string GetFileName() const { return m_strFileName.filename().string(); }

    // Whole-file services. Rename never replaces an existing file (accessDenied, EEXIST).
    static void Rename(const std::filesystem::path& oldPath, const std::filesystem::path& newPath);
    static void Remove(const std::filesystem::path& path);
    // True when the path names an existing file system object.
    static bool GetStatus(const std::filesystem::path& path);

    int m_hFile = hFileNull;

protected:
    std::filesystem::path m_strFileName;
};

// A file held in a byte vector: the simple in-memory file for archives of small objects,
// clipboard data and tests. Seeking past the end is allowed; a write there zero-fills the gap.
class CMemFile : public CFile {
    QX_DECLARE_DYNAMIC(CMemFile)
public:
    CMemFile() = default;
    explicit CMemFile(std::vector<uint8_t> bytes) : m_bytes(std::move(bytes)) {}
    CMemFile(const void* data, size_t size);

    bool Open(const std::filesystem::path&, unsigned, CFileException* error = nullptr) override;
    uint64_t GetPosition() const override { return m_position; }
    uint64_t Seek(int64_t offset, unsigned from) override;
    uint64_t GetLength() const override { return m_bytes.size(); }
    void SetLength(uint64_t length) override;
    unsigned Read(void* buffer, unsigned count) override;
    void Write(const void* buffer, unsigned count) override;
    void Flush() override {}
    void Close() override {}
    void Abort() override {}
    void LockRange(uint64_t, uint64_t) override;
    void UnlockRange(uint64_t, uint64_t) override;

    const std::vector<uint8_t>& Bytes() const { return m_bytes; }
    std::vector<uint8_t> Detach();

private:
    std::vector<uint8_t> m_bytes;
    uint64_t m_position = 0;
};

} // namespace qx
