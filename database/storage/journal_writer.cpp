#include "database/storage/journal_writer.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

#include "database/storage/journal_files.h"
#include "database/storage/journal_format.h"
#include "platform/exceptions.h"
#include "platform/file.h"
#include "platform/file_watch.h"

namespace qx {

namespace fs = std::filesystem;

namespace {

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
            length[k] = LoadU32(entry[k] + kJournalEntryLengthAt);
        }
        const uint8_t* a = entry[0] + kJournalEntryHeaderSize;
        const uint8_t* b = entry[1] + kJournalEntryHeaderSize;
        const uint8_t* c = entry[2] + kJournalEntryHeaderSize;
        const uint8_t* d = entry[3] + kJournalEntryHeaderSize;
        uint32_t sa = kJournalChecksumStart, sb = kJournalChecksumStart, sc = kJournalChecksumStart,
                 sd = kJournalChecksumStart;
        const uint32_t common =
            std::min(std::min(length[0], length[1]), std::min(length[2], length[3]));
        for (uint32_t j = 0; j < common; ++j) {
            sa = (sa ^ a[j]) * kJournalChecksumFactor;
            sb = (sb ^ b[j]) * kJournalChecksumFactor;
            sc = (sc ^ c[j]) * kJournalChecksumFactor;
            sd = (sd ^ d[j]) * kJournalChecksumFactor;
        }
        uint32_t sum[4] = {sa, sb, sc, sd};
        for (size_t k = 0; k < 4; ++k) {
            const uint8_t* bytes = entry[k] + kJournalEntryHeaderSize;
            for (uint32_t j = common; j < length[k]; ++j)
                sum[k] = (sum[k] ^ bytes[j]) * kJournalChecksumFactor;
            StoreU32(entry[k] + kJournalEntryChecksumAt, sum[k]);
        }
    }
    for (; i < entries.size(); ++i) {
        uint8_t* entry = pending + entries[i];
        StoreU32(entry + kJournalEntryChecksumAt,
                 JournalChecksum(entry + kJournalEntryHeaderSize,
                                 LoadU32(entry + kJournalEntryLengthAt)));
    }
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

} // namespace

JournalWriter::~JournalWriter()
{
    Leave();
}

void JournalWriter::SetPaths(const fs::path& dataPath, const fs::path& keyPath)
{
    const fs::path path = JournalPathFor(dataPath);
    if (m_fd >= 0 && path != m_path) {
        // The database moved while a journal was running: it moves along, so that no journal
        // is left beside a name that a new database may take.
        std::error_code ignored;
        if (m_published)
            fs::rename(m_path, path, ignored);
        else
            fs::rename(JournalTemporaryPathFor(m_path), JournalTemporaryPathFor(path), ignored);
    }
    m_dataPath = dataPath;
    m_keyPath = keyPath;
    m_path = path;
}

void JournalWriter::Begin()
{
    if (m_fd >= 0)
        return;
    m_lengths[0] = JournalFileLength(m_dataPath);
    m_lengths[1] = JournalFileLength(m_keyPath);
    const fs::path temporary = JournalTemporaryPathFor(m_path);
    // Left by a process that died before its journal was put in place: it guarded nothing.
    RemoveJournalFile(temporary);
    if (FileChangeWatcher* watcher = GetFileChangeWatcher())
        watcher->OnSetLength(temporary, 0);
    const int fd =
        ::open(temporary.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0)
        CFileException::ThrowOsError(errno, temporary);
    uint8_t header[kJournalHeaderSize] = {};
    StoreU32(header, kJournalMagic);
    StoreU32(header + kJournalVersionAt, kJournalVersion);
    StoreU64(header + kJournalDataLengthAt, m_lengths[0]);
    StoreU64(header + kJournalKeyLengthAt, m_lengths[1]);
    StoreU32(header + kJournalLengthsChecksumAt,
             JournalChecksum(header, kJournalLengthsChecksumAt));
    try {
        WriteFullyAt(fd, 0, header, sizeof header, temporary);
    } catch (...) {
        ::close(fd);
        RemoveJournalFile(temporary);
        throw;
    }
    m_fd = fd;
    m_end = kJournalHeaderSize;
    m_published = false;
    m_unsynced = true; // the header waits for its sync
    m_saved.clear();
}

void JournalWriter::Start()
{
    Begin();
    Sync();
}

void JournalWriter::Publish()
{
    const fs::path temporary = JournalTemporaryPathFor(m_path);
    uint8_t committed[12];
    StoreU64(committed, m_end);
    {
        uint8_t header[kJournalHeaderSize];
        if (::pread(m_fd, header, kJournalCommittedAt, 0) !=
            static_cast<ssize_t>(kJournalCommittedAt))
            CFileException::ThrowOsError(errno ? errno : EIO, temporary);
        std::memcpy(header + kJournalCommittedAt, committed, 8);
        StoreU32(committed + 8, JournalChecksum(header, kJournalCommittedChecksumAt));
    }
    if (!m_published) {
        // One sync covers the header and the entries; only then does the journal appear.
        WriteFullyAt(m_fd, kJournalCommittedAt, committed, sizeof committed, temporary);
        DataSync(m_fd, temporary);
        CFile::Rename(temporary, m_path);
        m_published = true;
        SyncFolderOf(m_path, true);
        return;
    }
    // The entries first, then the length that covers them: a journal never claims entries
    // that a power loss could still take away.
    DataSync(m_fd, m_path);
    WriteFullyAt(m_fd, kJournalCommittedAt, committed, sizeof committed, m_path);
    DataSync(m_fd, m_path);
}

void JournalWriter::BeforeWrite(unsigned index, CFile& file, uint64_t offset, uint32_t count)
{
    Save(index, file, offset, count);
    Sync();
}

void JournalWriter::Sync()
{
    if (!m_unsynced || m_fd < 0)
        return;
    WritePending();
    Publish();
    m_unsynced = false;
}

void JournalWriter::Save(unsigned index, CFile& file, uint64_t offset, uint32_t count)
{
    if (m_path.empty() || index > 1)
        return;
    Begin();
    const uint64_t length = m_lengths[index];
    const uint64_t place = SavedPlace(index, offset);
    if (length == kJournalNoFile || offset >= length || m_saved.count(place))
        return; // bytes past the checkpoint's end go when the file is cut back
    const uint32_t saved = static_cast<uint32_t>(std::min<uint64_t>(count, length - offset));
    const size_t at = m_pending.size();
    m_pending.resize(at + kJournalEntryHeaderSize + saved);
    uint8_t* entry = m_pending.data() + at;
    try {
        if (ReadAt(file, offset, entry + kJournalEntryHeaderSize, saved) != saved)
            CFileException::Throw(CFileException::endOfFile, 0, file.GetFilePath());
        // The checksum is stored when the entry is written, with the others of its batch.
        m_pendingEntries.push_back(at);
    } catch (...) {
        // A half-made entry would end the journal's readable part for every entry after it.
        m_pending.resize(at);
        throw;
    }
    StoreU32(entry, kJournalEntryMagic);
    StoreU32(entry + kJournalEntryFileAt, index);
    StoreU64(entry + kJournalEntryOffsetAt, offset);
    StoreU32(entry + kJournalEntryLengthAt, saved);
    m_saved.insert(place);
    m_pendingPlaces.push_back(place);
    m_unsynced = true;
    if (m_pending.size() >= m_pendingLimit)
        WritePending();
}

void JournalWriter::WritePending()
{
    if (m_pending.empty())
        return;
    StoreEntryChecksums(m_pending.data(), m_pendingEntries);
    try {
        WriteFullyAt(m_fd, m_end, m_pending.data(), m_pending.size(),
                     m_published ? m_path : JournalTemporaryPathFor(m_path));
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

void JournalWriter::DropPending()
{
    m_pending.clear();
    m_pendingPlaces.clear();
    m_pendingEntries.clear();
}

void JournalWriter::Checkpoint()
{
    if (m_fd < 0)
        return;
    if (m_published) {
        SyncPath(m_dataPath);
        SyncPath(m_keyPath);
    }
    ::close(m_fd);
    m_fd = -1;
    RemoveJournalFile(m_published ? m_path : JournalTemporaryPathFor(m_path));
    m_published = false;
    m_saved.clear();
    DropPending();
    m_unsynced = false;
}

void JournalWriter::Leave()
{
    if (m_fd >= 0) {
        ::close(m_fd);
        if (!m_published)
            RemoveJournalFile(JournalTemporaryPathFor(m_path)); // it guarded no write
    }
    m_fd = -1;
    m_published = false;
    m_saved.clear();
    DropPending();
    m_unsynced = false;
}

} // namespace qx
