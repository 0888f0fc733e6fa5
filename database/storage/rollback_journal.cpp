#include "database/storage/rollback_journal.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

#include "database/storage/page_ref.h" // LoadU32, StoreU32
#include "platform/exceptions.h"
#include "platform/file.h"
#include "platform/file_watch.h"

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
    if (FileChangeWatcher* watcher = GetFileChangeWatcher())
        watcher->OnWrite(path, static_cast<uint64_t>(::lseek(fd, 0, SEEK_CUR)), bytes, count);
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

void NoteSync(const fs::path& path)
{
    if (FileChangeWatcher* watcher = GetFileChangeWatcher())
        watcher->OnSync(path);
}

void RemoveFile(const fs::path& path)
{
    if (FileChangeWatcher* watcher = GetFileChangeWatcher(); watcher && CFile::GetStatus(path))
        watcher->OnRemove(path);
    std::error_code ignored;
    fs::remove(path, ignored);
}

void SyncPath(const fs::path& path)
{
    NoteSync(path);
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
    if (FileChangeWatcher* watcher = GetFileChangeWatcher())
        watcher->OnSetLength(m_path, 0);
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
        NoteSync(m_path);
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
    NoteSync(m_path);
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
    RemoveFile(m_path);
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

RollbackOutcome RollbackJournal::RollBack(const fs::path& dataPath, const fs::path& keyPath)
{
    // Only with the data file to ourselves: a journal beside a database that another process
    // has open belongs to that process's session, not to a dead one.
    const int dataFd = ::open(dataPath.c_str(), O_RDWR | O_CLOEXEC);
    if (dataFd < 0)
        return {};
    if (::flock(dataFd, LOCK_EX | LOCK_NB) != 0) {
        ::close(dataFd);
        return {};
    }
    try {
        const RollbackOutcome outcome = RollBackLocked(dataFd, dataPath, keyPath);
        ::close(dataFd);
        return outcome;
    } catch (...) {
        ::close(dataFd);
        throw;
    }
}

bool RollbackJournal::IsPending(const fs::path& dataPath)
{
    if (!CFile::GetStatus(PathFor(dataPath)))
        return false;
    const int dataFd = ::open(dataPath.c_str(), O_RDONLY | O_CLOEXEC);
    if (dataFd < 0)
        return false;
    // A writer holds its lock while its journal runs; that journal is no dead process's.
    const bool ours = ::flock(dataFd, LOCK_SH | LOCK_NB) == 0;
    ::close(dataFd);
    return ours;
}

fs::path RollbackJournal::DamagedCopyPath(const fs::path& dataPath)
{
    fs::path base = PathFor(dataPath);
    base += ".damaged";
    fs::path path = base;
    for (int n = 2; CFile::GetStatus(path); ++n) {
        path = base;
        path += std::to_string(n);
    }
    return path;
}

namespace {

bool AllZero(const uint8_t* bytes, size_t count)
{
    return std::all_of(bytes, bytes + count, [](uint8_t b) { return b == 0; });
}

// One entry of a journal, read apart from the file it restores.
struct JournalEntry {
    unsigned index;
    uint64_t offset;
    const uint8_t* bytes;
    uint32_t count;
};

} // namespace

RollbackOutcome RollbackJournal::RollBackLocked(int dataFd, const fs::path& dataPath,
                                                const fs::path& keyPath)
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
            return {};
        }
        struct stat st {};
        if (::fstat(fd, &st) == 0 && st.st_size > 0) {
            bytes.resize(static_cast<size_t>(st.st_size));
            size_t got = 0;
            while (got < bytes.size()) {
                const ssize_t n =
                    ::pread(fd, bytes.data() + got, bytes.size() - got, static_cast<off_t>(got));
                if (n < 0 && errno == EINTR)
                    continue;
                if (n <= 0)
                    break;
                got += static_cast<size_t>(n);
            }
            bytes.resize(got);
        }
        ::close(fd);
    }
    const auto refuse = [&](RollbackOutcome::Damage damage, uint32_t entry = 0) {
        RollbackOutcome outcome;
        outcome.kind = RollbackOutcome::damaged;
        outcome.damage = damage;
        outcome.entry = entry;
        const fs::path copy = DamagedCopyPath(dataPath);
        if (fs::copy_file(path, copy, ec))
            outcome.copy = copy;
        return outcome;
    };
    if (bytes.size() < kHeaderSize || LoadU32(bytes.data()) != kJournalMagic ||
        LoadU32(bytes.data() + 24) != Checksum(bytes.data(), 24)) {
        // The header is synced before any entry is written: with nothing after it, the
        // journal was torn before anything had been overwritten.
        if (bytes.size() > kHeaderSize &&
            !AllZero(bytes.data() + kHeaderSize, bytes.size() - kHeaderSize))
            return refuse(RollbackOutcome::badHeader);
        fs::remove(path, ec);
        fs::remove(oldKey, ec);
        return {};
    }
    const uint64_t recorded[2] = {LoadU64(bytes.data() + 8), LoadU64(bytes.data() + 16)};
    // Paged files never shrink: a data file shorter than its checkpoint lost pages.
    struct stat dataStat {};
    if (recorded[0] == kNoFile || ::fstat(dataFd, &dataStat) != 0 ||
        recorded[0] > static_cast<uint64_t>(dataStat.st_size))
        return refuse(RollbackOutcome::dataFileShort);
    uint64_t lengths[2] = {recorded[0], recorded[1]};
    // A key-file rebuild was under way: its previous key file is the one the journal knows.
    const bool rebuilding = fs::exists(oldKey, ec);
    if (lengths[1] != kNoFile) {
        struct stat keyStat {};
        if (::stat((rebuilding ? oldKey : keyPath).c_str(), &keyStat) == 0 &&
            lengths[1] > static_cast<uint64_t>(keyStat.st_size))
            lengths[1] = static_cast<uint64_t>(keyStat.st_size); // never grown by a rollback
    }

    // Every entry is checked before any is applied, so a damaged journal changes nothing.
    std::vector<JournalEntry> entries;
    for (size_t at = kHeaderSize; at < bytes.size();) {
        const size_t left = bytes.size() - at;
        if (left < kEntryHeaderSize)
            break; // a torn entry header
        const uint8_t* e = bytes.data() + at;
        const JournalEntry entry{LoadU32(e + 4), LoadU64(e + 8), e + kEntryHeaderSize,
                                 LoadU32(e + 16)};
        // Only bytes inside a file's checkpoint length were ever saved.
        const bool headerSound = LoadU32(e) == kEntryMagic && entry.index <= 1 &&
                                 lengths[entry.index] != kNoFile &&
                                 entry.offset <= lengths[entry.index] &&
                                 entry.count <= lengths[entry.index] - entry.offset;
        if (!headerSound) {
            if (AllZero(e, left))
                break; // the torn end of the file, never written
            return refuse(RollbackOutcome::badEntry, static_cast<uint32_t>(entries.size() + 1));
        }
        if (entry.count > left - kEntryHeaderSize)
            break; // the last entry, torn
        const size_t end = at + kEntryHeaderSize + entry.count;
        const bool last = AllZero(bytes.data() + end, bytes.size() - end);
        if (LoadU32(e + 20) != Checksum(entry.bytes, entry.count)) {
            if (last)
                break;
            return refuse(RollbackOutcome::badEntry, static_cast<uint32_t>(entries.size() + 1));
        }
        entries.push_back(entry);
        at += kEntryHeaderSize + entry.count;
    }

    if (rebuilding) {
        fs::remove(keyPath, ec);
        CFile::Rename(oldKey, keyPath);
    }
    const fs::path paths[2] = {dataPath, keyPath};
    int fds[2] = {dataFd, -1};
    if (lengths[1] == kNoFile) {
        fs::remove(keyPath, ec); // made after the checkpoint
    } else {
        fds[1] = ::open(keyPath.c_str(), O_RDWR | O_CLOEXEC);
        if (fds[1] < 0)
            CFileException::ThrowOsError(errno, keyPath);
    }
    const auto closeKey = [&] {
        if (fds[1] >= 0)
            ::close(fds[1]);
        fds[1] = -1;
    };
    for (const JournalEntry& entry : entries) {
        if (fds[entry.index] < 0)
            continue;
        if (::pwrite(fds[entry.index], entry.bytes, entry.count,
                     static_cast<off_t>(entry.offset)) != static_cast<ssize_t>(entry.count)) {
            const int error = errno;
            closeKey();
            CFileException::ThrowOsError(error, paths[entry.index]);
        }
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
    SyncPath(path.parent_path()); // the removal too, before anything is written again
    RollbackOutcome outcome;
    outcome.kind = RollbackOutcome::applied;
    return outcome;
}

} // namespace qx
