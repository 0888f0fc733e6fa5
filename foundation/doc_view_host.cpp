#include "foundation/doc_view_host.h"

#include "foundation/messages/error_reports.h"
#include "foundation/messages/messages.h"
#include "foundation/messages/open_failure.h"
#include "platform/prompt.h"

namespace qx {

void StandardDocViewHost::ShowMessage(unsigned messageId, const std::string& arg1,
                                      const std::string& arg2)
{
    // The layer below hands its arguments over as display text (UTF-8).
    MessageBoxById(messageId, {TextArg(arg1), TextArg(arg2)}, MB_OK | MB_ICONERROR, messageId);
}

void StandardDocViewHost::ReportSaveLoadException(const std::filesystem::path& path,
                                                  std::exception* error, bool saving,
                                                  unsigned defaultId)
{
    // Our reports take the framework's exceptions; anything else gets the default message.
    // A file held by another writer (the advisory lock of a share mode) says so.
    if (auto* file = dynamic_cast<CFileException*>(error);
        file && (file->m_cause == CFileException::sharingViolation ||
                 file->m_cause == CFileException::lockViolation)) {
        MessageBoxById(framework_msg::kFileSharing, {FileNameArg(GetFileTitle(path))},
                       MB_OK | MB_ICONERROR, framework_msg::kFileSharing);
        return;
    }
    // A file whose contents did not read: say whether it is damaged, newer or not ours.
    if (!saving && dynamic_cast<CArchiveException*>(error)) {
        const OpenFailure reason = DiagnoseOpenFailure(path);
        if (reason == OpenFailure::newerVersion || reason == OpenFailure::damaged ||
            reason == OpenFailure::empty) {
            const unsigned id = OpenFailureMessageId(reason);
            DoMessageBox(OpenFailureMessage(reason, path), MB_OK | MB_ICONERROR, id);
            return;
        }
    }
    ReportFileException(path, dynamic_cast<CException*>(error), saving, defaultId);
}

int StandardDocViewHost::AskSaveChanges(const std::string& name)
{
    return MessageBoxById(framework_msg::kAskToSave, {TextArg(name)},
                          MB_YESNOCANCEL | MB_ICONEXCLAMATION, framework_msg::kAskToSave);
}

} // namespace qx
