/*
 * Ties a file to a stored path and a header that is written and read at set points of its life.
 * OpenFile records its flags, from which Close and FlushHeader later decide whether to write the
 * header back. Create leaves the new file closed, so it must be opened before further use.
 */
#include "platform/q_file.h"

#include <algorithm>
#include <memory>
#include <new>

namespace qx {

QX_IMPLEMENT_DYNAMIC(CQFile, CFile)

void CQFile::Close()
{
    if (!IsOpen())
        return;
    // The header needs the handle still open, so it is written before the base class closes the
    // file.
    if (IsWritable())
        WriteHeader();
    CFile::Close();
    OnClosed();
}

void CQFile::Abort()
{
    if (m_hFile != hFileNull)
        CFile::Abort();
    // Runs even when no file was open; unlike Close, this path writes no header itself.
    OnAborted();
}

void CQFile::Create()
{
    if (Exists())
        Delete();
    CFileException error;
    if (!CFile::Open(m_path, modeCreate | modeReadWrite | shareExclusive, &error))
        CFileException::Throw(error.m_cause, error.m_lOsError, m_path);
    InitHeader();
    WriteHeader();
    OnClosed();
    CFile::Close();
}

void CQFile::Delete()
{
    Close();
    CFile::Remove(m_path);
}

void CQFile::CopyTo(const std::filesystem::path& destination)
{
    CFile target;
    CFileException error;
    if (!target.Open(destination, modeCreate | modeReadWrite | shareExclusive, &error))
        CFileException::Throw(error.m_cause, error.m_lOsError, destination);
    // Reads through this object's own handle, so the file must be open, and its position is moved
    // by the copy.
    SeekToBegin();
    target.SetLength(0);

    const uint64_t length = GetLength();
    if (length == 0) {
        target.Close();
        return;
    }
    // Halve the buffer while memory is short rather than fail the copy.
    unsigned size = static_cast<unsigned>(std::min<uint64_t>(length, kCopyBufferSize));
    std::unique_ptr<char[]> buffer;
    // For a length of 10 the tries are 10, 5, 2 and 1 bytes; at 0 the loop ends with no buffer.
    while (size > 0 && !(buffer.reset(new (std::nothrow) char[size]), buffer))
        size /= 2;
    if (!buffer)
        CMemoryException::Throw();

    uint64_t remaining = length;
    while (remaining > 0) {
        const unsigned wanted = static_cast<unsigned>(std::min<uint64_t>(remaining, size));
        const unsigned got = Read(buffer.get(), wanted);
        if (got != wanted)
            CFileException::Throw(CFileException::endOfFile, 0, m_path);
        target.Write(buffer.get(), got);
        remaining -= got;
    }
    target.Flush();
    target.Close();
}

void CQFile::RenameAndSetPath(const std::filesystem::path& newPath)
{
    CFile::Rename(m_path, newPath);
    // Changed after the rename, so an exception there leaves the old path in place.
    m_path = newPath;
}

void CQFile::Rename(const std::filesystem::path& newPath)
{
    CFile::Rename(m_path, newPath);
}

bool CQFile::OpenFile(unsigned flags, CFileException* error)
{
    if (!CFile::Open(m_path, flags, error))
        return false;
    m_openFlags = flags;
    // A newly created file gets its header first, so that ReadHeader below has one to read.
    if (flags & modeCreate) {
        InitHeader();
        WriteHeader();
    }
    ReadHeader();
    return true;
}

void CQFile::FlushHeader()
{
    if (IsOpen() && IsWritable()) {
        WriteHeader();
        CFile::Flush();
    }
}

bool CQFile::IsWritable() const
{
    // Also true while no file is open, which is why FlushHeader tests IsOpen as well.
    return !(IsOpen() && !(m_openFlags & modeReadWrite));
}

bool CQFile::Exists() const
{
    return !m_path.empty() && CFile::GetStatus(m_path);
}

} // namespace qx
