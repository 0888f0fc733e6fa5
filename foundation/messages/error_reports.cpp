/*
 * Turns exceptions into message boxes. A file report works in a fixed order: a user exception ends
 * it, text carried by the exception comes next, and an id chosen from the cause comes last.
 * ChooseIoMessageId settles its own causes first and hands the rest to ChooseFileMessageId. Kinds
 * are told apart by dynamic_cast on a pointer, so a null exception matches none and ends at the
 * default id.
 */
#include "foundation/messages/error_reports.h"

#include "foundation/messages/messages.h"
#include "foundation/text/text_edge.h"
#include "platform/framework_messages.h"
#include "platform/prompt.h"
#include "resources/strings_foundation.h"

namespace qx {

std::string OwnMessageText(const CException* e)
{
    const auto* own = dynamic_cast<const CFileMessageException*>(e);
    return own ? own->GetErrorMessage() : std::string();
}

unsigned ChooseFileMessageId(const CException* e, bool saving, unsigned defaultId)
{
    if (const auto* archive = dynamic_cast<const CArchiveException*>(e)) {
        switch (archive->m_cause) {
        case CArchiveException::endOfFile:
        case CArchiveException::badIndex:
        case CArchiveException::badClass:
        case CArchiveException::badSchema:
            return framework_msg::kFailedInvalidFormat;
        default:
            return defaultId;
        }
    }
    if (const auto* file = dynamic_cast<const CFileException*>(e)) {
        switch (file->m_cause) {
        case CFileException::fileNotFound:
        case CFileException::badPath:
            return framework_msg::kFailedInvalidPath;
        case CFileException::diskFull:
            return framework_msg::kFailedDiskFull;
        case CFileException::accessDenied:
            return saving ? framework_msg::kFailedAccessWrite : framework_msg::kFailedAccessRead;
        case CFileException::tooManyOpenFiles:
            return IDS_TOO_MANY_OPEN_FILES;
        default:
            return defaultId;
        }
    }
    return defaultId;
}

unsigned ChooseIoMessageId(const CException* e, bool saving, unsigned defaultId)
{
    if (const auto* file = dynamic_cast<const CFileException*>(e)) {
        switch (file->m_cause) {
        case CFileException::genericException:
        case CFileException::invalidFile:
        case CFileException::directoryFull:
        case CFileException::badSeek:
        case CFileException::hardIO:
            return saving ? framework_msg::kFailedIoErrorWrite : framework_msg::kFailedIoErrorRead;
        default:
            break;
        }
    }
    // Reached by non-file exceptions and by causes not listed above: a full disk, for example,
    // leaves the switch and still gets the disk-full message here.
    return ChooseFileMessageId(e, saving, defaultId);
}

std::filesystem::path GetFileTitle(const std::filesystem::path& path)
{
    return path.filename();
}

void ReportFileException(const std::filesystem::path& path, CException* e, bool saving,
                         unsigned defaultId)
{
    try {
        if (dynamic_cast<CUserException*>(e))
            return;
        // The name is written into the caller's exception object, so whoever reads it after this
        // report sees the path too; a name already set is kept.
        if (auto* file = dynamic_cast<CFileException*>(e); file && file->m_strFileName.empty())
            file->m_strFileName = path;
        if (const std::string text = OwnMessageText(e); !text.empty()) {
            // Carried text has no id of its own, so the caller's default id serves as the help
            // context.
            DoMessageBox(ValidUtf8(text), MB_OK | MB_ICONEXCLAMATION, defaultId);
            return;
        }
        const unsigned id = ChooseFileMessageId(e, saving, defaultId);
        MessageBoxById(id, {FileNameArg(GetFileTitle(path))}, MB_OK | MB_ICONEXCLAMATION, id);
    } catch (...) {
        // A report must never end the command a second time.
    }
}

void ReportException(const std::exception& e)
{
    try {
        // Must come before the text is read: a user exception is also a CException, and would
        // otherwise be asked for a message and could be shown twice.
        if (dynamic_cast<const CUserException*>(&e))
            return;
        const auto* own = dynamic_cast<const CException*>(&e);
        const std::string text = own ? own->GetErrorMessage() : std::string(e.what());
        if (!text.empty())
            DoMessageBox(ValidUtf8(text), MB_OK, 0);
    } catch (...) {
    }
}

} // namespace qx
