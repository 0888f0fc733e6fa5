#include "app/database_window/formatting_style.h"

#include "app/quillex_app.h"
#include "foundation/messages/error_reports.h"
#include "styles/output_style_doc.h"

namespace qx {

DocumentRef OpenFormattingStyle(const std::string& path, COutputStyleDoc*& style)
{
    style = nullptr;
    if (path.empty())
        return DocumentRef();
    try {
        if (CQuillexApp* app = CQuillexApp::Get()) {
            style = dynamic_cast<COutputStyleDoc*>(
                app->OpenOutputStyle(path, kOpenNoWindow | kOpenReadOnly));
            return style ? DocumentRef(style) : DocumentRef();
        }
        // Without the program's templates (tools, tests): the file alone.
        auto* doc = new COutputStyleDoc;
        DocumentRef held(doc);
        if (!doc->OpenFile(path, kOpenReadOnly))
            return DocumentRef();
        style = doc;
        return held;
    } catch (const std::exception& e) {
        ReportException(e);
        style = nullptr;
        return DocumentRef();
    }
}

} // namespace qx
