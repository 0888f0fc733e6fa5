#include "styles/output_style_opener.h"

#include "foundation/messages/error_reports.h"
#include "styles/output_style_doc.h"

namespace qx {
namespace {

OutputStyleOpener& Opener()
{
    static OutputStyleOpener opener;
    return opener;
}

} // namespace

void SetOutputStyleOpener(OutputStyleOpener opener)
{
    Opener() = std::move(opener);
}

DocumentRef OpenOutputStyleToFormat(const std::string& path, COutputStyleDoc*& style)
{
    style = nullptr;
    if (path.empty())
        return {};
    try {
        DocumentRef held;
        if (Opener()) {
            held = Opener()(path);
        } else {
            auto* doc = new COutputStyleDoc;
            held = DocumentRef(doc);
            if (!doc->OpenFile(path, kOpenReadOnly))
                return {};
        }
        style = dynamic_cast<COutputStyleDoc*>(held.Get());
        return style ? held : DocumentRef();
    } catch (const std::exception& e) {
        ReportException(e);
        style = nullptr;
        return {};
    }
}

} // namespace qx
