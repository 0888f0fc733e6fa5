/*
 * Routes application-wide document commands to the templates it owns. An open by path asks the
 * templates for a match, then either brings forward the document that already has the file or lets
 * the best template load it. File Open feeds the chosen name into that same path, while File New
 * skips matching. Closing, saving and counting walk the templates in the order they were added.
 */
#include "platform/docview/doc_manager.h"

#include "platform/docview/doc_host.h"
#include "platform/docview/doc_template.h"
#include "platform/docview/document.h"
#include "platform/docview/frame.h"
#include "platform/docview/view.h"

namespace qx {

CDocManager::~CDocManager()
{
    // Templates close their documents; the last ones first, as they were added last.
    while (!m_templateList.empty())
        m_templateList.pop_back();
}

void CDocManager::AddDocTemplate(std::unique_ptr<CDocTemplate> tmpl)
{
    // The back pointer lets a document's file prompt reach this manager's DoPromptFileName. `tmpl`
    // must not be null.
    tmpl->m_pDocManager = this;
    m_templateList.push_back(std::move(tmpl));
}

CDocTemplate* CDocManager::FindBestTemplate(const std::filesystem::path& path, CDocument*& open)
{
    CDocTemplate* best = nullptr;
    CDocTemplate::Confidence bestMatch = CDocTemplate::noAttempt;
    open = nullptr;
    for (const auto& tmpl : m_templateList) {
        CDocument* match = nullptr;
        const CDocTemplate::Confidence confidence = tmpl->MatchDocType(path, match);
        // The strict comparison keeps the earlier template on a tie: answers 3, 4, 4 choose the
        // second. Starting from noAttempt means a template that answers 0 is never chosen.
        if (confidence > bestMatch) {
            bestMatch = confidence;
            best = tmpl.get();
        }
        if (confidence == CDocTemplate::yesAlreadyOpen) {
            open = match;
            break;
        }
    }
    return best;
}

CDocument* CDocManager::OpenDocumentFile(const std::filesystem::path& path)
{
    CDocument* open = nullptr;
    CDocTemplate* best = FindBestTemplate(path, open);
    if (!best) {
        ReportUnrecognisedFile(path);
        return nullptr;
    }
    // Loading is skipped here, so unsaved changes in the open document are kept.
    if (open)
        return ShowOpenDocument(*best, open);
    return best->OpenDocumentFile(&path);
}

void CDocManager::ReportUnrecognisedFile(const std::filesystem::path& path)
{
    GetDocViewHost().ShowMessage(framework_msg::kFailedToOpenDoc, path.filename().string());
}

CDocument* CDocManager::ShowOpenDocument(CDocTemplate&, CDocument* open)
{
    // A document without views is still returned, but nothing is activated.
    if (!open->GetViews().empty()) {
        if (CFrame* frame = open->GetViews().front()->GetParentFrame())
            frame->ActivateFrame();
        GetDocViewHost().ActivateMainFrame();
    }
    return open;
}

void CDocManager::CloseAllDocuments(bool endSession)
{
    for (const auto& tmpl : m_templateList)
        tmpl->CloseAllDocuments(endSession);
}

bool CDocManager::SaveAllModified()
{
    // Stops at the first refusal; documents already saved by then stay saved.
    for (const auto& tmpl : m_templateList)
        if (!tmpl->SaveAllModified())
            return false;
    return true;
}

bool CDocManager::DoPromptFileName(std::filesystem::path& name, unsigned titleId, bool open,
                                   CDocTemplate* tmpl)
{
    return GetDocViewHost().PromptFileName(name, titleId, open, tmpl);
}

void CDocManager::OnFileNew()
{
    for (const auto& tmpl : m_templateList) {
        // Templates with an empty file-new name are passed over, and the first one with a name is
        // used without asking the user. The null path requests an untitled document.
        if (!tmpl->GetDocString(CDocTemplate::fileNewName).empty()) {
            tmpl->OpenDocumentFile(nullptr);
            return;
        }
    }
}

void CDocManager::OnFileOpen()
{
    std::filesystem::path name;
    if (!DoPromptFileName(name, framework_msg::kOpenFileTitle, true, nullptr))
        return;
    OpenDocumentFile(name);
}

int CDocManager::GetOpenDocumentCount() const
{
    int count = 0;
    for (const auto& tmpl : m_templateList)
        count += static_cast<int>(tmpl->GetDocuments().size());
    return count;
}

std::vector<CDocument*> CDocManager::GetDocuments() const
{
    std::vector<CDocument*> docs;
    for (const auto& tmpl : m_templateList)
        docs.insert(docs.end(), tmpl->GetDocuments().begin(), tmpl->GetDocuments().end());
    return docs;
}

} // namespace qx
