#include "app/database_window/formatting_style.h"

#include "app/quillex_app.h"
#include "foundation/messages/error_reports.h"
#include "styles/output_style_doc.h"
#include "styles/output_style_opener.h"

namespace qx {

DocumentRef OpenFormattingStyle(const std::string& path, COutputStyleDoc*& style)
{
    return OpenOutputStyleToFormat(path, style);
}

void InstallOutputStyleOpener()
{
    SetOutputStyleOpener([](const std::string& path) -> DocumentRef {
        CQuillexApp* app = CQuillexApp::Get();
        if (!app) // the program has closed (tests that outlive it)
            return ReadOutputStyleAlone(path);
        // The open document when there is one (its editor's unsaved edits show), else the
        // file without a window.
        auto* style = dynamic_cast<COutputStyleDoc*>(
            app->OpenOutputStyle(path, kOpenNoWindow | kOpenReadOnly));
        return style ? DocumentRef(style) : DocumentRef();
    });
}

} // namespace qx
