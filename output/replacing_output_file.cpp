/*
 * Writes a document into a hidden temporary file and renames it over the destination on Close. The
 * inherited file handle belongs to the temporary file, while the lock member only keeps an
 * existing destination busy. The commit flag decides whether Abort and the destructor still have
 * anything to discard.
 */
#include "output/replacing_output_file.h"

#include <cerrno>
#include <cstdio>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

namespace qx {

ReplacingOutputFile::ReplacingOutputFile(const std::filesystem::path& destination)
{
    SetFilePath(destination);
    if (CFile::GetStatus(destination)) {
        CFileException error;
        if (!m_destinationLock.Open(destination, modeReadWrite | shareExclusive, &error)) {
            throw error;
        }
    }
    std::filesystem::path folder = destination.parent_path();
    // A bare name such as out.rtf has no parent folder; the pattern then becomes
    // ./.out.rtf.qxXXXXXX.
    if (folder.empty())
        folder = ".";
    std::string pattern = (folder / ("." + destination.filename().string() + ".qxXXXXXX")).string();
    // mkstemp replaces the X characters in place, so pattern holds the real file name afterwards.
    const int fd = ::mkstemp(pattern.data());
    if (fd < 0)
        CFileException::ThrowOsError(errno, destination);
    m_temporary = pattern;
    m_hFile = fd;
    // mkstemp makes the file 0600; an exported document gets the usual mode of new files.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ::fchmod(fd, 0666 & ~mask);
}

ReplacingOutputFile::~ReplacingOutputFile()
{
    if (!m_committed)
        Discard();
}

void ReplacingOutputFile::Close()
{
    if (m_committed)
        return;
    if (m_hFile == hFileNull)
        CFileException::Throw(CFileException::genericException, EBADF, GetFilePath());
    try {
        Flush();
        CFile::Close();
    } catch (...) {
        Discard();
        throw;
    }
    if (std::rename(m_temporary.c_str(), GetFilePath().c_str()) != 0) {
        // Saved before Discard, whose unlink can overwrite errno.
        const int error = errno;
        Discard();
        CFileException::ThrowOsError(error, GetFilePath());
    }
    m_committed = true;
    m_destinationLock.Abort();
}

void ReplacingOutputFile::Abort()
{
    if (!m_committed)
        Discard();
}

void ReplacingOutputFile::Discard() noexcept
{
    CFile::Abort();
    if (!m_temporary.empty()) {
        ::unlink(m_temporary.c_str());
        // With the name emptied, a repeated Discard skips the unlink.
        m_temporary.clear();
    }
    m_destinationLock.Abort();
}

} // namespace qx
