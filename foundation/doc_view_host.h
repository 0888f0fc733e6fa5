// The document/view layer's host over the program's own services: messages from the string
// table through the prompt service, load and save reports chosen by the exception's cause, and
// the Yes/No/Cancel question before closing a modified document. WxDocViewHost
// (doc_view_host_ui.h) adds the wait cursor, the file dialog and the main window.
#pragma once

#include "platform/docview/doc_host.h"

namespace qx {

class StandardDocViewHost : public DocViewHost {
public:
    // The string table's entry, %1 and %2 replaced, in an OK box with the error icon.
    void ShowMessage(unsigned messageId, const std::string& arg1, const std::string& arg2) override;
    // ReportFileException: nothing for the user exception; the message chosen by cause; a
    // sharing or lock violation (a file another writer holds) gets the sharing message.
    void ReportSaveLoadException(const std::filesystem::path& path, std::exception* error,
                                 bool saving, unsigned defaultId) override;
    int AskSaveChanges(const std::string& name) override;
};

} // namespace qx
