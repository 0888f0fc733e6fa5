/*
 * Sets up and discards a scratch paged file: creation opens a fresh path exclusively, and removal
 * aborts the file if it is open, then deletes it from disk.
 */
#include "database/storage/temporary_paged_file.h"

#include <filesystem>
#include <system_error>

#include "foundation/files/file_services.h"
#include "platform/exceptions.h"

namespace qx {

void CreateTemporaryPagedFile(BTPagedFile& file)
{
    file.SetPath(MakeTempFilePath());
    try {
        CFileException error;
        if (!file.OpenFile(CFile::modeCreateNew | CFile::modeReadWrite | CFile::shareExclusive,
                           &error))
            CFileException::Throw(error.m_cause, error.m_lOsError, file.GetPath());
    } catch (...) {
        // The removal's own error is dropped, so the caller gets the exception that stopped the
        // open.
        std::error_code ignored;
        std::filesystem::remove(file.GetPath(), ignored);
        throw;
    }
}

void RemoveTemporaryPagedFile(BTPagedFile& file) noexcept
{
    try {
        if (file.IsOpen())
            file.Abort();
    } catch (...) {
        // A destructor cannot report; the file is removed all the same.
    }
    std::error_code ignored;
    std::filesystem::remove(file.GetPath(), ignored);
}

} // namespace qx
