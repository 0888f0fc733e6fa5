#include "foundation/doc_view_host.h"

#include "foundation/messages/error_reports.h"
#include "foundation/messages/messages.h"
#include "platform/prompt.h"

namespace qx {

void StandardDocViewHost::ShowMessage(unsigned messageId, const std::string& arg1,
                                      const std::string& arg2)
{
    tell(FormatString(LoadResourceString(messageId), {arg1, arg2}), MB_ICONERROR, messageId);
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
        ShowMessage(framework_msg::kFileSharing, GetFileTitle(path), {});
        return;
    }
    ReportFileException(path, dynamic_cast<CException*>(error), saving, defaultId);
}

int StandardDocViewHost::AskSaveChanges(const std::string& name)
{
    return ask(FormatString(LoadResourceString(framework_msg::kAskToSave), {name}),
               MB_YESNOCANCEL | MB_ICONEXCLAMATION, framework_msg::kAskToSave);
}

} // namespace qx
