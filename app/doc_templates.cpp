#include "app/doc_templates.h"

#include <memory>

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

} // namespace

void RegisterDocTemplates(CDocManager& manager, const DocViewFactories& views)
{
    manager.AddDocTemplate(std::make_unique<CFileDocTemplate>(
        kOutputStyleTemplateId, kOutputStyleDocStrings, [] { return new COutputStyleDoc; },
        kOutputStyleFrameClass, views.outputStyle, kOutputStyleFileKind, kOutputStyleFileVersion));
}

void InstallOutputStyleEnvironment(const WorkformList& workforms)
{
    COutputStyleDoc::SetEnvironment(
        MakeOutputStyleEnvironment(workforms, GetFileKindFolders(FileKind::List).GetFolderList()));
}

} // namespace qx
