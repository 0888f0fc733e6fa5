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

DocumentRef ReadOutputStyleAlone(const std::string& path)
{
    auto* doc = new COutputStyleDoc;
    DocumentRef held(doc);
    if (!doc->OpenFile(path, kOpenReadOnly))
        return {};
    return held;
}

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
        DocumentRef held = Opener() ? Opener()(path) : ReadOutputStyleAlone(path);
        style = dynamic_cast<COutputStyleDoc*>(held.Get());
        return style ? held : DocumentRef();
    } catch (const std::exception& e) {
        ReportException(e);
        style = nullptr;
        return {};
    }
}

} // namespace qx
