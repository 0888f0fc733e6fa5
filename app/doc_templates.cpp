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

// The style editor's frame; until it is registered with the frame factory, style documents
// open in a plain child frame.
constexpr const char* kOutputStyleFrameClass = "COutputStyleFrame";

}  // namespace

void RegisterDocTemplates(CDocManager& manager)
{
    manager.AddDocTemplate(std::make_unique<CFileDocTemplate>(
        kOutputStyleTemplateId, kOutputStyleDocStrings, [] { return new COutputStyleDoc; }, kOutputStyleFrameClass,
        CDocTemplate::ViewFactory{}, kOutputStyleFileKind, kOutputStyleFileVersion));
}

void InstallOutputStyleEnvironment(const WorkformList& workforms)
{
    COutputStyleDoc::SetEnvironment(
        MakeOutputStyleEnvironment(workforms, GetFileKindFolders(FileKind::List).GetFolderList()));
}

}  // namespace qx
