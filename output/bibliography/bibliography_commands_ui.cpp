/*
 * Starts the preview, print and save commands on one shared path: load the database's bibliography
 * settings, open the output style they name, then hand both to a view or preview frame. Printing
 * and saving build a temporary print view that lives for the one call, while the preview returns a
 * frame that stays open and gets a callback for changing the settings. A failed step ends the
 * command with null or false.
 */
#include "output/bibliography/bibliography_commands_ui.h"

#include <memory>

#include "database/db_document.h"
#include "foundation/messages/error_reports.h"
#include "foundation/settings_table.h"
#include "output/bibliography/bibliography_setup_pages_ui.h"
#include "styles/db_stored_settings.h"
#include "styles/output_style_doc.h"
#include "styles/output_style_opener.h"

namespace qx {

namespace {

// The settings and their style, opened; false when the command cannot go on.
bool LoadBibliography(DBDocument& document, BibliographyLayout& layout, DocumentRef& style)
{
    if (!GetBibliographySettings(document, layout))
        return false;
    // Stays null when no style opens, and that alone decides the result. The reference goes out
    // through `style`, so the caller controls how long it is held.
    COutputStyleDoc* doc = nullptr;
    style = OpenOutputStyleToFormat(layout.outputStylePath, doc);
    return doc != nullptr;
}

// A hidden print view over the output records.
std::unique_ptr<CRecordListPrintView> MakeView(const RecordListSource& source, DocumentRef& style)
{
    if (!source.document)
        return nullptr;
    BibliographyOutput output;
    if (!LoadBibliography(*source.document, output.layout, style))
        return nullptr;
    output.document = source.document;
    output.records = GetOutputRecordSet(source, source.document->GetMarkedRecords(),
                                        settings::PreviewDisplayedRecords.Get());
    // The view gets a plain pointer here, so the caller's `style` has to outlive the view.
    output.style = static_cast<COutputStyleDoc*>(style.Get());
    return std::make_unique<CRecordListPrintView>(source, output);
}

} // namespace

CRecordListPreviewView* ShowBibliographyPreview(wxWindow* parent, const RecordListSource& source)
{
    if (!source.document)
        return nullptr;
    BibliographyLayout layout;
    DocumentRef style;
    if (!LoadBibliography(*source.document, layout, style))
        return nullptr;
    CRecordListPreviewView* frame =
        ShowRecordListPreview(parent, source, static_cast<COutputStyleDoc*>(style.Get()), layout);
    if (!frame)
        return nullptr;
    DBDocument* document = source.document;
    // Captures the document pointer by value, since the callback runs after this function and its
    // `source` reference are gone. The document must therefore outlive the frame's use of it.
    frame->GetPrintView().configure = [document](wxWindow* owner, BibliographyLayout& edited) {
        if (!RunConfigureBibliography(owner, edited))
            return false;
        SetBibliographySettings(*document, edited);
        return true;
    };
    return frame;
}

bool PrintBibliography(wxWindow* parent, const RecordListSource& source)
{
    // Declared before the view so that it is destroyed after it.
    DocumentRef style;
    const std::unique_ptr<CRecordListPrintView> view = MakeView(source, style);
    return view && view->PrintCopy(parent, true);
}

bool SaveBibliography(wxWindow* parent, const RecordListSource& source,
                      std::function<std::unique_ptr<FileOutputWriter>(wxWindow*)> chooseWriter)
{
    DocumentRef style;
    const std::unique_ptr<CRecordListPrintView> view = MakeView(source, style);
    if (!view)
        return false;
    // Must be set before SaveToFile runs; an empty function is passed on as it is.
    view->chooseWriter = std::move(chooseWriter);
    return view->SaveToFile(parent);
}

} // namespace qx
