/*
 * Puts a text into a fresh temporary file and deletes that file with the object, so the object
 * must outlive whatever reads the path.
 */
#include "exchange/import/temporary_import_file.h"

#include <fstream>

#include "foundation/files/file_services.h"
#include "foundation/messages/error_reports.h"
#include "platform/prompt.h"

namespace qx {

TemporaryImportFile::~TemporaryImportFile()
{
    // The path stays set when a write fails, so a partial file goes too; the error_code form keeps
    // a failed removal from throwing here.
    if (!m_path.empty()) {
        std::error_code ignored;
        std::filesystem::remove(m_path, ignored);
    }
}

bool TemporaryImportFile::Write(const std::string& text)
{
    try {
        m_path = MakeTempFileName();
    } catch (const std::exception& e) {
        ReportException(e);
        return false;
    }
    std::ofstream out(m_path, std::ios::binary | std::ios::trunc);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    // Closing flushes the buffer, so a full disk shows in the stream state tested next.
    out.close();
    if (!out) {
        DoMessageBox("The edited text could not be written to a temporary file for the import.",
                     MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    return true;
}

} // namespace qx
