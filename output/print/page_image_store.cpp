/*
 * Keeps page images end to end in a temporary file that is already unlinked. m_offsets holds where
 * each page starts and m_end where the last one stops, so a page's length is the distance to the
 * next start or to m_end. Append and RewriteLast write the bytes first and update these numbers
 * afterwards. The open descriptor keeps the file alive until the destructor closes it.
 */
#include "output/print/page_image_store.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/exceptions.h"

namespace qx {

TempFilePageImageStore::TempFilePageImageStore()
{
    std::error_code ec;
    std::filesystem::path folder = std::filesystem::temp_directory_path(ec);
    if (ec)
        folder = "/tmp";
    std::string pattern = (folder / "qxXXXXXX").native();
    // mkstemp creates the file with O_EXCL and mode 0600.
    m_fd = ::mkstemp(pattern.data());
    if (m_fd < 0)
        CFileException::ThrowOsError(errno, pattern);
    ::fchmod(m_fd, S_IRUSR | S_IWUSR);
    // mkstemp has replaced the X's in pattern with the real name, kept here for later error
    // reports.
    m_path = pattern;
    // Nobody needs the name: without it the file goes whatever ends the run.
    ::unlink(pattern.c_str());
}

TempFilePageImageStore::~TempFilePageImageStore()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

void TempFilePageImageStore::WriteAt(std::uint64_t offset, const std::vector<std::uint8_t>& bytes)
{
    size_t done = 0;
    // pwrite may take fewer bytes than asked, so the loop goes on from done until all are written.
    while (done < bytes.size()) {
        const ssize_t n = ::pwrite(m_fd, bytes.data() + done, bytes.size() - done,
                                   static_cast<off_t>(offset + done));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            CFileException::ThrowOsError(errno, m_path);
        }
        done += static_cast<size_t>(n);
    }
}

void TempFilePageImageStore::Append(const std::vector<std::uint8_t>& page)
{
    // Pages of 100 and 50 bytes give offsets 0 and 100 and an m_end of 150. A write that throws
    // leaves Count() as it was.
    WriteAt(m_end, page);
    m_offsets.push_back(m_end);
    m_end += page.size();
}

void TempFilePageImageStore::RewriteLast(const std::vector<std::uint8_t>& page)
{
    if (m_offsets.empty())
        return;
    const std::uint64_t offset = m_offsets.back();
    WriteAt(offset, page);
    // Rewriting a 50-byte page at offset 100 with 30 bytes sets m_end to 130; the file is cut
    // there to drop the old tail.
    m_end = offset + page.size();
    if (::ftruncate(m_fd, static_cast<off_t>(m_end)) != 0)
        CFileException::ThrowOsError(errno, m_path);
}

std::vector<std::uint8_t> TempFilePageImageStore::Read(int index)
{
    if (index < 0 || index >= Count())
        CFileException::Throw(CFileException::endOfFile, 0, m_path);
    const std::uint64_t offset = m_offsets[static_cast<size_t>(index)];
    const std::uint64_t end = static_cast<size_t>(index + 1) < m_offsets.size()
                                  ? m_offsets[static_cast<size_t>(index + 1)]
                                  : m_end;
    std::vector<std::uint8_t> bytes(static_cast<size_t>(end - offset));
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::pread(m_fd, bytes.data() + done, bytes.size() - done,
                                  static_cast<off_t>(offset + done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            CFileException::ThrowOsError(errno, m_path);
        // The file ended before the page did; without this check the loop would never finish.
        if (n == 0)
            CFileException::Throw(CFileException::endOfFile, 0, m_path);
        done += static_cast<size_t>(n);
    }
    return bytes;
}

std::unique_ptr<PageImageStore> MakeTempFilePageImageStore()
{
    return std::make_unique<TempFilePageImageStore>();
}

} // namespace qx
