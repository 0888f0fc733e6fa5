/*
 * Owns one temporary log file at a time: Create first deletes the earlier one, and the destructor
 * deletes the last. Append seeks to the end before writing, so readers may move the position of
 * the file they get from GetFile.
 */
#include "exchange/internet_search/search_log_file.h"

#include <algorithm>
#include <system_error>

#include "foundation/files/file_services.h"
#include "platform/prompt.h"

namespace qx {

SearchLogFile::~SearchLogFile()
{
    Delete();
}

void SearchLogFile::Delete()
{
    if (!IsOpen())
        return;
    // Taken before the close, after which the file may no longer report its path.
    const auto path = m_file.GetFilePath();
    m_file.Abort(); // closes without raising
    std::error_code ignored;
    std::filesystem::remove(path, ignored);
}

bool SearchLogFile::Create()
{
    Delete();
    std::filesystem::path path;
    try {
        path = MakeTempFileName();
    } catch (const CFileException& e) {
        tell(e.GetErrorMessage(), MB_ICONEXCLAMATION);
        return false;
    }
    CFileException error;
    if (!m_file.Open(path, CFile::modeCreate | CFile::modeReadWrite | CFile::shareExclusive,
                     &error)) {
        // Making the temporary name may already have created the file, so it is removed here.
        std::error_code ignored;
        std::filesystem::remove(path, ignored);
        tell(error.GetErrorMessage(), MB_ICONEXCLAMATION);
        return false;
    }
    return true;
}

void SearchLogFile::Truncate()
{
    if (IsOpen())
        m_file.SetLength(0);
}

void SearchLogFile::Append(const void* bytes, std::size_t length)
{
    if (!IsOpen())
        return;
    m_file.SeekToEnd();
    const auto* p = static_cast<const unsigned char*>(bytes);
    while (length > 0) {
        // Write takes an unsigned length, so larger blocks are split: 5 GiB goes out as five
        // pieces of 2^30 bytes.
        const auto piece = static_cast<unsigned>(std::min<std::size_t>(length, 1u << 30));
        m_file.Write(p, piece);
        p += piece;
        length -= piece;
    }
}

CFile& SearchLogFile::GetFile()
{
    if (IsOpen())
        m_file.Flush();
    return m_file;
}

} // namespace qx
