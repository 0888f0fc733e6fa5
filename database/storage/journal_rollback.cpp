#include "database/storage/journal_rollback.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <string>
#include <string_view>
#include <vector>

#include "database/storage/journal_files.h"
#include "database/storage/journal_format.h"
#include "platform/exceptions.h"
#include "platform/file.h"
#include "platform/file_bytes.h"

namespace qx {

namespace fs = std::filesystem;

namespace {

// A copy of a damaged journal's bytes aside (an equal copy made before is reused); its path,
// empty when none could be made.
fs::path KeepDamagedCopy(const fs::path& dataPath, const std::vector<uint8_t>& bytes)
{
    // One copy of each journal is enough: a second refused open finds it among the copies.
    fs::path base = JournalPathFor(dataPath);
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
    if (!fs::copy_file(JournalPathFor(dataPath), path, ec))
        return {};
    return path;
}

// RollBackJournal with the data file open (dataFd) and locked.
RollbackOutcome RollBackLocked(int dataFd, const fs::path& dataPath, const fs::path& keyPath)
{
    const fs::path path = JournalPathFor(dataPath);
    fs::path oldKey = keyPath;
    oldKey.replace_extension(".old");
    std::error_code ec;
    // A journal that never stood under its name guarded no write.
    RemoveJournalFile(JournalTemporaryPathFor(path));
    if (!CFile::GetStatus(path)) {
        // A rebuild finished its flushes (the checkpoint) but not the removal of ".old".
        fs::remove(oldKey, ec);
        return {};
    }
    std::vector<uint8_t> bytes = ReadJournal(dataPath);
    struct stat dataStat {};
    const uint64_t dataLength =
        ::fstat(dataFd, &dataStat) == 0 ? static_cast<uint64_t>(dataStat.st_size) : kJournalNoFile;
    // A key-file rebuild was under way: its previous key file is the one the journal knows.
    const bool rebuilding = fs::exists(oldKey, ec);
    const uint64_t keyLength = JournalFileLength(rebuilding ? oldKey : keyPath);
    const JournalImage image = ParseJournal(std::move(bytes), dataLength, keyLength);
    if (image.damage != JournalDamage::noDamage) {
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
    if (image.lengths[1] == kJournalNoFile) {
        fs::remove(keyPath, ec); // made after the checkpoint
    } else if (keyLength != kJournalNoFile) {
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
    SyncFolderOf(path, false); // the removal too, before anything is written again
    RollbackOutcome outcome;
    outcome.kind = RollbackOutcome::applied;
    return outcome;
}

} // namespace

RollbackOutcome RollBackJournal(const fs::path& dataPath, const fs::path& keyPath)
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

bool IsJournalPending(const fs::path& dataPath)
{
    if (!CFile::GetStatus(JournalPathFor(dataPath)))
        return false;
    const int dataFd = ::open(dataPath.c_str(), O_RDONLY | O_CLOEXEC);
    if (dataFd < 0)
        return false;
    // A writer holds its lock while its journal runs; that journal is no dead process's.
    const bool ours = ::flock(dataFd, LOCK_SH | LOCK_NB) == 0;
    ::close(dataFd);
    return ours;
}

bool CopyCheckpointDataFile(const fs::path& dataPath, const fs::path& keyPath,
                            const fs::path& copyPath)
{
    std::vector<uint8_t> bytes = ReadJournal(dataPath);
    if (bytes.empty())
        return false;
    fs::path oldKey = keyPath;
    oldKey.replace_extension(".old");
    const JournalImage image =
        ParseJournal(std::move(bytes), JournalFileLength(dataPath),
                     JournalFileLength(CFile::GetStatus(oldKey) ? oldKey : keyPath));
    if (image.empty || image.damage == JournalDamage::badHeader)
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

} // namespace qx
