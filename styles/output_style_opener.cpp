/*
 * Turns a path into a held style document through whichever opener sits in the shared slot, then
 * narrows the result to the style class. The raw pointer handed back carries no ownership, so a
 * caller keeps the hold for as long as it uses the style.
 */
#include "styles/output_style_opener.h"

#include "foundation/messages/error_reports.h"
#include "styles/output_style_doc.h"

namespace qx {
DocumentRef ReadOutputStyleAlone(const std::string& path)
{
    auto* doc = new COutputStyleDoc;
    // Held before the file is opened, so the early return on failure lets go of the document too.
    DocumentRef held(doc);
    if (!doc->OpenFile(path, kOpenReadOnly))
        return {};
    return held;
}

ServiceSlot<OutputStyleOpener>& OutputStyleOpenerSlot()
{
    static ServiceSlot<OutputStyleOpener> slot("openOutputStyle");
    return slot;
}

DocumentRef OpenOutputStyleToFormat(const std::string& path, COutputStyleDoc*& style)
{
    style = nullptr;
    if (path.empty())
        return {};
    const OutputStyleOpener& open = OutputStyleOpenerSlot().Get();
    try {
        DocumentRef held = open(path);
        style = dynamic_cast<COutputStyleDoc*>(held.Get());
        // The cast gives null both for an empty hold and for a document of another class, so both
        // end as an empty hold.
        return style ? held : DocumentRef();
    } catch (const std::exception& e) {
        ReportException(e);
        style = nullptr;
        return {};
    }
}

} // namespace qx
