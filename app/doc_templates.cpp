/*
 * Ties each document kind to its strings, document class, frame class, view and file format, and
 * hands these templates to the document manager. The file kind and highest version given here go
 * with the template, while the views come from the caller, so the same registration serves with or
 * without a display. The style environment is installed by a separate call.
 */
#include "app/doc_templates.h"

#include <memory>

#include "app/quillex_app.h"
#include "database/db_document.h"
#include "database/db_header.h"
#include "database/fields/workform_doc.h"
#include "editing/lists/list_documents.h"
#include "exchange/import_file/import_file_doc.h"
#include "foundation/file_doc_template.h"
#include "foundation/file_header.h"
#include "foundation/file_kind_folders.h"
#include "platform/docview/doc_manager.h"
#include "styles/output_style_doc.h"
#include "styles/output_style_environment.h"

namespace qx {

namespace {

// The style editor's frame; until one is registered with the frame factory, style windows
// are plain child frames.
constexpr const char* kOutputStyleFrameClass = "COutputStyleFrame";
constexpr const char* kDatabaseFrameClass = "DBDatabaseFrame";
constexpr const char* kWorkformFrameClass = "CWorkformFrame";
constexpr const char* kListFrameClass = "CListFrame";

// Fields are told apart by their position between newlines, so the empty ones must stay. Here the
// window title and default document name are empty, then come the name for File New, the filter
// text and the extension ".qdt".
constexpr const char* kDatabaseDocStrings =
    "\n\nQuillex Database\nDatabases (*.qdt)\n.qdt\n\n\n.QDT\nQuillex Database";
constexpr const char* kWorkformDocStrings =
    "\nUntitled Workform\nWorkform\nWorkforms (*.qwf)\n.qwf\n\n\n.QWF\nWorkform";

} // namespace

void RegisterDocTemplates(CDocManager& manager, const DocViewFactories& views)
{
    // The manager takes ownership of the template; the lambda makes a new document at each call.
    manager.AddDocTemplate(std::make_unique<CFileDocTemplate>(
        kDatabaseTemplateId, kDatabaseDocStrings, [] { return new DBDocument; },
        kDatabaseFrameClass, views.database, kDatabaseFileKind, kDatabaseVersion));
    manager.AddDocTemplate(std::make_unique<CFileDocTemplate>(
        kOutputStyleTemplateId, kOutputStyleDocStrings, [] { return new COutputStyleDoc; },
        kOutputStyleFrameClass, views.outputStyle, kOutputStyleFileKind, kOutputStyleFileVersion));
    manager.AddDocTemplate(std::make_unique<CFileDocTemplate>(
        kWorkformTemplateId, kWorkformDocStrings, [] { return new CWorkformDoc; },
        kWorkformFrameClass, views.workform, kWorkformFileKind, kWorkformFileVersion));
    manager.AddDocTemplate(std::make_unique<CFileDocTemplate>(
        kJournalListTemplateId, kJournalListDocStrings, [] { return new CJournalListDoc; },
        kListFrameClass, views.list, kJournalListFileKind, kListFileVersion));
    // Shares the frame class, view factory and file version of the journal list; the id, strings,
    // document class and file kind tell the two apart.
    manager.AddDocTemplate(std::make_unique<CFileDocTemplate>(
        kTermListTemplateId, kTermListDocStrings, [] { return new CTermListDoc; }, kListFrameClass,
        views.list, kTermListFileKind, kListFileVersion));
    manager.AddDocTemplate(
        std::make_unique<CImportFileTemplate>(kImportFileTemplateId, views.importFile));
}

void InstallOutputStyleEnvironment(const WorkformList& workforms)
{
    COutputStyleDoc::SetEnvironment(
        MakeOutputStyleEnvironment(workforms, GetFileKindFolders(FileKind::List).GetFolderList()));
}

} // namespace qx
