/*
 * Implements files on POSIX descriptors and a memory file with the same interface. Open takes a
 * whole-file lock before it truncates, and the object owns the descriptor until Close, Abort or
 * the destructor. System failures become CFileException, thrown by most operations but handed back
 * through a parameter by Open. One process-wide watcher hears of writes, length changes, syncs and
 * removals before they happen, and of renames after they succeed; memory files do not notify it.
 */
#include "platform/file.h"

#include "platform/file_watch.h"
#include "platform/seek_origin.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <limits>
#include <utility>

namespace qx {

namespace {

// Not owned here; null means nobody is told of changes.
FileChangeWatcher* g_watcher = nullptr;

} // namespace

FileChangeWatcher* GetFileChangeWatcher()
{
    return g_watcher;
}

FileChangeWatcher* SetFileChangeWatcher(FileChangeWatcher* watcher)
{
    FileChangeWatcher* previous = g_watcher;
    g_watcher = watcher;
    // Lets a caller put the earlier watcher back when it is done.
    return previous;
}

QX_IMPLEMENT_DYNAMIC(CFile, CObject)
QX_IMPLEMENT_DYNAMIC(CMemFile, CFile)

CFile::~CFile()
{
    // A destructor should not throw, so a failing close goes unnoticed here; call Close to learn
    // of it.
    if (m_hFile != hFileNull)
        ::close(m_hFile);
}

// Failures of the system calls return false and fill `error` when it is given; an exception from
// the watcher passes through. The path is stored even when opening fails.
bool CFile::Open(const std::filesystem::path& path, unsigned flags, CFileException* error)
{
    auto fail = [&](int osError) {
        if (error != nullptr)
            *error = CFileException(CFileException::OsErrorToException(osError), osError, path);
        return false;
    };
    if (m_hFile != hFileNull)
        Abort();
    m_strFileName = path;

    // Keeps the descriptor, and the lock tied to it, out of programs this process starts.
    int oflags = O_CLOEXEC;
    switch (flags & 3) {
    case modeRead:
        oflags |= O_RDONLY;
        break;
    case modeWrite:
        oflags |= O_WRONLY;
        break;
    default:
        oflags |= O_RDWR;
        break;
    }
    if (flags & modeCreate)
        oflags |= O_CREAT;
    // Every bit of modeCreateNew must be set; a partial match does not ask for a new file.
    const bool createNew = (flags & modeCreateNew) == modeCreateNew;
    if (createNew)
        oflags |= O_EXCL | O_NOFOLLOW;
    int fd;
    // A file made with modeCreateNew is open to its owner only; otherwise the umask narrows 0666.
    // A signal may interrupt the call, which is then repeated.
    do
        fd = ::open(path.c_str(), oflags, createNew ? 0600 : 0666);
    while (fd < 0 && errno == EINTR);
    if (fd < 0)
        return fail(errno);

    const unsigned share = flags & 0x70;
    // Two openers with shared locks can coexist, while one asking for shareExclusive or
    // shareDenyRead fails as long as any other holds a lock. flock is advisory: it binds only
    // programs that also use it.
    const int lock = (share == shareExclusive || share == shareDenyRead) ? LOCK_EX : LOCK_SH;
    int locked;
    do
        locked = ::flock(fd, lock | LOCK_NB);
    while (locked != 0 && errno == EINTR);
    if (locked != 0) {
        // Saved first, because close may overwrite errno.
        const int err = errno;
        ::close(fd);
        return fail(err == EWOULDBLOCK ? EWOULDBLOCK : err);
    }
    // Truncate only once the lock shows nobody else holds the file.
    if ((flags & modeCreate) && !(flags & modeNoTruncate)) {
        // The watcher is told while the old contents still exist. If it throws, the descriptor
        // must be closed here, as m_hFile does not hold it yet.
        try {
            if (g_watcher)
                g_watcher->OnSetLength(path, 0);
        } catch (...) {
            ::close(fd);
            throw;
        }
        if (::ftruncate(fd, 0) != 0) {
            const int err = errno;
            ::close(fd);
            return fail(err);
        }
    }
    // Stored only after every step succeeded, so a failed Open leaves the object closed.
    m_hFile = fd;
    return true;
}

uint64_t CFile::GetPosition() const
{
    const off_t pos = ::lseek(m_hFile, 0, SEEK_CUR);
    if (pos < 0)
        CFileException::ThrowOsError(errno, m_strFileName);
    return static_cast<uint64_t>(pos);
}

uint64_t CFile::Seek(int64_t offset, unsigned from)
{
    int whence;
    switch (from) {
    case begin:
        whence = SEEK_SET;
        break;
    case current:
        whence = SEEK_CUR;
        break;
    case end:
        whence = SEEK_END;
        break;
    default:
        // Throw does not return, so whence is set whenever lseek is reached.
        CFileException::Throw(CFileException::badSeek, 0, m_strFileName);
    }
    const off_t pos = ::lseek(m_hFile, offset, whence);
    if (pos < 0) {
        const int err = errno;
        CFileException::Throw(CFileException::badSeek, err, m_strFileName);
    }
    return static_cast<uint64_t>(pos);
}

uint64_t CFile::GetLength() const
{
    // Through Seek, so subclasses that only override Seek answer their own length.
    auto* self = const_cast<CFile*>(this);
    // The position is moved and put back: at 10 in a file of 100 bytes, Seek goes to 100, then
    // back to 10, and 100 is returned.
    const uint64_t pos = self->GetPosition();
    const uint64_t length = self->Seek(0, end);
    self->Seek(static_cast<int64_t>(pos), begin);
    return length;
}

void CFile::SetLength(uint64_t length)
{
    if (g_watcher)
        g_watcher->OnSetLength(m_strFileName, length);
    if (::ftruncate(m_hFile, static_cast<off_t>(length)) != 0)
        CFileException::ThrowOsError(errno, m_strFileName);
}

// Repeats short reads, so a result below `count` means the end of the file. With 60 bytes left and
// 100 wanted, one read may give 60, the next gives 0, and 60 is returned.
unsigned CFile::Read(void* buffer, unsigned count)
{
    auto* out = static_cast<char*>(buffer);
    unsigned done = 0;
    while (done < count) {
        const ssize_t n = ::read(m_hFile, out + done, count - done);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            CFileException::ThrowOsError(errno, m_strFileName);
        }
        if (n == 0)
            break;
        done += static_cast<unsigned>(n);
    }
    return done;
}

void CFile::Write(const void* buffer, unsigned count)
{
    const auto* in = static_cast<const char*>(buffer);
    // Reported before the loop, while GetPosition still gives the place where the data will go.
    if (g_watcher && count > 0)
        g_watcher->OnWrite(m_strFileName, GetPosition(), buffer, count);
    unsigned done = 0;
    while (done < count) {
        const ssize_t n = ::write(m_hFile, in + done, count - done);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            CFileException::ThrowOsError(errno, m_strFileName);
        }
        // No progress is treated as a full disk; otherwise the loop could run forever.
        if (n == 0)
            CFileException::Throw(CFileException::diskFull, ENOSPC, m_strFileName);
        done += static_cast<unsigned>(n);
    }
}

void CFile::Flush()
{
    if (g_watcher && m_hFile != hFileNull)
        g_watcher->OnSync(m_strFileName);
    if (m_hFile != hFileNull && ::fsync(m_hFile) != 0)
        CFileException::ThrowOsError(errno, m_strFileName);
}

void CFile::Close()
{
    if (m_hFile == hFileNull)
        return;
    const int fd = m_hFile;
    // Cleared before closing, so after a failure the destructor does not close a number that may
    // already belong to another file.
    m_hFile = hFileNull;
    if (::close(fd) != 0)
        CFileException::ThrowOsError(errno, m_strFileName);
}

// Unlike Close, drops the handle without reporting an error.
void CFile::Abort()
{
    if (m_hFile != hFileNull) {
        ::close(m_hFile);
        m_hFile = hFileNull;
    }
}

namespace {

void SetRangeLock(int fd, short type, uint64_t position, uint64_t count,
                  const std::filesystem::path& path)
{
    struct flock lock {};
    lock.l_type = type;
    lock.l_whence = SEEK_SET;
    lock.l_start = static_cast<off_t>(position);
    // For fcntl a length of 0 reaches to the end of the file, however far it grows.
    lock.l_len = static_cast<off_t>(count);
    // F_SETLK does not wait: a range locked by another process fails at once.
    if (::fcntl(fd, F_SETLK, &lock) != 0)
        CFileException::Throw(CFileException::lockViolation, errno, path);
}

} // namespace

void CFile::LockRange(uint64_t position, uint64_t count)
{
    SetRangeLock(m_hFile, F_WRLCK, position, count, m_strFileName);
}

void CFile::UnlockRange(uint64_t position, uint64_t count)
{
    SetRangeLock(m_hFile, F_UNLCK, position, count, m_strFileName);
}

// Never replaces an existing target; that case ends in an exception naming the old path.
void CFile::Rename(const std::filesystem::path& oldPath, const std::filesystem::path& newPath)
{
    const auto renamed = [&] {
        if (g_watcher)
            g_watcher->OnRename(oldPath, newPath);
    };
    if (::renameat2(AT_FDCWD, oldPath.c_str(), AT_FDCWD, newPath.c_str(), RENAME_NOREPLACE) == 0)
        return renamed();
    int err = errno;
    if (err == EINVAL || err == ENOSYS) {
        // File systems without RENAME_NOREPLACE: link fails on an existing target.
        if (::link(oldPath.c_str(), newPath.c_str()) == 0) {
            // For a moment both names lead to the file. If the old one cannot be removed, the new
            // one is taken away again, with errno saved before that second unlink.
            if (::unlink(oldPath.c_str()) == 0)
                return renamed();
            err = errno;
            ::unlink(newPath.c_str());
        } else {
            err = errno;
        }
    }
    CFileException::ThrowOsError(err, oldPath);
}

void CFile::Remove(const std::filesystem::path& path)
{
    if (g_watcher)
        g_watcher->OnRemove(path);
    if (::unlink(path.c_str()) != 0)
        CFileException::ThrowOsError(errno, path);
}

bool CFile::GetStatus(const std::filesystem::path& path)
{
    struct stat st {};
    // False for every failure of stat, so also for a file in a folder that may not be searched.
    return ::stat(path.c_str(), &st) == 0;
}

CMemFile::CMemFile(const void* data, size_t size)
    : m_bytes(static_cast<const uint8_t*>(data), static_cast<const uint8_t*>(data) + size)
{
}

bool CMemFile::Open(const std::filesystem::path&, unsigned, CFileException* error)
{
    // Memory files have no path to open, so this fails in the same way as CFile::Open, without
    // throwing.
    if (error != nullptr)
        *error = CFileException(CFileException::genericException);
    return false;
}

// Gives the base to which a seek offset is added; an unknown origin throws badSeek.
int64_t SeekOrigin(unsigned from, int64_t position, int64_t length,
                   const std::filesystem::path& file)
{
    switch (from) {
    case CFile::begin:
        return 0;
    case CFile::current:
        return position;
    case CFile::end:
        return length;
    default:
        CFileException::Throw(CFileException::badSeek, 0, file);
    }
}

uint64_t CMemFile::Seek(int64_t offset, unsigned from)
{
    const int64_t base = SeekOrigin(from, static_cast<int64_t>(m_position),
                                    static_cast<int64_t>(m_bytes.size()), m_strFileName);
    // Compares before adding, so the sum cannot overflow. From base 10, offset -10 gives 0, while
    // -11 throws because 10 < 11. A position past the end is allowed.
    if (offset < 0 ? base < -offset : base > std::numeric_limits<int64_t>::max() - offset)
        CFileException::Throw(CFileException::badSeek, 0, m_strFileName);
    m_position = static_cast<uint64_t>(base + offset);
    return m_position;
}

void CMemFile::SetLength(uint64_t length)
{
    // Growing fills the new bytes with zeros.
    m_bytes.resize(length);
    if (m_position > length)
        m_position = length;
}

unsigned CMemFile::Read(void* buffer, unsigned count)
{
    // Also keeps the subtraction below from wrapping when the position lies past the end.
    if (m_position >= m_bytes.size())
        return 0;
    const uint64_t left = m_bytes.size() - m_position;
    const unsigned n = left < count ? static_cast<unsigned>(left) : count;
    std::memcpy(buffer, m_bytes.data() + m_position, n);
    m_position += n;
    return n;
}

void CMemFile::Write(const void* buffer, unsigned count)
{
    // An empty write must not lengthen the file, even from a position past its end.
    if (count == 0)
        return;
    const uint64_t end = m_position + count;
    // Writing 2 bytes at position 10 of a 4-byte file makes it 12 long, with zeros in bytes 4 to
    // 9.
    if (end > m_bytes.size())
        m_bytes.resize(end);
    std::memcpy(m_bytes.data() + m_position, buffer, count);
    m_position = end;
}

void CMemFile::LockRange(uint64_t, uint64_t)
{
    CNotSupportedException::Throw();
}

void CMemFile::UnlockRange(uint64_t, uint64_t)
{
    CNotSupportedException::Throw();
}

std::vector<uint8_t> CMemFile::Detach()
{
    m_position = 0;
    // Hands the bytes over without copying them and leaves an empty file that can be written
    // again.
    return std::exchange(m_bytes, {});
}

} // namespace qx
