#include "app/insert_term/insert_term_source.h"

#include "app/list_file_titles.h"
#include "app/quillex_app.h"
#include "database/db_document.h"
#include "foundation/file_doc_template.h"
#include "foundation/file_kind_folders.h"
#include "foundation/messages/messages.h"
#include "platform/docview/doc_manager.h"
#include "platform/framework_messages.h"
#include "platform/prompt.h"

namespace qx {

namespace {

constexpr const char* kDatabaseExtension = ".qdt";
constexpr const char* kListExtension = ".qjl";
constexpr unsigned kOpenAsSource = kOpenNoWindow | kOpenReadOnly;

CDocTemplate* FindTemplate(CDocManager& manager, unsigned id)
{
    for (const auto& tmpl : manager.GetTemplates())
        if (tmpl->GetResourceId() == id)
            return tmpl.get();
    return nullptr;
}

void AddFiles(CDocManager& manager, ListFileTitles& titles, FileKind kind,
              std::initializer_list<unsigned> templates, const char* extension)
{
    std::vector<std::filesystem::path> files;
    GetFileKindFolders(kind).FindFiles(files);
    for (unsigned id : templates)
        if (CDocTemplate* tmpl = FindTemplate(manager, id))
            for (CDocument* doc : tmpl->GetDocuments())
                if (!doc->GetPathName().empty())
                    files.push_back(doc->GetPathName());
    for (const auto& file : files)
        if (!titles.HasPath(file))
            titles.Add(file, extension);
}

} // namespace

void CollectInsertTermSources(CDocManager& manager, ListFileTitles& titles)
{
    AddFiles(manager, titles, FileKind::Database,
             {kDatabaseTemplateId, kInternetSearchTemplateId, kPubMedSearchTemplateId},
             kDatabaseExtension);
    AddFiles(manager, titles, FileKind::List, {kJournalListTemplateId, kTermListTemplateId},
             kListExtension);
}

DocumentRef OpenInsertTermSource(CDocManager& manager, const std::filesystem::path& path)
{
    CDocument* open = nullptr;
    for (unsigned id : {kInternetSearchTemplateId, kPubMedSearchTemplateId})
        if (CDocTemplate* tmpl = FindTemplate(manager, id);
            tmpl && tmpl->MatchDocType(path, open) == CDocTemplate::yesAlreadyOpen && open)
            return DocumentRef(dynamic_cast<CFileBasedDocument*>(open));
    for (unsigned id : {kDatabaseTemplateId, kJournalListTemplateId, kTermListTemplateId}) {
        auto* tmpl = dynamic_cast<CFileDocTemplate*>(FindTemplate(manager, id));
        if (!tmpl)
            continue;
        open = nullptr;
        const auto confidence = tmpl->MatchDocType(path, open);
        if (confidence == CDocTemplate::yesAlreadyOpen && open)
            return DocumentRef(dynamic_cast<CFileBasedDocument*>(open));
        if (confidence == CDocTemplate::yesAttemptNative)
            return DocumentRef(
                dynamic_cast<CFileBasedDocument*>(tmpl->OpenDocumentFileEx(&path, kOpenAsSource)));
    }
    MessageBoxById(framework_msg::kFailedInvalidFormat, {FileNameArg(path)},
                   MB_OK | MB_ICONEXCLAMATION, framework_msg::kFailedInvalidFormat);
    return {};
}

const TextKeyTree& InsertTermTree(DBDocument& document, int index)
{
    using Tree = DocumentGroups::TermTree;
    switch (index) {
    case 1:
        return document.Groups().GetTermTree(Tree::journals);
    case 2:
        return document.Groups().GetTermTree(Tree::titles);
    case 3:
        return document.Groups().GetTermTree(Tree::keywords);
    case 4:
        return document.Groups().GetTermTree(Tree::workforms);
    case kInsertTermGroups:
        return document.Groups().GetTermTree(Tree::groups);
    default:
        return document.Groups().GetTermTree(Tree::authors);
    }
}

} // namespace qx
