#include "database/storage/rollback_journal.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "database/storage/page_ref.h" // LoadU32, StoreU32
#include "platform/exceptions.h"
#include "platform/file.h"

namespace qx {

namespace fs = std::filesystem;

namespace {

constexpr size_t kHeaderSize = 28;
constexpr size_t kEntryHeaderSize = 24;

uint32_t Checksum(const uint8_t* bytes, size_t count)
{
    uint32_t sum = 0x9E3779B9;
    for (size_t i = 0; i < count; ++i)
        sum = (sum ^ bytes[i]) * 16777619u;
    return sum;
}

void StoreU64(uint8_t* p, uint64_t v)
{
    StoreU32(p, static_cast<uint32_t>(v));
    StoreU32(p + 4, static_cast<uint32_t>(v >> 32));
}

uint64_t LoadU64(const uint8_t* p)
{
    return LoadU32(p) | uint64_t{LoadU32(p + 4)} << 32;
}

uint64_t LengthOf(const fs::path& path)
{
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? static_cast<uint64_t>(st.st_size)
                                          : RollbackJournal::kNoFile;
}

void WriteFully(int fd, const uint8_t* bytes, size_t count, const fs::path& path)
{
    while (count > 0) {
        const ssize_t n = ::write(fd, bytes, count);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            CFileException::ThrowOsError(errno, path);
        }
        bytes += n;
        count -= static_cast<size_t>(n);
    }
}

void SyncPath(const fs::path& path)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}

} // namespace

RollbackJournal::~RollbackJournal()
{
    Leave();
}

fs::path RollbackJournal::PathFor(const fs::path& dataPath)
{
    fs::path path = dataPath;
    path += "-journal";
    return path;
}

void RollbackJournal::SetPaths(const fs::path& dataPath, const fs::path& keyPath)
{
    const fs::path path = PathFor(dataPath);
    if (m_fd >= 0 && path != m_path) {
        // The database moved while a journal was running: it moves along, so that no journal
        // is left beside a name that a new database may take.
        std::error_code ignored;
        fs::rename(m_path, path, ignored);
    }
    m_dataPath = dataPath;
    m_keyPath = keyPath;
    m_path = path;
}

void RollbackJournal::Start()
{
    if (m_fd >= 0)
        return;
    m_lengths[0] = LengthOf(m_dataPath);
    m_lengths[1] = LengthOf(m_keyPath);
    const int fd = ::open(m_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        CFileException::ThrowOsError(errno, m_path);
    uint8_t header[kHeaderSize];
    StoreU32(header, kJournalMagic);
    StoreU32(header + 4, 1);
    StoreU64(header + 8, m_lengths[0]);
    StoreU64(header + 16, m_lengths[1]);
    StoreU32(header + 24, Checksum(header, 24));
    try {
        WriteFully(fd, header, sizeof header, m_path);
        if (::fsync(fd) != 0)
            CFileException::ThrowOsError(errno, m_path);
    } catch (...) {
        ::close(fd);
        throw;
    }
    m_fd = fd;
    m_saved.clear();
}

void RollbackJournal::BeforeWrite(unsigned index, CFile& file, uint64_t offset, uint32_t count)
{
    Save(index, file, offset, count);
    Sync();
}

void RollbackJournal::Sync()
{
    if (!m_unsynced)
        return;
    if (::fdatasync(m_fd) != 0)
        CFileException::ThrowOsError(errno, m_path);
    m_unsynced = false;
}

void RollbackJournal::Save(unsigned index, CFile& file, uint64_t offset, uint32_t count)
{
    if (m_path.empty() || index > 1)
        return;
    Start();
    const uint64_t length = m_lengths[index];
    if (length == kNoFile || offset >= length || m_saved.count({index, offset}))
        return; // bytes past the checkpoint's end go when the file is cut back
    const uint32_t saved = static_cast<uint32_t>(std::min<uint64_t>(count, length - offset));
    std::vector<uint8_t> entry(kEntryHeaderSize + saved);
    file.Seek(static_cast<int64_t>(offset), CFile::begin);
    const unsigned got = file.Read(entry.data() + kEntryHeaderSize, saved);
    if (got != saved)
        CFileException::Throw(CFileException::endOfFile, 0, file.GetFilePath());
    StoreU32(entry.data(), kEntryMagic);
    StoreU32(entry.data() + 4, index);
    StoreU64(entry.data() + 8, offset);
    StoreU32(entry.data() + 16, saved);
    StoreU32(entry.data() + 20, Checksum(entry.data() + kEntryHeaderSize, saved));
    WriteFully(m_fd, entry.data(), entry.size(), m_path);
    m_saved.insert({index, offset});
    m_unsynced = true;
}

void RollbackJournal::Checkpoint()
{
    if (m_fd < 0)
        return;
    SyncPath(m_dataPath);
    SyncPath(m_keyPath);
    ::close(m_fd);
    m_fd = -1;
    ::unlink(m_path.c_str());
    m_saved.clear();
    m_unsynced = false;
}

void RollbackJournal::Leave()
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
    m_saved.clear();
    m_unsynced = false;
}

bool RollbackJournal::RollBack(const fs::path& dataPath, const fs::path& keyPath)
{
    // Only with the data file to ourselves: a journal beside a database that another process
    // has open belongs to that process's session, not to a dead one.
    const int dataFd = ::open(dataPath.c_str(), O_RDWR | O_CLOEXEC);
    if (dataFd < 0)
        return false;
    if (::flock(dataFd, LOCK_EX | LOCK_NB) != 0) {
        ::close(dataFd);
        return false;
    }
    try {
        const bool rolledBack = RollBackLocked(dataFd, dataPath, keyPath);
        ::close(dataFd);
        return rolledBack;
    } catch (...) {
        ::close(dataFd);
        throw;
    }
}

bool RollbackJournal::RollBackLocked(int dataFd, const fs::path& dataPath, const fs::path& keyPath)
{
    const fs::path path = PathFor(dataPath);
    fs::path oldKey = keyPath;
    oldKey.replace_extension(".old");
    std::error_code ec;
    std::vector<uint8_t> bytes;
    {
        const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) {
            // A rebuild finished its flushes (the checkpoint) but not the removal of ".old".
            fs::remove(oldKey, ec);
            return false;
        }
        struct stat st {};
        if (::fstat(fd, &st) == 0 && st.st_size > 0) {
            bytes.resize(static_cast<size_t>(st.st_size));
            const ssize_t n = ::read(fd, bytes.data(), bytes.size());
            bytes.resize(n > 0 ? static_cast<size_t>(n) : 0);
        }
        ::close(fd);
    }
    if (bytes.size() < kHeaderSize || LoadU32(bytes.data()) != kJournalMagic ||
        LoadU32(bytes.data() + 24) != Checksum(bytes.data(), 24)) {
        // Torn before its header was complete: nothing had been overwritten yet.
        fs::remove(path, ec);
        fs::remove(oldKey, ec);
        return false;
    }
    const uint64_t recorded[2] = {LoadU64(bytes.data() + 8), LoadU64(bytes.data() + 16)};
    // Paged files never shrink: a checkpoint longer than the data file is not this file's.
    struct stat dataStat {};
    if (recorded[0] == kNoFile || ::fstat(dataFd, &dataStat) != 0 ||
        recorded[0] > static_cast<uint64_t>(dataStat.st_size)) {
        fs::remove(path, ec);
        return false;
    }
    // A key-file rebuild was under way: its previous key file is the one the journal knows.
    if (fs::exists(oldKey, ec)) {
        fs::remove(keyPath, ec);
        CFile::Rename(oldKey, keyPath);
    }
    uint64_t lengths[2] = {recorded[0], recorded[1]};
    const fs::path paths[2] = {dataPath, keyPath};
    int fds[2] = {dataFd, -1};
    if (lengths[1] == kNoFile) {
        fs::remove(keyPath, ec); // made after the checkpoint
    } else {
        fds[1] = ::open(keyPath.c_str(), O_RDWR | O_CLOEXEC);
        if (fds[1] < 0)
            CFileException::ThrowOsError(errno, keyPath);
        struct stat keyStat {};
        if (::fstat(fds[1], &keyStat) == 0 && lengths[1] > static_cast<uint64_t>(keyStat.st_size))
            lengths[1] = static_cast<uint64_t>(keyStat.st_size); // never grown by a rollback
    }
    const auto closeKey = [&] {
        if (fds[1] >= 0)
            ::close(fds[1]);
        fds[1] = -1;
    };
    for (size_t at = kHeaderSize; at + kEntryHeaderSize <= bytes.size();) {
        const uint8_t* e = bytes.data() + at;
        const uint32_t index = LoadU32(e + 4), count = LoadU32(e + 16);
        const uint64_t offset = LoadU64(e + 8);
        // Only bytes inside a file's checkpoint length were ever saved; anything else is the
        // torn end (or damage), and nothing after it is trusted.
        if (LoadU32(e) != kEntryMagic || index > 1 ||
            count > bytes.size() - at - kEntryHeaderSize || fds[index] < 0 ||
            offset > lengths[index] || count > lengths[index] - offset ||
            LoadU32(e + 20) != Checksum(e + kEntryHeaderSize, count))
            break;
        if (::pwrite(fds[index], e + kEntryHeaderSize, count, static_cast<off_t>(offset)) !=
            static_cast<ssize_t>(count)) {
            const int error = errno;
            closeKey();
            CFileException::ThrowOsError(error, paths[index]);
        }
        at += kEntryHeaderSize + count;
    }
    for (int i = 0; i < 2; ++i) {
        if (fds[i] < 0)
            continue;
        if (::ftruncate(fds[i], static_cast<off_t>(lengths[i])) != 0 || ::fsync(fds[i]) != 0) {
            const int error = errno;
            closeKey();
            CFileException::ThrowOsError(error, paths[i]);
        }
    }
    closeKey();
    fs::remove(path, ec);
    return true;
}

} // namespace qx
