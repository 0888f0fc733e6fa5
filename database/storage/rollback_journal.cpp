#include "database/storage/rollback_journal.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string_view>
#include <vector>

#include "database/storage/page_ref.h" // LoadU32, StoreU32
#include "platform/exceptions.h"
#include "platform/file.h"
#include "platform/file_bytes.h"
#include "platform/file_watch.h"

namespace qx {

namespace fs = std::filesystem;

namespace {

constexpr size_t kHeaderV1Size = 28;
constexpr size_t kHeaderSize = 40;
constexpr size_t kCommittedAt = 28;
constexpr size_t kEntryHeaderSize = 24;
constexpr uint32_t kVersion = 2;

constexpr uint32_t kChecksumStart = 0x9E3779B9;
constexpr uint32_t kChecksumFactor = 16777619u;

uint32_t Checksum(const uint8_t* bytes, size_t count)
{
    uint32_t sum = kChecksumStart;
    for (size_t i = 0; i < count; ++i)
        sum = (sum ^ bytes[i]) * kChecksumFactor;
    return sum;
}

// A saved place as one number: offsets stay far below 2^63, the file index is 0 or 1.
uint64_t SavedPlace(unsigned index, uint64_t offset)
{
    return offset << 1 | index;
}

// Stores the checksum of each entry that starts at one of `entries` in `pending`. One entry's
// checksum is a chain of dependent multiplies, a few cycles a byte; four entries side by side
// take about the time of one.
void StoreEntryChecksums(uint8_t* pending, const std::vector<size_t>& entries)
{
    size_t i = 0;
    for (; i + 4 <= entries.size(); i += 4) {
        uint8_t* entry[4];
        uint32_t length[4];
        for (size_t k = 0; k < 4; ++k) {
            entry[k] = pending + entries[i + k];
            length[k] = LoadU32(entry[k] + 16);
        }
        const uint8_t* a = entry[0] + kEntryHeaderSize;
        const uint8_t* b = entry[1] + kEntryHeaderSize;
        const uint8_t* c = entry[2] + kEntryHeaderSize;
        const uint8_t* d = entry[3] + kEntryHeaderSize;
        uint32_t sa = kChecksumStart, sb = kChecksumStart, sc = kChecksumStart, sd = kChecksumStart;
        const uint32_t common =
            std::min(std::min(length[0], length[1]), std::min(length[2], length[3]));
        for (uint32_t j = 0; j < common; ++j) {
            sa = (sa ^ a[j]) * kChecksumFactor;
            sb = (sb ^ b[j]) * kChecksumFactor;
            sc = (sc ^ c[j]) * kChecksumFactor;
            sd = (sd ^ d[j]) * kChecksumFactor;
        }
        uint32_t sum[4] = {sa, sb, sc, sd};
        for (size_t k = 0; k < 4; ++k) {
            const uint8_t* bytes = entry[k] + kEntryHeaderSize;
            for (uint32_t j = common; j < length[k]; ++j)
                sum[k] = (sum[k] ^ bytes[j]) * kChecksumFactor;
            StoreU32(entry[k] + 20, sum[k]);
        }
    }
    for (; i < entries.size(); ++i) {
        uint8_t* entry = pending + entries[i];
        StoreU32(entry + 20, Checksum(entry + kEntryHeaderSize, LoadU32(entry + 16)));
    }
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

void WriteFullyAt(int fd, uint64_t offset, const uint8_t* bytes, size_t count, const fs::path& path)
{
    if (FileChangeWatcher* watcher = GetFileChangeWatcher())
        watcher->OnWrite(path, offset, bytes, count);
    while (count > 0) {
        const ssize_t n = ::pwrite(fd, bytes, count, static_cast<off_t>(offset));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            CFileException::ThrowOsError(errno, path);
        }
        bytes += n;
        offset += static_cast<uint64_t>(n);
        count -= static_cast<size_t>(n);
    }
}

void NoteSync(const fs::path& path)
{
    if (FileChangeWatcher* watcher = GetFileChangeWatcher())
        watcher->OnSync(path);
}

void DataSync(int fd, const fs::path& path)
{
    NoteSync(path);
    if (::fdatasync(fd) != 0)
        CFileException::ThrowOsError(errno, path);
}

void RemoveFile(const fs::path& path)
{
    if (FileChangeWatcher* watcher = GetFileChangeWatcher(); watcher && CFile::GetStatus(path))
        watcher->OnRemove(path);
    std::error_code ignored;
    fs::remove(path, ignored);
}

// Up to count bytes at offset, fewer only at the end of the file: one positioned read on a file
// with a handle (a journal saves a slot for each page written), else a seek and a read.
unsigned ReadAt(CFile& file, uint64_t offset, uint8_t* buffer, unsigned count)
{
    if (file.m_hFile == CFile::hFileNull) {
        file.Seek(static_cast<int64_t>(offset), CFile::begin);
        return file.Read(buffer, count);
    }
    unsigned done = 0;
    while (done < count) {
        const ssize_t n =
            ::pread(file.m_hFile, buffer + done, count - done, static_cast<off_t>(offset + done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            CFileException::ThrowOsError(errno, file.GetFilePath());
        if (n == 0)
            break;
        done += static_cast<unsigned>(n);
    }
    return done;
}

// A failed sync is thrown: the journal must stay until the file's bytes are known to be on disk.
void SyncPath(const fs::path& path)
{
    NoteSync(path);
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return;
    const int synced = ::fsync(fd);
    const int error = errno;
    ::close(fd);
    if (synced != 0)
        CFileException::ThrowOsError(error, path);
}

// The folder's entry of a new or renamed file reaches the disk.
void SyncFolder(const fs::path& path, bool required)
{
    fs::path folder = path.parent_path();
    if (folder.empty())
        folder = ".";
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        if (required)
            CFileException::ThrowOsError(errno, path);
        return;
    }
    const int synced = ::fsync(fd);
    const int error = errno;
    ::close(fd);
    // Some file systems cannot sync a folder at all; they keep their entries in order anyway.
    if (synced != 0 && required && error != EINVAL && error != EROFS)
        CFileException::ThrowOsError(error, path);
}

fs::path TemporaryPathFor(const fs::path& journal)
{
    fs::path path = journal;
    path += ".new";
    return path;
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
        if (m_published)
            fs::rename(m_path, path, ignored);
        else
            fs::rename(TemporaryPathFor(m_path), TemporaryPathFor(path), ignored);
    }
    m_dataPath = dataPath;
    m_keyPath = keyPath;
    m_path = path;
}

void RollbackJournal::Begin()
{
    if (m_fd >= 0)
        return;
    m_lengths[0] = LengthOf(m_dataPath);
    m_lengths[1] = LengthOf(m_keyPath);
    const fs::path temporary = TemporaryPathFor(m_path);
    // Left by a process that died before its journal was put in place: it guarded nothing.
    RemoveFile(temporary);
    if (FileChangeWatcher* watcher = GetFileChangeWatcher())
        watcher->OnSetLength(temporary, 0);
    const int fd =
        ::open(temporary.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0)
        CFileException::ThrowOsError(errno, temporary);
    uint8_t header[kHeaderSize] = {};
    StoreU32(header, kJournalMagic);
    StoreU32(header + 4, kVersion);
    StoreU64(header + 8, m_lengths[0]);
    StoreU64(header + 16, m_lengths[1]);
    StoreU32(header + 24, Checksum(header, 24));
    try {
        WriteFullyAt(fd, 0, header, sizeof header, temporary);
    } catch (...) {
        ::close(fd);
        RemoveFile(temporary);
        throw;
    }
    m_fd = fd;
    m_end = kHeaderSize;
    m_published = false;
    m_unsynced = true; // the header waits for its sync
    m_saved.clear();
}

void RollbackJournal::Start()
{
    Begin();
    Sync();
}

void RollbackJournal::Publish()
{
    const fs::path temporary = TemporaryPathFor(m_path);
    uint8_t committed[12];
    StoreU64(committed, m_end);
    {
        uint8_t header[kHeaderSize];
        if (::pread(m_fd, header, kCommittedAt, 0) != static_cast<ssize_t>(kCommittedAt))
            CFileException::ThrowOsError(errno ? errno : EIO, temporary);
        std::memcpy(header + kCommittedAt, committed, 8);
        StoreU32(committed + 8, Checksum(header, kCommittedAt + 8));
    }
    if (!m_published) {
        // One sync covers the header and the entries; only then does the journal appear.
        WriteFullyAt(m_fd, kCommittedAt, committed, sizeof committed, temporary);
        DataSync(m_fd, temporary);
        CFile::Rename(temporary, m_path);
        m_published = true;
        SyncFolder(m_path, true);
        return;
    }
    // The entries first, then the length that covers them: a journal never claims entries
    // that a power loss could still take away.
    DataSync(m_fd, m_path);
    WriteFullyAt(m_fd, kCommittedAt, committed, sizeof committed, m_path);
    DataSync(m_fd, m_path);
}

void RollbackJournal::BeforeWrite(unsigned index, CFile& file, uint64_t offset, uint32_t count)
{
    Save(index, file, offset, count);
    Sync();
}

void RollbackJournal::Sync()
{
    if (!m_unsynced || m_fd < 0)
        return;
    WritePending();
    Publish();
    m_unsynced = false;
}

void RollbackJournal::Save(unsigned index, CFile& file, uint64_t offset, uint32_t count)
{
    if (m_path.empty() || index > 1)
        return;
    Begin();
    const uint64_t length = m_lengths[index];
    const uint64_t place = SavedPlace(index, offset);
    if (length == kNoFile || offset >= length || m_saved.count(place))
        return; // bytes past the checkpoint's end go when the file is cut back
    const uint32_t saved = static_cast<uint32_t>(std::min<uint64_t>(count, length - offset));
    const size_t at = m_pending.size();
    m_pending.resize(at + kEntryHeaderSize + saved);
    uint8_t* entry = m_pending.data() + at;
    try {
        if (ReadAt(file, offset, entry + kEntryHeaderSize, saved) != saved)
            CFileException::Throw(CFileException::endOfFile, 0, file.GetFilePath());
        // The checksum is stored when the entry is written, with the others of its batch.
        m_pendingEntries.push_back(at);
    } catch (...) {
        // A half-made entry would end the journal's readable part for every entry after it.
        m_pending.resize(at);
        throw;
    }
    StoreU32(entry, kEntryMagic);
    StoreU32(entry + 4, index);
    StoreU64(entry + 8, offset);
    StoreU32(entry + 16, saved);
    m_saved.insert(place);
    m_pendingPlaces.push_back(place);
    m_unsynced = true;
    if (m_pending.size() >= m_pendingLimit)
        WritePending();
}

void RollbackJournal::WritePending()
{
    if (m_pending.empty())
        return;
    StoreEntryChecksums(m_pending.data(), m_pendingEntries);
    try {
        WriteFullyAt(m_fd, m_end, m_pending.data(), m_pending.size(),
                     m_published ? m_path : TemporaryPathFor(m_path));
    } catch (...) {
        // Not saved after all: a later Save of these places must try again.
        for (const uint64_t place : m_pendingPlaces)
            m_saved.erase(place);
        DropPending();
        throw;
    }
    m_end += m_pending.size();
    DropPending();
}

void RollbackJournal::DropPending()
{
    m_pending.clear();
    m_pendingPlaces.clear();
    m_pendingEntries.clear();
}

void RollbackJournal::Checkpoint()
{
    if (m_fd < 0)
        return;
    if (m_published) {
        SyncPath(m_dataPath);
        SyncPath(m_keyPath);
    }
    ::close(m_fd);
    m_fd = -1;
    RemoveFile(m_published ? m_path : TemporaryPathFor(m_path));
    m_published = false;
    m_saved.clear();
    DropPending();
    m_unsynced = false;
}

void RollbackJournal::Leave()
{
    if (m_fd >= 0) {
        ::close(m_fd);
        if (!m_published)
            RemoveFile(TemporaryPathFor(m_path)); // it guarded no write
    }
    m_fd = -1;
    m_published = false;
    m_saved.clear();
    DropPending();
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

namespace {

bool AllZero(const uint8_t* bytes, size_t count)
{
    return std::all_of(bytes, bytes + count, [](uint8_t b) { return b == 0; });
}

// Checks one entry's header at `at` against the checkpoint lengths: false when it cannot be
// an entry this journal wrote (only bytes inside a file's checkpoint length were saved).
bool EntryHeaderSound(const uint8_t* e, const uint64_t recorded[2])
{
    const unsigned index = LoadU32(e + 4);
    const uint64_t offset = LoadU64(e + 8);
    const uint32_t count = LoadU32(e + 16);
    return LoadU32(e) == RollbackJournal::kEntryMagic && index <= 1 &&
           recorded[index] != RollbackJournal::kNoFile && offset <= recorded[index] &&
           count <= recorded[index] - offset;
}

} // namespace

std::vector<uint8_t> RollbackJournal::ReadJournal(const fs::path& dataPath)
{
    std::vector<uint8_t> bytes;
    const int fd = ::open(PathFor(dataPath).c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return bytes;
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
    return bytes;
}

JournalImage RollbackJournal::Parse(std::vector<uint8_t> bytes, uint64_t dataLength,
                                    uint64_t keyLength)
{
    JournalImage image;
    image.bytes = std::move(bytes);
    const std::vector<uint8_t>& b = image.bytes;
    // A journal of this version stands under its name only with its whole header: anything
    // less was cut. Version 1 wrote its header in place, so a torn one with nothing after it
    // guarded no write.
    const bool magic = b.size() >= 8 && LoadU32(b.data()) == kJournalMagic;
    const uint32_t version = magic ? LoadU32(b.data() + 4) : 0;
    const bool v1 = version == 1;
    if (v1 && (b.size() < kHeaderV1Size || LoadU32(b.data() + 24) != Checksum(b.data(), 24))) {
        if (b.size() > kHeaderV1Size &&
            !AllZero(b.data() + kHeaderV1Size, b.size() - kHeaderV1Size))
            image.damage = RollbackOutcome::badHeader;
        else
            image.empty = true;
        return image;
    }
    if (!v1 && (version != kVersion || b.size() < kHeaderSize ||
                LoadU32(b.data() + 24) != Checksum(b.data(), 24) ||
                LoadU32(b.data() + kCommittedAt + 8) != Checksum(b.data(), kCommittedAt + 8))) {
        image.damage = RollbackOutcome::badHeader;
        return image;
    }
    const uint64_t committed = v1 ? b.size() : LoadU64(b.data() + kCommittedAt);
    const size_t first = v1 ? kHeaderV1Size : kHeaderSize;
    if (committed < first) {
        image.damage = RollbackOutcome::badHeader;
        return image;
    }
    image.lengths[0] = LoadU64(b.data() + 8);
    image.lengths[1] = LoadU64(b.data() + 16);

    // Every entry that guards a write is checked, so a damaged journal changes nothing; those
    // before the damage are kept for a reader of the checkpoint (Rebuild Database).
    const bool cut = committed > b.size();
    const auto end = static_cast<size_t>(std::min<uint64_t>(committed, b.size()));
    bool keyShort = false;
    for (size_t at = first; at < end;) {
        const auto number = static_cast<uint32_t>(image.entries.size() + 1);
        const size_t left = end - at;
        const uint8_t* e = b.data() + at;
        const bool whole = left >= kEntryHeaderSize && LoadU32(e + 16) <= left - kEntryHeaderSize;
        if (cut && !whole)
            break; // where the journal was cut
        // Version 1 knows no committed length: zeros at its end are what a power loss leaves
        // of entries never synced, but a journal that simply stops inside an entry may have
        // been cut as well as torn, and is refused.
        if (left < kEntryHeaderSize || !EntryHeaderSound(e, image.lengths)) {
            if (v1 && AllZero(e, left))
                break;
            image.damage = v1 && left < kEntryHeaderSize ? RollbackOutcome::journalShort
                                                         : RollbackOutcome::badEntry;
            image.badEntry = number;
            return image;
        }
        const JournalImage::Entry entry{LoadU32(e + 4), LoadU64(e + 8), at + kEntryHeaderSize,
                                        LoadU32(e + 16)};
        if (!whole) {
            image.damage = v1 ? RollbackOutcome::journalShort : RollbackOutcome::badEntry;
            image.badEntry = number;
            return image;
        }
        const size_t next = at + kEntryHeaderSize + entry.count;
        if (LoadU32(e + 20) != Checksum(b.data() + entry.at, entry.count)) {
            if (v1 && AllZero(b.data() + next, b.size() - next))
                break; // the last entry, torn
            image.damage = RollbackOutcome::badEntry;
            image.badEntry = number;
            return image;
        }
        // The key file lost pages whose bytes this entry would put back.
        if (entry.index == 1 && keyLength != kNoFile && entry.offset + entry.count > keyLength)
            keyShort = true;
        image.entries.push_back(entry);
        at = next;
    }
    if (cut)
        image.damage = RollbackOutcome::journalShort;
    // Paged files never shrink: a data file shorter than its checkpoint lost pages.
    else if (image.lengths[0] == kNoFile || dataLength == kNoFile || image.lengths[0] > dataLength)
        image.damage = RollbackOutcome::dataFileShort;
    else if (keyShort)
        image.damage = RollbackOutcome::keyFileShort;
    // A key file shorter than the checkpoint where no entry reaches: never grown by a rollback.
    if (image.lengths[1] != kNoFile && keyLength != kNoFile && image.lengths[1] > keyLength)
        image.lengths[1] = keyLength;
    return image;
}

bool RollbackJournal::CopyCheckpointDataFile(const fs::path& dataPath, const fs::path& keyPath,
                                             const fs::path& copyPath)
{
    std::vector<uint8_t> bytes = ReadJournal(dataPath);
    if (bytes.empty())
        return false;
    fs::path oldKey = keyPath;
    oldKey.replace_extension(".old");
    const JournalImage image = Parse(std::move(bytes), LengthOf(dataPath),
                                     LengthOf(CFile::GetStatus(oldKey) ? oldKey : keyPath));
    if (image.empty || image.damage == RollbackOutcome::badHeader)
        return false;
    CFile source;
    CFileException error;
    if (!source.Open(dataPath, CFile::modeRead | CFile::shareDenyWrite, &error))
        CFileException::Throw(error.m_cause, error.m_lOsError, dataPath);
    CFile copy;
    if (!copy.Open(copyPath, CFile::modeCreateNew | CFile::modeReadWrite, &error))
        CFileException::Throw(error.m_cause, error.m_lOsError, copyPath);
    std::vector<uint8_t> buffer(1 << 20);
    for (uint64_t done = 0; done < image.lengths[0];) {
        const auto wanted =
            static_cast<unsigned>(std::min<uint64_t>(buffer.size(), image.lengths[0] - done));
        const unsigned got = source.Read(buffer.data(), wanted);
        if (got == 0)
            break; // a data file cut short: the journal's bytes are all there is
        copy.Write(buffer.data(), got);
        done += got;
    }
    for (const JournalImage::Entry& entry : image.entries) {
        if (entry.index != 0)
            continue;
        copy.Seek(static_cast<int64_t>(entry.offset), CFile::begin);
        copy.Write(image.bytes.data() + entry.at, entry.count);
    }
    copy.Close();
    return true;
}

RollbackOutcome RollbackJournal::RollBackLocked(int dataFd, const fs::path& dataPath,
                                                const fs::path& keyPath)
{
    const fs::path path = PathFor(dataPath);
    fs::path oldKey = keyPath;
    oldKey.replace_extension(".old");
    std::error_code ec;
    // A journal that never stood under its name guarded no write.
    RemoveFile(TemporaryPathFor(path));
    if (!CFile::GetStatus(path)) {
        // A rebuild finished its flushes (the checkpoint) but not the removal of ".old".
        fs::remove(oldKey, ec);
        return {};
    }
    std::vector<uint8_t> bytes = ReadJournal(dataPath);
    struct stat dataStat {};
    const uint64_t dataLength =
        ::fstat(dataFd, &dataStat) == 0 ? static_cast<uint64_t>(dataStat.st_size) : kNoFile;
    // A key-file rebuild was under way: its previous key file is the one the journal knows.
    const bool rebuilding = fs::exists(oldKey, ec);
    const uint64_t keyLength = LengthOf(rebuilding ? oldKey : keyPath);
    const JournalImage image = Parse(std::move(bytes), dataLength, keyLength);
    if (image.damage != RollbackOutcome::noDamage) {
        RollbackOutcome outcome;
        outcome.kind = RollbackOutcome::damaged;
        outcome.damage = image.damage;
        outcome.entry = image.badEntry;
        outcome.copy = KeepDamagedCopy(dataPath, image.bytes);
        return outcome;
    }
    if (image.empty) {
        fs::remove(path, ec);
        fs::remove(oldKey, ec);
        return {};
    }

    if (rebuilding) {
        fs::remove(keyPath, ec);
        CFile::Rename(oldKey, keyPath);
    }
    const fs::path paths[2] = {dataPath, keyPath};
    int fds[2] = {dataFd, -1};
    if (image.lengths[1] == kNoFile) {
        fs::remove(keyPath, ec); // made after the checkpoint
    } else if (keyLength != kNoFile) {
        fds[1] = ::open(keyPath.c_str(), O_RDWR | O_CLOEXEC);
        if (fds[1] < 0)
            CFileException::ThrowOsError(errno, keyPath);
    }
    // (A key file that is missing altogether is rebuilt by the open that follows.)
    const auto closeKey = [&] {
        if (fds[1] >= 0)
            ::close(fds[1]);
        fds[1] = -1;
    };
    for (const JournalImage::Entry& entry : image.entries) {
        if (fds[entry.index] < 0)
            continue;
        if (::pwrite(fds[entry.index], image.bytes.data() + entry.at, entry.count,
                     static_cast<off_t>(entry.offset)) != static_cast<ssize_t>(entry.count)) {
            const int error = errno;
            closeKey();
            CFileException::ThrowOsError(error, paths[entry.index]);
        }
    }
    for (int i = 0; i < 2; ++i) {
        if (fds[i] < 0)
            continue;
        if (::ftruncate(fds[i], static_cast<off_t>(image.lengths[i])) != 0 ||
            ::fsync(fds[i]) != 0) {
            const int error = errno;
            closeKey();
            CFileException::ThrowOsError(error, paths[i]);
        }
    }
    closeKey();
    fs::remove(path, ec);
    SyncFolder(path, false); // the removal too, before anything is written again
    RollbackOutcome outcome;
    outcome.kind = RollbackOutcome::applied;
    return outcome;
}

fs::path RollbackJournal::KeepDamagedCopy(const fs::path& dataPath,
                                          const std::vector<uint8_t>& bytes)
{
    // One copy of each journal is enough: a second refused open finds it among the copies.
    fs::path base = PathFor(dataPath);
    base += ".damaged";
    fs::path path = base;
    for (int n = 2; CFile::GetStatus(path); ++n) {
        FileBytes copy;
        if (copy.Read(path) &&
            copy.View() ==
                std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()))
            return path;
        path = base;
        path += std::to_string(n);
    }
    std::error_code ec;
    if (!fs::copy_file(PathFor(dataPath), path, ec))
        return {};
    return path;
}

} // namespace qx
