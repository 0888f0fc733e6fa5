// The program's document host: StandardDocViewHost with the wait cursor, the file dialog
// (starting in the suggested name's folder, filtered by the template's extension) and the main
// window brought to the front. The recent-file list belongs to the application, which derives.
#pragma once

#include <wx/string.h>

#include "foundation/doc_view_host.h"

namespace qx {

// The file dialog filter of `tmpl` (null: none) followed by "All Files (*.*)".
wxString TemplateFileWildcard(CDocTemplate* tmpl);

class WxDocViewHost : public StandardDocViewHost {
public:
    bool PromptFileName(std::filesystem::path& name, unsigned titleId, bool open,
                        CDocTemplate* tmpl) override;
    void BeginWaitCursor() override;
    void EndWaitCursor() override;
    void ActivateMainFrame() override;
};

} // namespace qx
