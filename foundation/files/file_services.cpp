/*
 * Asks the system for free space, makes temporary names, runs an object's Serialize through an
 * archive and reads single bytes through a window. Both name makers work in the process's
 * temporary folder, but only the mkstemp one leaves a file there. The free space query reports
 * failure by its return value, while the temporary file and the byte reader throw.
 */
#include "foundation/files/file_services.h"

#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <string>
#include <system_error>
#include <vector>

#include "foundation/files/temp_folder.h"
#include "platform/archive.h"

namespace qx {

uint64_t GetFreeDiskSpace(const std::filesystem::path& path)
{
    std::filesystem::path probe = path.empty() ? std::filesystem::path(".") : path;
    struct statvfs info {};
    // Climbs while the path is missing: for /a/b/new with only /a present, the third try answers.
    // A parent equal to the path itself means that nothing is left to climb to.
    while (statvfs(probe.c_str(), &info) != 0) {
        if (errno != ENOENT)
            return kFreeSpaceUnknown;
        std::filesystem::path parent = probe.parent_path();
        if (parent.empty())
            parent = ".";
        if (parent == probe)
            return kFreeSpaceUnknown;
        probe = parent;
    }
    const uint64_t blocks = info.f_bavail;
    const uint64_t size = info.f_frsize ? info.f_frsize : info.f_bsize;
    // Dividing first tests for overflow without causing one.
    if (size != 0 && blocks > kFreeSpaceUnknown / size)
        return kFreeSpaceUnknown;
    return blocks * size;
}

std::filesystem::path MakeTempFileName()
{
    const std::filesystem::path folder = GetProcessTempFolder();
    std::string pattern = (folder / "qxXXXXXX").native();
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    const int fd = mkstemp(name.data()); // O_EXCL, mode 0600
    if (fd < 0)
        CFileException::ThrowOsError(errno, folder);
    fchmod(fd, S_IRUSR | S_IWUSR);
    close(fd);
    return std::filesystem::path(name.data());
}

std::filesystem::path MakeTempFilePath()
{
    static std::atomic<unsigned> counter{0};
    const std::filesystem::path folder = GetProcessTempFolder();
    // Unique within the process's own folder; the exclusive create catches anything else.
    return folder / ("qx" + std::to_string(++counter));
}

void SerializeToFile(CObject& object, CFile& file, bool load, unsigned bufferSize)
{
    file.SeekToBegin();
    {
        CArchive ar(&file, load ? CArchive::load : CArchive::store, bufferSize);
        try {
            object.Serialize(ar);
        } catch (...) {
            // Abort comes before the archive is destroyed, so that no half-stored buffer reaches
            // the file. The rewind at the end is skipped on this path.
            ar.Abort();
            throw;
        }
        ar.Close();
    }
    file.SeekToBegin();
}

uint8_t FileByteReader::GetAt(uint64_t offset)
{
    if (offset < m_start || offset - m_start >= m_valid) {
        // Emptied first, so that a throwing Seek or Read leaves no stale bytes to serve. Once
        // GetAt(5000) has filled the window, offsets up to 6023 come from it, while 4999 or 6024
        // refills it.
        m_valid = 0;
        m_start = offset;
        m_file.Seek(static_cast<int64_t>(offset), CFile::begin);
        m_valid = m_file.Read(m_window, kWindowSize);
        if (m_valid == 0)
            CFileException::Throw(CFileException::endOfFile, 0, m_file.GetFilePath());
    }
    return m_window[offset - m_start];
}

} // namespace qx
